// The start-up gate with the account service and the advertising component, as the title holds them.
#include <gtest/gtest.h>

#include <optional>

#include "economy/item.h"
#include "economy/services/account_service.h"
#include "economy/services/ads_service_manager.h"
#include "economy/services/integrated_service_manager.h"
#include "economy/services/robby_entrance.h"
#include "fake_backends.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/store/record_json.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/popup_opener.h"
#include "support/world_fixture.h"

namespace {

namespace B = VeldmarkStudio::Brannock;
using Brannock::Testing::FakeBackends;
using Brannock::Testing::FakeCloudDatabase;
using Brannock::Testing::FakeGameServices;
using Write = FakeCloudDatabase::Write;

// Stands in for the entrance, keeping the time of the first entry and a count of all entries.
// Every test that uses it adds it to the gate's own object, because ConnectStartUpGate is not
// given an entrance.
class RecordingEntrance final : public Engine::Component, public B::IRobbyEntrance {
public:
    // Empty until the first entry, so a gate that did not open can be told from one that opened at
    // time zero.
    std::optional<float> enteredAt;
    // Shows repeated entries, which enteredAt hides because it keeps the first time alone.
    int entries = 0;
    void EnterRobby() override {
        ++entries;
        if (!enteredAt) enteredAt = Engine::Time::realtimeSinceStartup();
    }
};

// Taken from the engine, so the expected writes follow whatever version the build carries. It is
// initialised before the tests run, so version() has to work without a World.
const std::string kVersion = Engine::Application::version();
// Node of the one player these tests expect. The expected paths are made by appending to it, as in
// "/GamePlay/PlayCount".
const std::string kNode = "Players/player-1";

// The record a new player gets, as JSON.
std::string NewRecordJson() {
    // A default record already holds a play count of 1 and zero for its purchase counters.
    // RuningVersion stays empty here, because the start writes that key separately afterwards.
    B::UserDatabase fresh;
    fresh.Versions.CreateVersion = kVersion;
    // The writes are compared as text, so the key order matters too; UserDatabaseTest at the end
    // pins that order.
    return Engine::Json::ToText(fresh);
}

// Holds a gate, an account service and an advertising component wired together over fake backends.
// A test sets the fakes' answers, calls Build, steps frames and then compares the recorded writes
// exactly. Tests that loop over cases make a World and fakes of their own instead, so that clock,
// writes and components start afresh each time.
class StartUpTest : public Brannock::Testing::WorldTest {
protected:
    // The world comes from the base fixture, so it exists before the fakes are attached to it and
    // outlives them.
    FakeBackends fakes{world};
    B::IntegratedServiceManager* gate = nullptr;
    RecordingEntrance* entrance = nullptr;
    B::AccountService* account = nullptr;
    B::AdsServiceManager* ads = nullptr;
    // Captures from the construction of the fixture, so lines logged as early as Build are seen.
    Engine::LogCapture log;

    // Builds the three parts and connects them without stepping a frame. Answers that the start
    // depends on are set on the fakes before the frames run.
    void Build(bool autoStart = true) {
        Engine::GameObject* gateObject = Make("IntegratedServiceManager");
        gate = gateObject->AddComponent<B::IntegratedServiceManager>();
        // Set before any frame runs, so the gate does not start with another setting. It decides
        // what happens at the deadline: entering when true, the time-out popup when false.
        gate->AutoStart = autoStart;
        entrance = gateObject->AddComponent<RecordingEntrance>();
        account = Make("AccountService")->AddComponent<B::AccountService>();
        ads = Make("AdsServiceManager")->AddComponent<B::AdsServiceManager>();
        ads->appKey = "0a1b2c3d";
        // Connects last, because it takes references to all three components.
        B::ConnectStartUpGate(*gate, *account, *ads);
    }

    // Steps frames until the time since the start reaches `seconds`.
    void RunUntil(double seconds) {
        while (Engine::Time::realtimeSinceStartup() < seconds) world.Step(kFrame);
    }

    [[nodiscard]] bool Wrote(const std::string& path) const {
        for (const Write& w : fakes.db->writes) {
            if (w.path == path) return true;
        }
        return false;
    }
};

// The gate looks at its services every half second. All three are ready well before 0.5 s, so the
// entry falls in the first check, with a tenth of a second allowed for frame steps.
TEST_F(StartUpTest, WithServicesThatAnswerAtOnceTheGateOpensAtItsFirstCheck) {
    Build();
    RunUntil(1.0);
    // Has to be an ASSERT, because the next lines read the optional.
    ASSERT_TRUE(entrance->enteredAt.has_value());
    EXPECT_GE(*entrance->enteredAt, 0.5f);
    EXPECT_LT(*entrance->enteredAt, 0.6f);
    EXPECT_TRUE(gate->isAbleGameServices && gate->isAbleCloudData && gate->isAbleAdsAuth);

    // A first sign-in creates the record with a play count of 1; the start then raises it to 2.
    const std::vector<Write> expected{
        {kNode, NewRecordJson()},
        {kNode + "/GamePlay/PlayCount", "2"},
        {kNode + "/Versions/RuningVersion", "\"" + kVersion + "\""},
    };
    // Compares the whole list, so an additional write or another order fails as well as a missing
    // one.
    EXPECT_EQ(fakes.db->writes, expected);
    EXPECT_EQ(account->MyUserDatabase.GamePlay.PlayCount, 2);
    EXPECT_EQ(account->UserID, "player-1");
    EXPECT_EQ(account->UserName, "Tester");
    EXPECT_TRUE(log.Contains("ID = player-1  Name = Tester"));
    EXPECT_TRUE(log.Contains("=======> 인증 성공: Tester (player-1)"));
    EXPECT_TRUE(log.Contains("====> 접근 패스 = Players/player-1"));
    EXPECT_TRUE(log.Contains("데이터가 없습니다. => 데이터를 새로 생성 합니다."));
    EXPECT_TRUE(log.Contains("새로운 데이터 베이스 생성 아이디 = player-1"));
    // 0.016666668 is 1/60 s as a float: the line comes from the first frame and still shows the
    // full 20 seconds remaining.
    EXPECT_TRUE(log.Contains("시간 지남 = 0.016666668 남은 시간 = 20"));
    // The code the cloud sign-in was made from is a credential: it reached the cloud, never the log.
    EXPECT_EQ(fakes.auth->codesSeen, std::vector<std::string>{"secret-code-123"});
    // Searches for the start of the code instead of all of it, so a shortened copy in the log is
    // caught too.
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.line.find("secret-code"), std::string::npos) << entry.line;
    // The gate runs once.
    RunUntil(3.0);
    // Running on to 3 s passes several more half-second checks, any of which would raise the count
    // if the gate kept going.
    EXPECT_EQ(entrance->entries, 1);
}

// The game services answer at 3.2 s, after the check at 3.0, so the gate can open at 3.5 at the
// earliest. The cases differ in what the database read returns, and the third opens the gate with
// no record read.
TEST_F(StartUpTest, ServicesReadyAt3Point2SecondsOpenTheGateAtTheNextHalfSecondCheck) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;  // the stored record; nullopt: the read has not answered by then
        std::vector<Write> writesAtGate;    // the writes seen once the gate has opened
    };
    // A stored count of 7 becomes 8 and no whole record is written. The text "null" means there is
    // no record, so one is created with 1 and then raised to 2. With the read unanswered, nothing
    // may be written yet.
    const Case cases[] = {
        {"stored record read", R"({"Versions":{"CreateVersion":"0.0.9","RuningVersion":"0.0.9"},"GamePlay":{"PlayCount":7}})",
         {{kNode + "/GamePlay/PlayCount", "8"}, {kNode + "/Versions/RuningVersion", "\"" + kVersion + "\""}}},
        {"new player", std::string("null"),
         {{kNode, NewRecordJson()}, {kNode + "/GamePlay/PlayCount", "2"}, {kNode + "/Versions/RuningVersion", "\"" + kVersion + "\""}}},
        {"record not read yet", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A World for each case starts the clock at zero again, which the waits for 3.2 s and 3.5
        // s rely on.
        Engine::World w;
        FakeBackends f(w);
        // Later holds the sign-in answer back until Deliver is called.
        f.games->answer = FakeGameServices::Answer::Later;
        if (c.stored.has_value()) {
            f.db->readAnswer = FakeCloudDatabase::Succeeded(*c.stored);
        } else {
            // With no answer set, the read stays open until the test calls Answer.
            f.db->readAnswer.reset();
        }
        Engine::GameObject* gateObject = w.CreateGameObject("Gate");
        auto* g = gateObject->AddComponent<B::IntegratedServiceManager>();
        auto* e = gateObject->AddComponent<RecordingEntrance>();
        auto* a = w.CreateGameObject("Account")->AddComponent<B::AccountService>();
        auto* s = w.CreateGameObject("Ads")->AddComponent<B::AdsServiceManager>();
        s->appKey = "0a1b2c3d";
        B::ConnectStartUpGate(*g, *a, *s);
        while (Engine::Time::realtimeSinceStartup() < 3.2) w.Step(kFrame);
        // Leaves under 0.3 s for the cloud sign-in and the read to finish before the check at 3.5.
        // The loop after it stops at 5 s, so a gate that stays shut fails the test instead of
        // hanging it.
        f.games->Deliver();
        while (!e->enteredAt.has_value() && Engine::Time::realtimeSinceStartup() < 5.0) w.Step(kFrame);
        ASSERT_TRUE(e->enteredAt.has_value());
        EXPECT_GE(*e->enteredAt, 3.5f);
        EXPECT_LT(*e->enteredAt, 3.55f);
        EXPECT_EQ(f.db->writes, c.writesAtGate);
        if (!c.stored.has_value()) {
            // A record that answers late still gets its count on top of what it holds.
            f.db->Answer(FakeCloudDatabase::Succeeded(R"({"GamePlay":{"PlayCount":11}})"));
            // Gives the account a frame to handle the answer before the writes are compared.
            w.Step(kFrame);
            // The held-back start is added to the stored value, 11 + 1 = 12, and the existing
            // record is not replaced by a new one.
            const std::vector<Write> late{{kNode + "/GamePlay/PlayCount", "12"},
                                          {kNode + "/Versions/RuningVersion", "\"" + kVersion + "\""}};
            EXPECT_EQ(f.db->writes, late);
        }
    }
}

// Both cases reach the 20 second deadline with the game services silent. With AutoStart the gate
// enters anyway; without it the popup is shown and the entrance is not called.
TEST_F(StartUpTest, WithoutNetworkTheGateWaitsTwentySecondsAndNothingIsWritten) {
    struct Case {
        bool autoStart;
        bool entered;
        bool popup;
    };
    for (const Case c : {Case{true, true, false}, Case{false, false, true}}) {
        SCOPED_TRACE(c.autoStart);
        Engine::World w;
        FakeBackends f(w);
        // With no sign-in there is no user id, and so no node to read or write.
        f.games->answer = FakeGameServices::Answer::Never;
        w.RegisterTemplate({"TimeOutPopup", [](Engine::Transform* parent) {
                                return Engine::UI::CreateUiObject("TimeOutPopup", parent);
                            }});
        (void)Engine::UI::CreateCanvas();
        Engine::GameObject* gateObject = w.CreateGameObject("Gate");
        auto* g = gateObject->AddComponent<B::IntegratedServiceManager>();
        g->AutoStart = c.autoStart;
        auto* e = gateObject->AddComponent<RecordingEntrance>();
        // Added in both cases, so a missing popup under AutoStart is the gate's choice and not the
        // lack of an opener.
        gateObject->AddComponent<Engine::UI::PopupOpener>()->SetTemplateName("TimeOutPopup");
        auto* a = w.CreateGameObject("Account")->AddComponent<B::AccountService>();
        auto* s = w.CreateGameObject("Ads")->AddComponent<B::AdsServiceManager>();
        s->appKey = "0a1b2c3d";
        B::ConnectStartUpGate(*g, *a, *s);
        while (!g->isFinished() && Engine::Time::realtimeSinceStartup() < 25.0) w.Step(kFrame);
        // The loop also ends at 25 s, so this tells a finished gate from one that ran out of time.
        EXPECT_TRUE(g->isFinished());
        EXPECT_GE(Engine::Time::realtimeSinceStartup(), 20.0f);
        EXPECT_LT(Engine::Time::realtimeSinceStartup(), 20.1f);
        EXPECT_EQ(e->enteredAt.has_value(), c.entered);
        EXPECT_EQ(Engine::GameObject::Find("TimeOutPopup") != nullptr, c.popup);
        // The advertising flag is set although the game services never answered: the flags do not
        // wait for one another.
        EXPECT_TRUE(g->isAbleAdsAuth);
        EXPECT_FALSE(g->isAbleGameServices);
        EXPECT_TRUE(f.db->reads.empty());
        EXPECT_TRUE(f.db->writes.empty());
        // A purchase without a user id is counted in memory only.
        B::Item coins;
        // The gain type is left at its default, which counts as coins, as the check on Coin_3
        // shows.
        coins.index = 3;
        coins.path = "/Purchases/Coins/Coin_3";
        a->UpdatePurchase(coins);
        EXPECT_EQ(a->MyUserDatabase.Purchases.Coins.Coin_3, 1);
        EXPECT_TRUE(f.db->writes.empty());
    }
}

// Everything becomes ready between the check at 19.5 s and the one at 20 s, which is also the
// deadline. That check treats the start as timed out even though all flags are set, so the count
// and the running version are not written.
TEST_F(StartUpTest, AStartUpCompletingInTheDeadlineCheckTakesTheDeadlinePath) {
    fakes.games->answer = FakeGameServices::Answer::Later;
    Build();
    // Past the 19.5 s check, with a few frames left for the sign-in and the record's creation
    // before 20 s.
    RunUntil(19.92);
    fakes.games->Deliver();
    while (!gate->isFinished()) world.Step(kFrame);
    // Shows that the services did finish, so the missing count comes from the deadline and not
    // from a service that was late.
    EXPECT_TRUE(gate->isAbleGameServices && gate->isAbleCloudData && gate->isAbleAdsAuth);
    ASSERT_TRUE(entrance->enteredAt.has_value());
    EXPECT_GE(*entrance->enteredAt, 20.0f);
    // The record was created, but the start was not counted.
    EXPECT_EQ(fakes.db->writes, (std::vector<Write>{{kNode, NewRecordJson()}}));
}

// Each failure has to leave its log line, open the notice and write nothing. A failed read differs
// from a failed sign-in in that the cloud flag is still set.
TEST_F(StartUpTest, ACloudSignInOrReadThatFailsIsLoggedAndShowsTheNotice) {
    struct Case {
        const char* name;
        Engine::Services::AuthStatus auth;
        bool readFails;
        const char* line;
        // Follows the cloud sign-in, not the read, so it is true when only the read fails.
        bool cloudFlag;
    };
    const Case cases[] = {
        {"sign-in cancelled", Engine::Services::AuthStatus::Cancelled, false, "=======> 인증 실패.", false},
        {"sign-in failed", Engine::Services::AuthStatus::Failed, false, "=======> 사인 동기화 에러 an error: network unreachable", false},
        {"read failed", Engine::Services::AuthStatus::Succeeded, true, "=======> 읽기 실패", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::World w;
        FakeBackends f(w);
        // A capture for each case, so a line logged by an earlier case cannot satisfy this one.
        Engine::LogCapture lines;
        f.auth->status = c.auth;
        if (c.readFails) f.db->readAnswer = FakeCloudDatabase::Failed();
        w.RegisterTemplate({"Notice", [](Engine::Transform* parent) { return Engine::UI::CreateUiObject("Notice", parent); }});
        (void)Engine::UI::CreateCanvas();
        auto* g = w.CreateGameObject("Gate")->AddComponent<B::IntegratedServiceManager>();
        auto* a = w.CreateGameObject("Account")->AddComponent<B::AccountService>();
        auto* opener = w.CreateGameObject("NoticeOpener")->AddComponent<Engine::UI::PopupOpener>();
        opener->SetTemplateName("Notice");
        a->PopupOpener = opener;
        auto* s = w.CreateGameObject("Ads")->AddComponent<B::AdsServiceManager>();
        s->appKey = "0a1b2c3d";
        B::ConnectStartUpGate(*g, *a, *s);
        // At 1/60 s a frame this is 1.5 s, past the gate's first checks, so a start counted by
        // mistake would show up in the writes.
        w.StepFrames(90, kFrame);
        // Accepts the line at any level, as the cases need not log at the same one.
        EXPECT_TRUE(lines.Contains(Engine::LogLevel::Error, c.line) || lines.Contains(c.line));
        EXPECT_NE(Engine::GameObject::Find("Notice"), nullptr);
        EXPECT_EQ(g->isAbleCloudData, c.cloudFlag);
        // When the gate opens on a failed read, the start is kept in memory, not written over the stored count.
        EXPECT_TRUE(f.db->writes.empty());
        // The record counts as unread in all three cases, which is what keeps changes in memory.
        EXPECT_FALSE(a->isRecordRead());
    }
}

// The user id becomes part of a database path, so an id with a slash or a blank in it must not be
// used for one. The account then behaves as if nobody had signed in.
TEST_F(StartUpTest, AUserIdThatCouldSteerAPathIsRefused) {
    for (const char* id : {"../admin", "a b", "x/y", ""}) {
        SCOPED_TRACE(id);
        Engine::World w;
        FakeBackends f(w);
        f.auth->userId = id;
        auto* a = w.CreateGameObject("Account")->AddComponent<B::AccountService>();
        w.StepFrames(90, kFrame);
        // Called directly, since no gate exists here to count the start.
        a->UpdatePlayCount();
        B::Item gems;
        gems.gainType = B::UIShopSlotModel::GainType::Gem;
        gems.index = 0;
        gems.path = "/Purchases/Gems/Gem_0";
        a->UpdatePurchase(gems);
        // No read was tried either, so the id is refused before a path is built from it.
        EXPECT_TRUE(f.db->reads.empty());
        EXPECT_TRUE(f.db->writes.empty());
    }
}

// Adds a maker of items to the start-up fixture. Gain type, index and type choose the counter,
// while the path only says where the result is written, so a test can set them at odds.
class PurchaseCountTest : public StartUpTest {
protected:
    static B::Item MakeItem(B::UIShopSlotModel::GainType gain, int index, std::string path,
                            B::UIShopSlotModel::Type type = B::UIShopSlotModel::Type::Consume) {
        B::Item item;
        item.gainType = gain;
        item.index = index;
        item.path = std::move(path);
        item.type = type;
        return item;
    }
};

TEST_F(PurchaseCountTest, EachPackBumpsItsOwnCounterOnTopOfTheStoredOne) {
    using G = B::UIShopSlotModel::GainType;
    // Set before Build so that the account's first read gets it. The record has no XPs, whose
    // counters therefore begin at 0.
    fakes.db->readAnswer = FakeCloudDatabase::Succeeded(
        R"({"Purchases":{"Coins":{"Coin_3":4},"Gems":{"Gem_0":1},"Energy":{"FullRecharge":2}},"GamePlay":{"PlayCount":3}})");
    Build();
    RunUntil(1.0);
    // Before the read, purchases are held back and the writes checked below would not appear.
    ASSERT_TRUE(account->isRecordRead());
    ASSERT_EQ(B::PurchaseCounting::Counter, account);
    // Drops the writes made by the start itself, so the size check further down counts purchases
    // alone.
    fakes.db->writes.clear();

    struct Case {
        B::Item item;
        Write written;
    };
    // The cases share one account and depend on their order: the stored 4 goes to 5 and then to 6.
    // Index 7 has no counter, so its write of 0 at Coin_4 changes nothing in memory.
    const Case cases[] = {
        {MakeItem(G::Goin, 3, "/Purchases/Coins/Coin_3"), {kNode + "/Purchases/Coins/Coin_3", "5"}},
        {MakeItem(G::Goin, 3, "/Purchases/Coins/Coin_3"), {kNode + "/Purchases/Coins/Coin_3", "6"}},
        {MakeItem(G::Gem, 0, "/Purchases/Gems/Gem_0"), {kNode + "/Purchases/Gems/Gem_0", "2"}},
        {MakeItem(G::XP, 4, "/Purchases/XPs/XP_4"), {kNode + "/Purchases/XPs/XP_4", "1"}},
        {MakeItem(G::RechargeAllEnergy, -1, "/Purchases/Energy/FullRecharge"), {kNode + "/Purchases/Energy/FullRecharge", "3"}},
        // Combinations that count nothing write 0 at the item's path.
        {MakeItem(G::Goin, 7, "/Purchases/Coins/Coin_4"), {kNode + "/Purchases/Coins/Coin_4", "0"}},
        {MakeItem(G::Gem, 1, "/Purchases/Gems/Gem_1", B::UIShopSlotModel::Type::ConsumeAds), {kNode + "/Purchases/Gems/Gem_1", "0"}},
    };
    for (const Case& c : cases) {
        B::PurchaseCounting::Counter->UpdatePurchase(c.item);
        // Guards back(), which must not be called on an empty list.
        ASSERT_FALSE(fakes.db->writes.empty());
        EXPECT_EQ(fakes.db->writes.back(), c.written);
    }
    // Together with the check of the last write in the loop, this proves one write for each
    // purchase.
    EXPECT_EQ(fakes.db->writes.size(), std::size(cases));
    EXPECT_EQ(account->MyUserDatabase.Purchases.Coins.Coin_3, 6);
    EXPECT_EQ(account->MyUserDatabase.Purchases.Coins.Coin_4, 0);

    // A path that leaves the player's node is refused by the database.
    account->UpdatePurchase(MakeItem(G::Goin, 0, "/../../Players/other/Purchases/Coins/Coin_0"));
    // A refused write is not recorded, so the size stays as the loop left it.
    EXPECT_EQ(fakes.db->writes.size(), std::size(cases));
}

// Until the read answers, a purchase counts in memory and waits as a pending change. The answer
// then adds the waiting changes to the stored values and writes them in the order they were made.
TEST_F(PurchaseCountTest, APurchaseBeforeTheReadIsWrittenOnceTheStoredCountIsKnown) {
    fakes.db->readAnswer.reset();
    Build();
    RunUntil(1.0);
    account->UpdatePurchase(MakeItem(B::UIShopSlotModel::GainType::Goin, 3, "/Purchases/Coins/Coin_3"));
    // Counts from zero for now, because the stored 9 is not known yet.
    EXPECT_EQ(account->MyUserDatabase.Purchases.Coins.Coin_3, 1);
    EXPECT_TRUE(fakes.db->writes.empty());
    fakes.db->Answer(FakeCloudDatabase::Succeeded(R"({"Purchases":{"Coins":{"Coin_3":9}},"GamePlay":{"PlayCount":5}})"));
    Frames(1);
    // The start was counted at the gate's check, before the purchase, so its two writes come
    // first: 5 + 1 = 6. The coin pack follows with 9 + 1 = 10.
    const std::vector<Write> expected{{kNode + "/GamePlay/PlayCount", "6"},
                                      {kNode + "/Versions/RuningVersion", "\"" + kVersion + "\""},
                                      {kNode + "/Purchases/Coins/Coin_3", "10"}};
    EXPECT_EQ(fakes.db->writes, expected);
    // Nothing may stay queued, or a later flush would count the same purchase again.
    EXPECT_EQ(account->pendingChangeCount(), 0u);
}

// A second service removes itself and leaves the first one registered. When the first goes, both
// static pointers must be cleared, or they would point at a destroyed component.
TEST_F(StartUpTest, OnlyTheFirstAccountServiceCountsAndItsLeavingClearsTheCounter) {
    Build();
    auto* second = Make("AccountService (2)")->AddComponent<B::AccountService>();
    // Taken while the component is alive. The Ref compares equal to null after the destruction,
    // whereas the raw pointer must not be used any more.
    Engine::Ref<B::AccountService> secondRef(second);
    Frames(1);
    EXPECT_EQ(secondRef, nullptr);
    EXPECT_EQ(B::AccountService::Instance, account);
    EXPECT_EQ(B::PurchaseCounting::Counter, account);
    Engine::Object::Destroy(account->gameObject());
    Frames(1);
    EXPECT_EQ(B::PurchaseCounting::Counter, nullptr);
    EXPECT_EQ(B::AccountService::Instance, nullptr);
}

// Pins key names, key order and defaults, including the play count of 1 that a new player starts
// with. NewRecordJson uses the same conversion, so it would not notice a change in any of these.
TEST(UserDatabaseTest, TheRecordIsWrittenWithItsKeysInOrder) {
    B::UserDatabase record;
    record.Versions.CreateVersion = "1.0.3";
    EXPECT_EQ(Engine::Json::ToText(record),
              R"({"Versions":{"CreateVersion":"1.0.3","RuningVersion":""},)"
              R"("Purchases":{"Coins":{"Coin_Ads":0,"Coin_0":0,"Coin_1":0,"Coin_2":0,"Coin_3":0,"Coin_4":0},)"
              R"("Gems":{"Gem_Ads":0,"Gem_0":0,"Gem_1":0,"Gem_2":0,"Gem_3":0,"Gem_4":0},)"
              R"("XPs":{"XP_Ads":0,"XP_0":0,"XP_1":0,"XP_2":0,"XP_3":0,"XP_4":0},)"
              R"("Energy":{"FullRecharge":0}},"GamePlay":{"PlayCount":1}})");
}

}  // namespace
