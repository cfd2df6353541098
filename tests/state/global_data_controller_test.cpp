/*
 * Covers the controller that keeps the player's saved choices and per-type achievement records,
 * together with static state for the current stage. On creation it loads the "GlobalData" record,
 * or writes a default one, and becomes the shared instance. Property setters write the whole
 * record at once, whereas changes to the record lists wait for Save. Tests compare the store's
 * text directly with the controller's getters, so a value held only in memory does not pass as
 * saved. The full reset also reaches the coin, gem and experience records.
 */
#include "state/global_data_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "economy/currency/coin_presenter.h"
#include "economy/currency/gem_presenter.h"
#include "economy/experience/exp_presenter.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/store/record_json.h"
#include "support/store_fixture.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock {
namespace {

using Data = GlobalDataController::Data;

// Builds the JSON for count untouched records with consecutive card types, so Records(200, 3)
// covers 200, 201 and 202. The result is compared as text, so key order and the "0.0" form matter.
std::string Records(int base, int count) {
    std::string out = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += ",";
        out += R"({"CardType":)" + std::to_string(base + i) + R"(,"PlayTime":0.0,"MonsterKill":0})";
    }
    return out + "]";
}

// The record a first start writes, with the effects volume given as JSON text.
std::string FirstStartRecord(const std::string& soundValue = "1.0") {
    // Key order must match the order in which the record is written, since tests compare the whole
    // string. A new saved field has to be added here in its place.
    return R"({"GambleComboCount":0,"SelectedGun":9,"SelectedAmmo":13,"SelectedCharacter":16,)"
           R"("UseUpgradeAbleSlotCount":1,"SelectedMap":0,"SelectedStage":0,"SoundValue":)" +
           soundValue + R"(,"MusicValue":1.0,"VibrationValue":true,"AchievementRecordListForWeapon":)" +
           Records(100, 4) + R"(,"AchievementRecordListForAmmo":)" + Records(200, 3) +
           R"(,"AchievementRecordListForCharacter":)" + Records(300, 14) + "}";
}

class GlobalDataControllerTest : public ::Brannock::Testing::WorldTest {
protected:
    ::Brannock::Testing::StoreAndClock env;

    // Loading, or writing a default record, happens before AddComponent returns. A test that wants
    // an existing record must therefore put it in the store before calling this.
    GlobalDataController* Create(const char* name = "GlobalDataController") {
        return Make(name)->AddComponent<GlobalDataController>();
    }
    // Reads the record back from the store and not from the controller, so it shows what has
    // really been saved.
    Data Stored() {
        Data d;
        EXPECT_TRUE(Engine::Json::FromText(env.store.GetString("GlobalData").value_or(""), d).ok);
        return d;
    }
};

TEST_F(GlobalDataControllerTest, FirstStartWritesTheDefaultRecordAndBecomesTheInstance) {
    GlobalDataController* gdc = Create();
    EXPECT_EQ(GlobalDataController::Instance, gdc);
    EXPECT_EQ(env.store.GetString("GlobalData"), FirstStartRecord());
    EXPECT_EQ(gdc->SelectedGun(), 9);
    EXPECT_EQ(gdc->SelectedAmmo(), 13);
    EXPECT_EQ(gdc->SelectedCharacter(), 16);
    EXPECT_EQ(gdc->UseUpgradeAbleSlotCount(), 1);
    EXPECT_EQ(gdc->SoundValue(), 1.0f);
    EXPECT_TRUE(gdc->VibrationValue());
    EXPECT_EQ(gdc->AchievementRecordListForCharacter().size(), 14u);
    EXPECT_EQ(gdc->AchievementRecordListForCharacter()[13].CardType, 313);
    // The controller's object lives in the persistent scene, which lets it outlast a change of
    // scene.
    EXPECT_EQ(gdc->gameObject()->scene(), &world.persistentScene());
}

TEST_F(GlobalDataControllerTest, SoundValueHalfIsSavedByteExact) {
    GlobalDataController* gdc = Create();
    gdc->SetSoundValue(0.5f);
    EXPECT_EQ(env.store.GetString("GlobalData"), FirstStartRecord("0.5"));
    // 0.3 has no exact binary form. Widened to double it would print as about 0.30000001192, and
    // the stored text would change.
    gdc->SetSoundValue(0.3f);  // shortest float text, not the widened double
    EXPECT_EQ(env.store.GetString("GlobalData"), FirstStartRecord("0.3"));
}

// Sets each property to a value other than its default, so a setter that saved without storing its
// value would be caught by the read-back.
TEST_F(GlobalDataControllerTest, EverySavedPropertySavesAtOnce) {
    GlobalDataController* gdc = Create();
    const struct {
        const char* name;
        std::function<void()> set;
        std::function<bool(const Data&)> stored;
    } cases[] = {
        {"GambleComboCount", [&] { gdc->SetGambleComboCount(4); }, [](const Data& d) { return d.GambleComboCount == 4; }},
        {"SelectedGun", [&] { gdc->SetSelectedGun(11); }, [](const Data& d) { return d.SelectedGun == 11; }},
        {"SelectedAmmo", [&] { gdc->SetSelectedAmmo(15); }, [](const Data& d) { return d.SelectedAmmo == 15; }},
        {"SelectedCharacter", [&] { gdc->SetSelectedCharacter(29); }, [](const Data& d) { return d.SelectedCharacter == 29; }},
        {"UseUpgradeAbleSlotCount", [&] { gdc->SetUseUpgradeAbleSlotCount(2); },
         [](const Data& d) { return d.UseUpgradeAbleSlotCount == 2; }},
        {"SelectedMap", [&] { gdc->SetSelectedMap(2); }, [](const Data& d) { return d.SelectedMap == 2; }},
        {"SelectedStage", [&] { gdc->SetSelectedStage(7); }, [](const Data& d) { return d.SelectedStage == 7; }},
        {"SoundValue", [&] { gdc->SetSoundValue(0.25f); }, [](const Data& d) { return d.SoundValue == 0.25f; }},
        {"MusicValue", [&] { gdc->SetMusicValue(0.75f); }, [](const Data& d) { return d.MusicValue == 0.75f; }},
        {"VibrationValue", [&] { gdc->SetVibrationValue(false); }, [](const Data& d) { return !d.VibrationValue; }},
    };
    for (const auto& c : cases) {
        const int writes = env.store.WriteCount();
        c.set();
        // Exactly one more write: none would lose the change if the game stopped now, and two
        // would mean a redundant save.
        EXPECT_EQ(env.store.WriteCount(), writes + 1) << c.name;
        EXPECT_TRUE(c.stored(Stored())) << c.name;
    }
    EXPECT_EQ(gdc->GambleComboCount(), 4);
    EXPECT_EQ(gdc->SelectedMap(), 2);
    EXPECT_FALSE(gdc->VibrationValue());
}

TEST_F(GlobalDataControllerTest, RecordListsAreSharedAndTheirSettersDoNotSave) {
    GlobalDataController* gdc = Create();
    const int writes = env.store.WriteCount();
    // The getter hands out the controller's own list, so this edit reaches the data that Save
    // writes without going through a setter.
    gdc->AchievementRecordListForWeapon()[1].MonsterKill += 3;
    gdc->AchievementRecordListForAmmo()[2].PlayTime += 12.5;
    // Plain auto makes a copy here, unlike the two edits above, so the change counts only once the
    // setter has put the list back.
    auto characters = gdc->AchievementRecordListForCharacter();
    characters[0].MonsterKill = 8;
    gdc->SetAchievementRecordListForCharacter(characters);
    // Neither the edits in place nor the list setter has written anything. Code that changes these
    // records must call Save, or the changes stay in memory.
    EXPECT_EQ(env.store.WriteCount(), writes);
    gdc->Save();
    const Data d = Stored();
    EXPECT_EQ(d.AchievementRecordListForWeapon[1].MonsterKill, 3);
    EXPECT_EQ(d.AchievementRecordListForAmmo[2].PlayTime, 12.5);
    EXPECT_EQ(d.AchievementRecordListForCharacter[0].MonsterKill, 8);
}

TEST_F(GlobalDataControllerTest, ExistingRecordIsLoadedIntoTheMirrors) {
    Data saved;
    saved.GambleComboCount = 2;
    saved.SelectedGun = 12;
    saved.MusicValue = 0.2f;
    saved.VibrationValue = false;
    // A default Data already holds its full lists, so index 3, the last weapon record, can be used
    // at once.
    saved.AchievementRecordListForWeapon[3].PlayTime = 61.25;
    // Saved before the controller exists, because creation is when the record is read.
    ASSERT_TRUE(Engine::SaveRecord("GlobalData", saved));
    GlobalDataController* gdc = Create();
    EXPECT_EQ(gdc->GambleComboCount(), 2);
    EXPECT_EQ(gdc->SelectedGun(), 12);
    EXPECT_EQ(gdc->MusicValue(), 0.2f);
    EXPECT_FALSE(gdc->VibrationValue());
    EXPECT_EQ(gdc->AchievementRecordListForWeapon()[3].PlayTime, 61.25);
    // Derived from the loaded combo count of 2: 10 + 3·2 = 16.
    EXPECT_EQ(gdc->GambleCurrentSuccessRate(), 16);
}

// Covers three kinds of shortfall in a stored record: a weapon list with one of four entries, an
// empty ammo list, and no character list at all. Each list ends at full length.
TEST_F(GlobalDataControllerTest, RecordWithShortListsGetsTheMissingTypesAppended) {
    ASSERT_TRUE(env.store.SetString("GlobalData", R"({"SelectedGun":10,"AchievementRecordListForWeapon":)"
                                                  R"([{"CardType":100,"PlayTime":5.0,"MonsterKill":1}],)"
                                                  R"("AchievementRecordListForAmmo":[]})"));
    GlobalDataController* gdc = Create();
    EXPECT_EQ(gdc->SelectedGun(), 10);
    const auto& weapons = gdc->AchievementRecordListForWeapon();
    ASSERT_EQ(weapons.size(), 4u);
    // The stored entry keeps its count. Types 101 to 103 are added after it, which keeps index i
    // matched to card type 100 + i.
    EXPECT_EQ(weapons[0].MonsterKill, 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(weapons[static_cast<std::size_t>(i)].CardType, 100 + i);
    EXPECT_EQ(gdc->AchievementRecordListForAmmo().size(), 3u);
    EXPECT_EQ(gdc->AchievementRecordListForCharacter().size(), 14u);
}

TEST_F(GlobalDataControllerTest, UnreadableRecordIsKeptAsideAndReplacedByADefault) {
    // Valid JSON, but SoundValue is text where a number is expected. That one field makes the
    // whole record unreadable.
    const std::string broken = R"({"GambleComboCount":3,"SoundValue":"loud"})";
    ASSERT_TRUE(env.store.SetString("GlobalData", broken));
    Engine::LogCapture log;
    GlobalDataController* gdc = Create();
    // The original text is kept under a second key before the default takes its place, so the
    // player's data is not lost.
    EXPECT_EQ(env.store.GetString("GlobalData.unreadable"), broken);
    EXPECT_EQ(env.store.GetString("GlobalData"), FirstStartRecord());
    // The combo of 3 was readable in itself, but nothing is taken over from a record that failed
    // to load.
    EXPECT_EQ(gdc->GambleComboCount(), 0);
    EXPECT_EQ(GlobalDataController::Instance, gdc);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, Engine::LogLevel::Error);
    // The single error names both the record's key and the field that failed, so the fault can be
    // found from the log alone.
    EXPECT_NE(log.Entries()[0].line.find("\"GlobalData\""), std::string::npos);
    EXPECT_NE(log.Entries()[0].line.find("SoundValue"), std::string::npos);
}

TEST_F(GlobalDataControllerTest, GambleSuccessRateGrowsWithTheComboUpToItsCap) {
    GlobalDataController* gdc = Create();
    // The rate grows by 3 per combo from 10. A combo of 7 would give 31 and is held at 30, as is
    // 50.
    const std::pair<int, int> rates[] = {{0, 10}, {1, 13}, {3, 19}, {6, 28}, {7, 30}, {50, 30}};
    for (const auto& [combo, rate] : rates) {
        gdc->SetGambleComboCount(combo);
        EXPECT_EQ(gdc->GambleCurrentSuccessRate(), rate) << combo;
    }
}

TEST_F(GlobalDataControllerTest, SlotsCanBeOpenedUpToTheMaximum) {
    GlobalDataController* gdc = Create();
    // A new record has one slot open. Slots can be opened while fewer than three are in use, so
    // counts of 1 and 2 pass and 3 does not.
    EXPECT_TRUE(GlobalDataController::CanSlot());
    gdc->SetUseUpgradeAbleSlotCount(2);
    EXPECT_TRUE(GlobalDataController::CanSlot());
    gdc->SetUseUpgradeAbleSlotCount(3);
    EXPECT_FALSE(GlobalDataController::CanSlot());
}

TEST_F(GlobalDataControllerTest, SecondInstanceFromALaterSceneDestroysItself) {
    // Both scenes carry their own controller, so entering the second one creates a duplicate while
    // the first is still alive.
    world.RegisterScene("0.Brannock-Title", [] {
        Engine::GameObject::Create("GlobalDataController")->AddComponent<GlobalDataController>();
    });
    world.RegisterScene("1.Brannock-Robby", [] {
        Engine::GameObject::Create("GlobalDataController")->AddComponent<GlobalDataController>();
        Engine::GameObject::Create("Lobby");
    });
    world.LoadSceneNow(0);
    GlobalDataController* first = GlobalDataController::Instance;
    ASSERT_NE(first, nullptr);
    // Saved at once, so a new controller would load the same 1. The pointer comparison below is
    // what proves that the first instance survived.
    first->SetSelectedMap(1);

    Engine::SceneManager::LoadScene("1.Brannock-Robby");
    // The requested scene change and the duplicate's removal take effect as frames run, so the
    // checks must wait for them.
    Frames(2);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "1.Brannock-Robby");
    EXPECT_EQ(GlobalDataController::Instance, first);
    EXPECT_EQ(Engine::FindObjectsOfType<GlobalDataController>().size(), 1u);
    EXPECT_EQ(first->SelectedMap(), 1);
    // The duplicate removes only itself; the rest of the new scene loads as usual.
    EXPECT_NE(Engine::GameObject::Find("Lobby"), nullptr);
}

TEST_F(GlobalDataControllerTest, InstanceIsClearedWhenItsObjectIsDestroyed) {
    GlobalDataController* gdc = Create();
    Engine::Object::Destroy(gdc->gameObject());
    // Destruction is carried out with the frame, not inside Destroy, so the pointer is checked
    // after one has run.
    Frames(1);
    EXPECT_EQ(GlobalDataController::Instance, nullptr);
    EXPECT_NE(Create(), nullptr);
    // With the old pointer cleared, the next controller is accepted as the instance and is not
    // treated as a duplicate.
    EXPECT_NE(GlobalDataController::Instance, nullptr);
}

TEST(GlobalDataControllerRules, ConsumeEnergy) {
    const struct {
        // The rows fit pivot + 10 - round, limited to max: 4 + 10 - 4 = 10, while 100 + 10 - 0 =
        // 110 is cut to 30. The last row lands exactly on its limit, 2 + 10 - 1 = 11.
        int pivot, round, max, expected;
    } cases[] = {{4, 0, 100, 14}, {4, 4, 100, 10}, {100, 0, 30, 30}, {2, 1, 11, 11}};
    for (const auto& c : cases) {
        EXPECT_EQ(GlobalDataController::GetConsumeEnergy(c.pivot, c.round, c.max), c.expected)
            << c.pivot << " " << c.round << " " << c.max;
    }
}

// These counters are static, so no controller is needed here. Each is first given a value other
// than its cleared one, since otherwise a counter that Initialize missed could pass unnoticed.
TEST(GlobalDataControllerRules, InitializeClearsThePerStageCounters) {
    GlobalDataController::NoEnergyStart = true;
    GlobalDataController::BoostStart = true;
    GlobalDataController::ResurrectionCount = 1;
    GlobalDataController::CurrentRound = 12;
    GlobalDataController::CurrentStageTotalKill = 240;
    GlobalDataController::StageGainedCoin = 500;
    GlobalDataController::StageGainedGem = 3;
    GlobalDataController::StageGainedXP = 70;
    GlobalDataController::SelectRound = 2;
    GlobalDataController::Initialize();
    EXPECT_FALSE(GlobalDataController::NoEnergyStart);
    EXPECT_FALSE(GlobalDataController::BoostStart);
    EXPECT_EQ(GlobalDataController::ResurrectionCount, 0);
    EXPECT_EQ(GlobalDataController::CurrentRound, 0);
    EXPECT_EQ(GlobalDataController::CurrentStageTotalKill, 0);
    EXPECT_EQ(GlobalDataController::StageGainedCoin, 0);
    EXPECT_EQ(GlobalDataController::StageGainedGem, 0);
    EXPECT_EQ(GlobalDataController::StageGainedXP, 0);
    EXPECT_EQ(GlobalDataController::SelectRound, 2);  // the lobby's choice stays
    // Initialize leaves this static alone, so the test puts it back by hand; otherwise the 2 would
    // carry over into later tests in the same process.
    GlobalDataController::SelectRound = 0;
}

TEST(GlobalDataControllerRules, AchievementRecordPrintsItsLine) {
    Engine::LogCapture log;
    // The line shows the card's name where its number has one, so 101 prints as Shotgun. Whole
    // play times print without a decimal part, as 0 and not 0.0.
    Data::AchievementRecord record(101);
    record.PlayTime = 12.5;
    record.MonsterKill = 3;
    record.Print();
    Data::AchievementRecord(313).Print();
    Data::AchievementRecord(7).Print();    // a saved record may name any card type
    Data::AchievementRecord(150).Print();  // a number without a name stays a number
    EXPECT_TRUE(log.Contains("카드 = Shotgun  플레이타임 = 12.5 죽인 몬스터 = 3"));
    EXPECT_TRUE(log.Contains("카드 = Woman  플레이타임 = 0 죽인 몬스터 = 0"));
    EXPECT_TRUE(log.Contains("카드 = Coin  플레이타임 = 0 죽인 몬스터 = 0"));
    EXPECT_TRUE(log.Contains("카드 = 150  플레이타임 = 0 죽인 몬스터 = 0"));
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock

namespace VeldmarkStudio::Brannock {
namespace {

// The full reset reaches the currencies and the experience with or without their presenters in
// the scene, and leaves each record as a first launch writes it.
TEST_F(GlobalDataControllerTest, FullResetLeavesCurrenciesAndExperienceAsOnAFirstLaunch) {
    for (const bool withPresenters : {false, true}) {
        SCOPED_TRACE(withPresenters ? "presenters in the scene" : "no presenters");
        // The store is filled before any presenter is created, since the presenters are expected
        // to start from these values.
        env.store.SetString("Coin", R"({"Coin":900,"PurchasedItem":[0,0,0,0,0,0,0]})");
        env.store.SetString("Gem", R"({"Gem":42,"PurchasedItem":[0,0,0,0,0,0,0]})");
        env.store.SetString("Exp", R"({"CurrentExp":12,"level":5})");
        // The controller made in the first pass is still alive in the second, and creating another
        // would only add a duplicate that destroys itself.
        GlobalDataController* gdc = GlobalDataController::Instance != nullptr ? GlobalDataController::Instance : Create();
        Engine::GameObject* wallet = nullptr;
        if (withPresenters) {
            wallet = Make("Wallet");
            wallet->AddComponent<CoinPresenter>();
            wallet->AddComponent<GemPresenter>();
            wallet->AddComponent<ExpPresenter>();
            Frames(1);
            // Confirms that the presenter has loaded the stored level and published it to the
            // static before the reset. Without this, the later check for 0 could pass although
            // nothing had been loaded.
            ASSERT_EQ(GlobalDataController::PlayerLevel, 5);
        }
        gdc->AllReset();
        EXPECT_EQ(env.store.GetString("Coin"), R"({"Coin":0,"PurchasedItem":[0,0,0,0,0,0,0]})");
        EXPECT_EQ(env.store.GetString("Gem"), R"({"Gem":0,"PurchasedItem":[0,0,0,0,0,0,0]})");
        EXPECT_EQ(env.store.GetString("Exp"), R"({"CurrentExp":0,"level":0})");
        // The first pass does not set this static itself, so the check tells most in the second
        // pass, where it has just been 5.
        EXPECT_EQ(GlobalDataController::PlayerLevel, 0);
        if (wallet != nullptr) {
            // Clearing the store alone would leave a live presenter with its old value, so the
            // values held in memory are checked as well as the records.
            EXPECT_EQ(wallet->GetComponent<CoinPresenter>()->GetCoin(), 0);
            EXPECT_EQ(wallet->GetComponent<ExpPresenter>()->GetLevel(), 0);
            Engine::Object::Destroy(wallet);
            Frames(1);
        }
    }
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
