/*
 * Signs the player in and keeps a local copy of the cloud record in step with the database.
 * Control runs through callbacks: SignIn waits for the game services client, its login leads to
 * the cloud credential, and the user id from that leads to a read of the record. Purchases, plays
 * and the version go through Commit, which alters the local copy at once but writes the field only
 * after that read; until then changes wait in pending, and FinishRead sends them. A failed cloud
 * sign-in or read opens a notice.
 */
#include "economy/services/account_service.h"

#include <cmath>
#include <limits>

#include "economy/item.h"
#include "platform/json/json_text.h"
#include "platform/log/log.h"
#include "platform/runtime/application.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/time.h"
#include "platform/services/game_services.h"
#include "platform/services/services.h"
#include "platform/store/record_json.h"
#include "platform/uikit/popup_opener.h"

namespace VeldmarkStudio::Brannock {

namespace Services = Engine::Services;
using GainType = UIShopSlotModel::GainType;

AccountService* AccountService::Instance = nullptr;

namespace {

// A stored number as a 32-bit counter; anything that is not one reads as 0, with an error
// naming the field, so a damaged tally never stops the start-up.
std::int32_t ToInt32(const Services::DataSnapshot& snapshot, std::string_view field) {
    const std::optional<double> number = snapshot.Number(field);
    if (!number.has_value()) return 0;
    const double value = *number;
    // The range is tested before rounding so the conversion cannot overflow: 2.5 becomes 3, while
    // 2147483647.5 is above the limit and reads as 0. The isfinite test is needed because NaN
    // would slip past both comparisons.
    if (!std::isfinite(value) || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        Engine::Debug::LogError("cloud record field " + std::string(field) + ": not a 32-bit count; read as 0");
        return 0;
    }
    return static_cast<std::int32_t>(std::lround(value));
}

std::string ToText(const Services::DataSnapshot& snapshot, std::string_view field) {
    return snapshot.String(field).value_or(std::string());
}

// Reads the record from a snapshot field by field, walking the record's own field list so a new
// counter is read back as soon as it is saved; nested records add their key to the path.
struct SnapshotReader {
    const Services::DataSnapshot& snapshot;
    std::string path;

    // These two plain overloads win over the template below for counters and texts; any other
    // field type is taken as a nested record and must offer Fields.
    void operator()(const char* key, std::int32_t& value) { value = ToInt32(snapshot, path + key); }
    void operator()(const char* key, std::string& value) { value = ToText(snapshot, path + key); }
    template <class R>
    void operator()(const char* key, R& record) {
        // Under the key "GamePlay" an empty path becomes "GamePlay/", and cutting it back to the
        // old length 0 restores it for the next sibling.
        const std::size_t length = path.size();
        path.append(key).push_back('/');
        R::Fields(record, *this);
        path.resize(length);
    }
};

// The counter a purchase of `item` bumps, or nullptr for the combinations that count nothing.
std::int32_t* CounterOf(UserDatabase& db, const Item& item) {
    if (item.Type() != UIShopSlotModel::Type::Consume) return nullptr;
    const int i = item.Index();
    // Index 2 of a coin pack picks Coin_2; an index outside 0 to 4, such as the default -1, picks
    // nothing.
    auto pick = [i](std::int32_t& c0, std::int32_t& c1, std::int32_t& c2, std::int32_t& c3, std::int32_t& c4) -> std::int32_t* {
        switch (i) {
            case 0: return &c0;
            case 1: return &c1;
            case 2: return &c2;
            case 3: return &c3;
            case 4: return &c4;
            default: return nullptr;
        }
    };
    auto& p = db.Purchases;
    switch (item.GainType()) {
        case GainType::Goin: return pick(p.Coins.Coin_0, p.Coins.Coin_1, p.Coins.Coin_2, p.Coins.Coin_3, p.Coins.Coin_4);
        case GainType::Gem: return pick(p.Gems.Gem_0, p.Gems.Gem_1, p.Gems.Gem_2, p.Gems.Gem_3, p.Gems.Gem_4);
        case GainType::XP: return pick(p.XPs.XP_0, p.XPs.XP_1, p.XPs.XP_2, p.XPs.XP_3, p.XPs.XP_4);
        case GainType::RechargeAllEnergy: return &p.Energy.FullRecharge;
    }
    return nullptr;
}

}  // namespace

AccountService::~AccountService() {
    if (Instance == this) Instance = nullptr;
    if (PurchaseCounting::Counter == this) PurchaseCounting::Counter = nullptr;
}

void AccountService::Awake() {
    if (Instance != nullptr) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
    // Registered before sign-in begins, so purchases made meanwhile already reach Commit and wait
    // there instead of going uncounted.
    PurchaseCounting::Counter = this;
}

void AccountService::Start() {
    if (Instance != this) return;
    StartCoroutine(SignIn(), "SignIn");
}

void AccountService::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (PurchaseCounting::Counter == this) PurchaseCounting::Counter = nullptr;
}

Engine::Routine AccountService::SignIn() {
    RequestServerAuthCode();
    GameServicesInit();
    // A client gets up to a second to set itself up; one that is ready at once (the local
    // account) is not kept waiting.
    const float giveUp = Engine::Time::time() + 1.0f;
    co_await Engine::Wait::Until([giveUp] { return Services::Current().gameServices->isReady() || Engine::Time::time() >= giveUp; });
    GameServicesLogIn();
    version = Engine::Application::version();
}

void AccountService::RequestServerAuthCode() {
    Services::GameServicesConfig config;
    // GetCloudAuthCredential later hands this code to the cloud sign-in, so it has to be requested
    // before the login.
    config.requestServerAuthCode = true;
    config.forceRefresh = false;
    config.requestIdToken = true;
    Services::Current().gameServices->Initialize(config);
}

void AccountService::GameServicesInit() {
    auto& client = *Services::Current().gameServices;
    client.SetDebugLog(true);
    client.Activate();
}

void AccountService::GameServicesLogIn() {
    // The answer may come after this component is gone; the Ref then compares equal to null and
    // the callback does nothing.
    Engine::Ref<AccountService> self(this);
    Services::Current().gameServices->Authenticate([self](bool success) {
        if (self != nullptr) self->OnGameServicesAuthenticated(success);
    });
}

void AccountService::OnGameServicesAuthenticated(bool success) {
    // A refused sign-in leaves the flags unset; the gate's deadline takes over.
    if (!success) return;
    const auto& client = *Services::Current().gameServices;
    UserName = client.UserName();
    Engine::Debug::Log("ID = " + client.UserId() + "  Name = " + UserName);
    GameServicesLogInCompleteEvent.Invoke();
    GetCloudAuthCredential();
}

void AccountService::GameServicesLogOut() {
    Services::Current().gameServices->SignOut();
    Engine::Debug::Log("[로그 아웃]");
}

void AccountService::GetCloudAuthCredential() {
    Services::Backends& backends = Services::Current();
    Engine::Ref<AccountService> self(this);
    backends.auth->SignInWithGameServicesCredential(backends.gameServices->GetServerAuthCode(), [self](Services::AuthResult result) {
        if (self == nullptr) return;
        switch (result.status) {
            case Services::AuthStatus::Cancelled:
                Engine::Debug::LogError("=======> 인증 실패.");
                self->OpenNotice();
                return;
            case Services::AuthStatus::Failed:
                Engine::Debug::LogError("=======> 사인 동기화 에러 an error: " + result.error);
                self->OpenNotice();
                return;
            case Services::AuthStatus::Succeeded: break;
        }
        Engine::Debug::Log("=======> 인증 성공: " + result.displayName + " (" + result.userId + ")");
        // Set before the read starts, because Commit and FieldPath build on this id.
        self->userId = result.userId;
        self->UserID = result.userId;
        self->CloudAuthCompleteEvent.Invoke();
        // Tested again because a listener of the event may have destroyed this component.
        if (self != nullptr) self->UseDatabaseReference(result.userId);
    });
}

Services::ICloudDatabase* AccountService::Database() {
    if (database == nullptr) database = Services::Current().database.get();
    return database;
}

void AccountService::UseDatabaseReference(const std::string& userID) {
    if (!Services::IsValidUserId(userID)) {
        Engine::Debug::LogError("cloud user id refused (only letters, digits, '-' and '_'): " + Engine::JsonText::Excerpt(userID, 40));
        return;
    }
    Services::ICloudDatabase* db = Database();
    const std::string path = prefix + userID;
    Engine::Debug::Log("====> 접근 패스 = " + path);
    MyUserDatabase = UserDatabase{};
    // While this is false, Commit queues every change, so none is written from a copy that the
    // read is about to replace.
    recordRead = false;
    // Changes made before this point still count: they stay in the fresh copy until written.
    for (const Change& change : pending) change.apply(MyUserDatabase);

    Engine::Ref<AccountService> self(this);
    db->Read(path, [self, userID](Services::ReadResult result) {
        if (self == nullptr) return;
        switch (result.status) {
            case Services::ReadStatus::Failed:
                Engine::Debug::Log("=======> 읽기 실패");
                self->OpenNotice();
                return;
            case Services::ReadStatus::Cancelled: return;
            case Services::ReadStatus::Succeeded: break;
        }
        if (!result.snapshot.has_value()) {
            Engine::Debug::Log("======> 해당 데이터 없음 [" + userID + "]");
            return;
        }
        if (result.snapshot->HasChild("GamePlay/PlayCount")) {
            // Loading overwrites the local copy, so the queued changes are applied again: with 7
            // plays stored and one waiting, the count is loaded as 7, raised to 8, and FinishRead
            // writes 8.
            self->LoadData(*result.snapshot);
            for (const Change& change : self->pending) change.apply(self->MyUserDatabase);
        } else {
            // The new record is written with its creation values; changes made meanwhile follow as field writes.
            self->MyUserDatabase = UserDatabase{};
            self->MyUserDatabase.Versions.CreateVersion = Engine::Application::version();
            Engine::Debug::Log("데이터가 없습니다. => 데이터를 새로 생성 합니다.");
            self->UpdateDatabaseReference(userID);
            for (const Change& change : self->pending) change.apply(self->MyUserDatabase);
        }
        self->FinishRead();
    });
}

void AccountService::FinishRead() {
    // Set before the writes, so a Commit made during them goes to the database instead of back
    // into the queue. Each write sends the current total, not a step: two plays queued on top of 7
    // both send 9.
    recordRead = true;
    std::vector<Change> waiting = std::move(pending);
    pending.clear();
    for (const Change& change : waiting) change.write(*this);
}

void AccountService::LoadData(const Services::DataSnapshot& s) {
    SnapshotReader reader{s, {}};
    UserDatabase::Fields(MyUserDatabase, reader);
}

void AccountService::UpdateDatabaseReference() { UpdateDatabaseReference(userId); }

void AccountService::UpdateDatabaseReference(const std::string& id) {
    if (!Services::IsValidUserId(id)) return;
    Engine::Debug::Log("새로운 데이터 베이스 생성 아이디 = " + id);
    (void)Database()->SetJson(prefix + id, Engine::Json::ToText(MyUserDatabase));
}

std::string AccountService::FieldPath(std::string_view suffix) {
    // No separator is added, so a suffix must bring its own leading slash, as
    // "/GamePlay/PlayCount" does. The builder's storage is reused, and the caller gets a copy.
    builder.clear();
    builder.append(prefix).append(userId).append(suffix);
    return builder;
}

// The local copy changes at once in both cases, so the game sees the new value before any write. A
// queued change keeps both its steps, since apply runs again after the read.
void AccountService::Commit(Change change) {
    change.apply(MyUserDatabase);
    if (recordRead && Services::IsValidUserId(userId)) {
        change.write(*this);
    } else {
        pending.push_back(std::move(change));
    }
}

void AccountService::UpdatePurchase(const Item& item) {
    // The item's path names the counter below the player's node; one that could steer the write
    // elsewhere ("/../x", spaces) is refused by the database, like any other bad path.
    const std::string suffix = item.Path();
    // The item is captured by copy because the change may wait in the queue long after the
    // caller's reference has ended. The counter is looked up afresh in each step, first to raise
    // it and then to send its total.
    Commit(Change{
        [item](UserDatabase& db) {
            if (std::int32_t* counter = CounterOf(db, item)) *counter += 1;
        },
        [item, suffix](AccountService& self) {
            std::int32_t* counter = CounterOf(self.MyUserDatabase, item);
            (void)self.Database()->SetInt(self.FieldPath(suffix), counter != nullptr ? *counter : 0);
        }});
}

// The first step must add to whatever record it is given rather than capture a number, since it
// may run on the fresh copy and once more on the loaded one.
void AccountService::UpdatePlayCount() {
    Commit(Change{[](UserDatabase& db) { db.GamePlay.PlayCount += 1; },
                  [](AccountService& self) {
                      (void)self.Database()->SetInt(self.FieldPath("/GamePlay/PlayCount"), self.MyUserDatabase.GamePlay.PlayCount);
                  }});
}

void AccountService::UpdateRuningVersion() {
    Commit(Change{[](UserDatabase& db) { db.Versions.RuningVersion = Engine::Application::version(); },
                  [](AccountService& self) {
                      (void)self.Database()->SetString(self.FieldPath("/Versions/RuningVersion"),
                                                       self.MyUserDatabase.Versions.RuningVersion);
                  }});
}

void AccountService::OpenNotice() {
    // Without an opener the notice is skipped; the callers have logged the failure by then.
    if (PopupOpener != nullptr) (void)PopupOpener->OpenPopup();
}

}  // namespace VeldmarkStudio::Brannock
