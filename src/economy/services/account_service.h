#pragma once
// Signs the player in to the game-services account and the cloud, reads (or creates) the
// player's cloud record and keeps its tally of purchases, plays and versions. One instance for
// the whole run: the first keeps itself across scene loads, a later copy destroys its object.
//
// Counts changed before the record has been read are kept in the in-memory record and written
// once the read has delivered the stored values, on top of them; a stored counter is never
// overwritten with a count that did not start from it. If the read never succeeds in this run
// nothing of it is written and the next start reads the stored record afresh.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "economy/purchase_counter.h"
#include "economy/services/user_database.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace Engine::Services {
class DataSnapshot;
class ICloudDatabase;
}  // namespace Engine::Services
namespace Engine::UI {
class PopupOpener;
}

namespace VeldmarkStudio::Brannock {

class AccountService final : public Engine::Component, public IPurchaseCounter {
public:
    using UserDatabase = VeldmarkStudio::Brannock::UserDatabase;

    static AccountService* Instance;

    std::string UserID;
    std::string UserName;
    // Opens the notice shown when the cloud sign-in or the read fails (set by the scene).
    Engine::Ref<Engine::UI::PopupOpener> PopupOpener;
    UserDatabase MyUserDatabase;
    Engine::Event<> GameServicesLogInCompleteEvent;
    Engine::Event<> CloudAuthCompleteEvent;

    AccountService() = default;
    ~AccountService() override;

    void RequestServerAuthCode();
    void GameServicesInit();
    void GameServicesLogIn();
    // Signs out and logs "[로그 아웃]".
    void GameServicesLogOut();
    void GetCloudAuthCredential();
    // Starts reading the record at "Players/" + userID; an id that is not letters, digits, '-'
    // or '_' is refused with an error and nothing is read or written.
    void UseDatabaseReference(const std::string& userID);
    // Copies every field of the record from a read result (missing: 0 or "").
    void LoadData(const Engine::Services::DataSnapshot& snapshot);
    // Writes the whole in-memory record as JSON at "Players/" + id.
    void UpdateDatabaseReference();
    void UpdateDatabaseReference(const std::string& userId);
    // One more purchase of `item`: its counter (picked by gain type and index) goes up by one and
    // is written at "Players/" + user id + item.Path().
    void UpdatePurchase(const Item& item) override;
    void UpdatePlayCount();
    void UpdateRuningVersion();
    void VersionUpdateCheck() {}

    // The record has been read (or created) in this run.
    [[nodiscard]] bool isRecordRead() const { return recordRead; }
    // Changes waiting for the read to finish.
    [[nodiscard]] std::size_t pendingChangeCount() const { return pending.size(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // One change of the record: applied to the in-memory copy at once, written when it can be.
    struct Change {
        std::function<void(UserDatabase&)> apply;
        std::function<void(AccountService&)> write;
    };

    Engine::Routine SignIn();
    void OnGameServicesAuthenticated(bool success);
    void OpenNotice();
    void Commit(Change change);
    void FinishRead();
    [[nodiscard]] Engine::Services::ICloudDatabase* Database();
    [[nodiscard]] std::string FieldPath(std::string_view suffix);

    Engine::Services::ICloudDatabase* database = nullptr;
    std::string userId;
    std::string version;
    const std::string prefix = "Players/";
    std::string builder;
    bool recordRead = false;
    std::vector<Change> pending;
};

}  // namespace VeldmarkStudio::Brannock
