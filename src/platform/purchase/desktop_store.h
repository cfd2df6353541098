#pragma once
// The store the game uses where there is no phone store: a purchase opens a confirmation on the
// screen naming the product and its price. "Buy" succeeds and "Cancel" cancels; a row of desk
// test buttons gives the other outcomes a phone store can report (payment declined, waiting for
// approval, already owned), through the very calls a phone store's callbacks make. No money moves.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/purchase/purchase.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
}

namespace Engine::Purchasing {

// What the confirmation's buttons answer.
enum class DeskOutcome : std::uint8_t { Success, Cancel, Failure, Pending, AlreadyOwned };

// Object names of the confirmation, for tests and tools that press its buttons.
inline constexpr const char* kDeskConfirmationName = "Store Confirmation";
inline constexpr const char* kDeskProductTitleName = "Store Product Title";
inline constexpr const char* kDeskProductPriceName = "Store Product Price";
inline constexpr const char* kDeskBuyButtonName = "Store Buy Button";
inline constexpr const char* kDeskCancelButtonName = "Store Cancel Button";
inline constexpr const char* kDeskDeclineButtonName = "Store Decline Button";
inline constexpr const char* kDeskPendingButtonName = "Store Pending Button";
inline constexpr const char* kDeskOwnedButtonName = "Store Owned Button";

class DesktopStore final : public Component, public IStore {
public:
    // Makes the store on an object kept across scene loads and makes it the current store.
    static DesktopStore* Install();

    void Initialize(std::vector<ProductDefinition> products, IStoreListener* listener) override;
    [[nodiscard]] const ProductDefinition* FindProduct(std::string_view id) const override;
    void DescribeProduct(const ProductDefinition& definition) override;
    void InitiatePurchase(std::string_view productId, IPurchaseRequester* requester) override;
    void Forget(IPurchaseRequester* requester) override;

    // The confirmation on screen, or nullptr.
    [[nodiscard]] GameObject* confirmation() const { return confirmation_.get(); }
    // Answers the confirmation on screen as its button would; false when none is open.
    bool Answer(DeskOutcome outcome);
    // Approves every purchase left waiting: each succeeds now, as a phone store reports an
    // approval that arrives later.
    void ApprovePending();
    [[nodiscard]] std::size_t PendingCount() const { return pending_.size(); }

protected:
    void OnDestroy() override;

private:
    struct Request {
        Product product;
        IPurchaseRequester* requester = nullptr;
    };
    void ShowConfirmation();
    void Succeed(Request request);
    void Fail(const Request& request, FailureReason reason);

    std::vector<ProductDefinition> products_;
    IStoreListener* listener_ = nullptr;
    std::vector<Request> open_;      // the first is on screen
    std::vector<Request> pending_;   // waiting for approval
    std::vector<std::string> owned_; // products reported owned
    Ref<GameObject> confirmation_;
    std::uint64_t nextTransaction_ = 1;
};

}  // namespace Engine::Purchasing
