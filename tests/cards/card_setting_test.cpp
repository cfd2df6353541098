/*
 * Exercises a card's saved state and its research against an in-memory card, a key-value store and
 * a clock the test can move. A test builds a card, loads it so that a record exists, changes it
 * through setters, and compares the card's mirror fields with the JSON text in the store. The
 * research tests go on to settle a paid or gambled upgrade, cancel one, or let its timer run out,
 * and check level, combo and announcement. Player level, selected random seed and event listeners
 * are shared state, so tests set them before use and undo what would outlive them.
 */
#include <gtest/gtest.h>

#include "cards/card_property.h"
#include "cards/card_setting.h"
#include "cards/card_upgrade_events.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/runtime/engine.h"
#include "state/global_data_controller.h"
#include "support/store_fixture.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock {
namespace {

using ::Brannock::Testing::StoreAndClock;
using CT = CardSetting::CardType;
using Call = CardSetting::CallToUpgrade;

// Compared with the store as plain text, so key order and number format are part of the
// expectation. Two tests also patch it by searching: the first "false" must stay the one of
// "UseAble", and "Level":0 must stay unique.
constexpr const char* kFreshRecord =
    R"({"UseAble":false,"Level":0,"Durability":100,"SortIndex":0,"ResearchSlotIndex":-1,"WhoCallToUpgrade":3,)"
    R"("UpgardeTimeset":{"endDateTime":0,"startDateTime":0,"totalSeconds":0,"bUpgrading":false},)"
    R"("IsUpgrading":false,"ShownUpgradeComplate":true})";

class CardSettingTest : public ::Brannock::Testing::WorldTest {
protected:
    StoreAndClock env;

    // The card comes back without being loaded, so its fields still hold defaults and no record
    // exists until the test calls Load. The name picks the record: "Pistol" is saved under
    // "Card_Pistol". The maximum of 25 is the bound that out-of-range levels are corrected to
    // below.
    CardSetting MakeCard(std::string name = "Pistol", int unlockLevel = 0) {
        CardSetting card;
        card.name = std::move(name);
        card.type = CT::Pistol;
        card.unlockLevel = unlockLevel;
        card.maxLevel = 25;
        return card;
    }
    std::string Stored(const CardSetting& card) { return env.store.GetString(card.SaveKey()).value_or("<none>"); }

    void SetUp() override {
        // PlayerLevel is static and outlives the fixture, so it is zeroed both here and in
        // TearDown; otherwise a Reset test could inherit an unlocked card.
        GlobalDataController::PlayerLevel = 0;
        global = Make("Global")->AddComponent<GlobalDataController>();
    }
    void TearDown() override { GlobalDataController::PlayerLevel = 0; }

    // A seed whose first draw in 0..99 satisfies `want`.
    static int SeedWhoseFirstDraw(bool (*want)(int)) {
        // Searching for a seed keeps the gamble tests independent of the generator's algorithm.
        // The search leaves the generator one draw further on, so the caller has to seed it again
        // with the returned value before the code under test draws.
        for (int seed = 1; seed < 10000; ++seed) {
            Engine::Random::InitState(seed);
            if (want(Engine::Random::Range(0, 100))) return seed;
        }
        // ADD_FAILURE records the failure without leaving the function, which still has to return
        // a seed.
        ADD_FAILURE() << "no seed found";
        return 1;
    }

    GlobalDataController* global = nullptr;
};

TEST_F(CardSettingTest, FirstLoadWritesTheAssetsRecordInTheSavedLayout) {
    CardSetting card = MakeCard();
    card.Load();
    EXPECT_EQ(Stored(card), kFreshRecord);
    EXPECT_EQ(card.SaveKey(), "Card_Pistol");
    EXPECT_FALSE(card.UseAble());
    EXPECT_TRUE(card.ShownUpgradeComplate());
    EXPECT_EQ(card.Durability(), 100);  // the record's 100, not the asset's mirror default 10
    EXPECT_EQ(card.ResearchSlotIndex(), -1);
    EXPECT_EQ(card.WhoCallToUpgrade(), Call::None);
}

// The record lacks "Durability" and "ShownUpgradeComplate"; they come out as 100 and true, the
// values of a fresh record, while the keys that are present win.
TEST_F(CardSettingTest, LoadReadsTheSavedRecordAndToleratesMissingKeys) {
    env.store.SetString("Card_Pistol", R"({"UseAble":true,"Level":7,"WhoCallToUpgrade":0,"IsUpgrading":true})");
    CardSetting card = MakeCard();
    card.Load();
    EXPECT_TRUE(card.UseAble());
    EXPECT_EQ(card.Level(), 7);
    EXPECT_EQ(card.WhoCallToUpgrade(), Call::Coin);
    EXPECT_TRUE(card.IsUpgrading());
    EXPECT_EQ(card.Durability(), 100);
    EXPECT_TRUE(card.ShownUpgradeComplate());
}

// A value of the wrong type makes the whole record unusable: the card starts from the fresh
// record, and the old text moves to the same key with ".unreadable" appended. Compare the next
// test, where the record parses and its good fields survive.
TEST_F(CardSettingTest, AnUnreadableRecordIsSetAsideAndReplaced) {
    env.store.SetString("Card_Pistol", R"({"Level":"seven"})");
    Engine::LogCapture log;
    CardSetting card = MakeCard();
    card.Load();
    EXPECT_EQ(Stored(card), kFreshRecord);
    EXPECT_EQ(env.store.GetString("Card_Pistol.unreadable").value_or(""), R"({"Level":"seven"})");
    EXPECT_TRUE(log.ContainsFragment("Card_Pistol"));
}

// A hand-edited or damaged record that still parses: the level must stay within the research
// tables (prices, times and predictions index them by level) and the way the research was paid
// must be one the result knows.
TEST_F(CardSettingTest, ARecordOutOfRangeIsCorrectedLoggedAndItsTextKept) {
    // The field member is a fragment that the log must contain. It names the key, the rejected
    // value and, in most cases, the replacement: 400 is clamped to 25, -3 to 0, and an unknown
    // payer becomes 3, which is Call::None.
    struct Case {
        const char* stored;
        int level;
        Call who;
        const char* field;
    };
    const Case cases[] = {
        {R"({"UseAble":true,"Level":400})", 25, Call::None, "\"Level\": 400 is outside 0..25, using 25"},
        {R"({"UseAble":true,"Level":26})", 25, Call::None, "\"Level\": 26 is outside 0..25, using 25"},
        {R"({"UseAble":true,"Level":-3})", 0, Call::None, "\"Level\": -3 is outside 0..25, using 0"},
        {R"({"UseAble":true,"Level":4,"WhoCallToUpgrade":9})", 4, Call::None, "\"WhoCallToUpgrade\": 9 is not a way to pay, using 3"},
        {R"({"UseAble":true,"Level":4,"WhoCallToUpgrade":-1})", 4, Call::None, "\"WhoCallToUpgrade\": -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The copy under "Card_Pistol.unreadable" from the previous case would otherwise still be
        // there and could satisfy this case's check.
        env.store.DeleteAll();
        env.store.SetString("Card_Pistol", c.stored);
        Engine::LogCapture log;
        CardSetting card = MakeCard();
        card.Load();
        EXPECT_EQ(card.Level(), c.level);
        EXPECT_EQ(card.WhoCallToUpgrade(), c.who);
        EXPECT_TRUE(card.UseAble()) << "the rest of the record is kept";
        EXPECT_TRUE(log.ContainsFragment("\"Card_Pistol\"")) << "the error names the record";
        EXPECT_TRUE(log.ContainsFragment(c.field)) << "and the field";
        EXPECT_EQ(env.store.GetString("Card_Pistol.unreadable").value_or(""), c.stored) << "the text as it was is kept";
        // What is saved now reads back without a correction.
        Engine::LogCapture again;
        // A second card reads what the first one saved, so this tests the corrected record in the
        // store and not the fields left in memory.
        CardSetting reread = MakeCard();
        reread.Load();
        EXPECT_EQ(reread.Level(), c.level);
        EXPECT_FALSE(again.ContainsFragment("out of range"));
        // The research tables answer for the corrected level.
        EXPECT_GE(CardSetting::RequireCoin(reread), 0);
        EXPECT_FALSE(CardSetting::UpgradeRemainTimeToString(reread).empty());
    }
}

// The upper bound is inclusive: 25 loads unchanged and leaves no copy of the text, while 26 in the
// test above is corrected.
TEST_F(CardSettingTest, ARecordAtTheTopLevelIsInRange) {
    env.store.SetString("Card_Pistol", R"({"UseAble":true,"Level":25})");
    Engine::LogCapture log;
    CardSetting card = MakeCard();
    card.Load();
    EXPECT_EQ(card.Level(), 25);
    EXPECT_FALSE(log.ContainsFragment("out of range"));
    EXPECT_FALSE(env.store.HasKey("Card_Pistol.unreadable"));
}

TEST_F(CardSettingTest, SavingSettersWriteMirrorAndRecordMemorySettersDoNot) {
    CardSetting card = MakeCard();
    card.Load();
    // Counted after Load, because the first load writes the fresh record itself.
    const int writes = env.store.WriteCount();
    card.SetStackCount(2);
    card.SetGemPrice(5);
    card.SetCoinPrice(6);
    card.SetIsActivate(true);
    card.SetCardPurchaseType(CardSetting::PurchaseType::Gem);
    EXPECT_EQ(env.store.WriteCount(), writes);

    card.SetUseAble(true);
    card.SetLevel(3);
    card.SetDurability(50);
    card.SetSortIndex(4);
    card.SetResearchSlotIndex(1);
    card.SetWhoCallToUpgrade(Call::Gamble);
    card.SetIsUpgrading(true);
    card.SetShownUpgradeComplate(false);
    Timeset t;
    t.totalSeconds = 90;
    card.SetUpgradeTimeset(t);
    // Nine saving setters were called since the count was taken, and each costs one write of the
    // record. The five setters before them add nothing. A new saving setter added to this list
    // must raise the number.
    EXPECT_EQ(env.store.WriteCount(), writes + 9);
    EXPECT_EQ(Stored(card),
              R"({"UseAble":true,"Level":3,"Durability":50,"SortIndex":4,"ResearchSlotIndex":1,"WhoCallToUpgrade":2,)"
              R"("UpgardeTimeset":{"endDateTime":0,"startDateTime":0,"totalSeconds":90,"bUpgrading":false},)"
              R"("IsUpgrading":true,"ShownUpgradeComplate":false})");
    EXPECT_EQ(card.Level(), 3);
    EXPECT_EQ(card.UpgradeTimeset().totalSeconds, 90);
}

struct ResetCase {
    int unlockLevel;
    int playerLevel;
    bool usable;
};

TEST_F(CardSettingTest, ResetLocksTheCardUnlessALevelReachesItsUnlockLevel) {
    const ResetCase cases[] = {{0, 0, true}, {3, 2, false}, {3, 3, true}, {3, 9, true}};
    for (const auto& c : cases) {
        GlobalDataController::PlayerLevel = c.playerLevel;
        // Both levels go into the name so that every case gets its own record; with a shared one,
        // a case would load what the previous case saved.
        CardSetting card = MakeCard("Card" + std::to_string(c.unlockLevel) + "_" + std::to_string(c.playerLevel), c.unlockLevel);
        card.Load();
        // Gives Reset a level to undo; a freshly loaded card is already at 0.
        card.SetLevel(12);
        card.Reset();
        EXPECT_EQ(card.Level(), 0);
        EXPECT_EQ(card.UseAble(), c.usable) << "unlock " << c.unlockLevel << " player " << c.playerLevel;
        std::string expected = kFreshRecord;
        // Replaces the first "false", which belongs to "UseAble"; 5 is the length of that word.
        // The player level has to reach the unlock level, so 3 against 3 is usable and 2 against 3
        // is not.
        if (c.usable) expected.replace(expected.find("false"), 5, "true");
        EXPECT_EQ(Stored(card), expected);
    }
}

TEST_F(CardSettingTest, AStageCopyCarriesTheAssetsFieldsOnly) {
    CardProperty effect;
    CardSetting card = MakeCard();
    card.Properties = {&effect};
    card.level = 4;
    card.stackCount = 2;
    card.value = 11;
    card.isUpgrading = true;
    card.whoCallToUpgrade = Call::Coin;
    card.researchSlotIndex = 2;
    // The research fields are set to values other than the copy's defaults, so that a field
    // carried over by mistake would show up in the checks below.
    card.shownUpgradeComplate = true;
    const auto copy = CardSetting::Instantiate(card);
    EXPECT_EQ(copy->level, 4);
    EXPECT_EQ(copy->stackCount, 2);
    EXPECT_EQ(copy->value, 11);
    EXPECT_EQ(copy->Properties[0], &effect);  // effects are shared
    EXPECT_FALSE(copy->isUpgrading);
    EXPECT_EQ(copy->whoCallToUpgrade, Call::None);
    EXPECT_EQ(copy->researchSlotIndex, -1);
    EXPECT_FALSE(copy->shownUpgradeComplate);
    // The copy still equals its source although their research fields differ, so equality must not
    // take those fields into account.
    EXPECT_TRUE(copy->Equals(card));
}

struct PredictCase {
    int level;
    int maxLevel;
    const char* predicted;
    const char* coin;
    const char* gem;
};

// Below the maximum, the predicted text is the stored level plus 2: 5 gives "7" and 24 gives "26".
// When the level equals maxLevel the text is "MAX" and both prices are "0"; the 0 of 0 case shows
// that the card's own maximum decides, not a fixed 25.
TEST_F(CardSettingTest, PredictedLevelAndPricesAsText) {
    const PredictCase cases[] = {
        {0, 25, "2", "100", "50"},
        {5, 25, "7", "1,350", "550"},
        {24, 25, "26", "138,340", "11,570"},
        {25, 25, "MAX", "0", "0"},
        {0, 0, "MAX", "0", "0"},
    };
    for (const auto& c : cases) {
        CardSetting card = MakeCard();
        card.level = c.level;
        card.maxLevel = c.maxLevel;
        SCOPED_TRACE(c.level);
        EXPECT_EQ(CardSetting::PredictUpgradeComplateLevelToString(card), c.predicted);
        EXPECT_EQ(CardSetting::PredictGambleSuccessLevelToString(card), c.predicted);
        EXPECT_EQ(CardSetting::RequireCoinToString(card), c.coin);
        EXPECT_EQ(CardSetting::RequireGemToString(card), c.gem);
    }
}

struct ResultCase {
    Call caller;
    int level;
    int expectedLevel;
};

// Paid research adds one level and stops at the maximum: 24 becomes 25, and 25 stays 25 yet still
// counts as a success.
TEST_F(CardSettingTest, CoinAndGemResearchRaiseTheLevelUpToTheMaximum) {
    const ResultCase cases[] = {{Call::Coin, 0, 1}, {Call::Gem, 0, 1}, {Call::Coin, 24, 25}, {Call::Gem, 25, 25}};
    for (const auto& c : cases) {
        CardSetting card = MakeCard();
        card.Load();
        // Set after Load, since Load takes the level from the record, and here that is the record
        // the previous case saved under the same name.
        card.SetLevel(c.level);
        card.SetWhoCallToUpgrade(c.caller);
        const auto result = CardSetting::GetUpgradeResult(card);
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(result->IsSuccess);
        EXPECT_EQ(result->SuccessLevel, c.expectedLevel);
        EXPECT_EQ(card.Level(), c.expectedLevel);
        // The comma after the number ends the match, so level 1 cannot be mistaken for 1 followed
        // by more digits.
        EXPECT_NE(Stored(card).find("\"Level\":" + std::to_string(c.expectedLevel) + ","), std::string::npos);
    }
}

// A freshly loaded card has Call::None as its payer, so there is nothing to settle: the optional
// is empty, and neither the level nor the store is touched.
TEST_F(CardSettingTest, NoResearchGivesNoOutcomeAndChangesNothing) {
    CardSetting card = MakeCard();
    card.Load();
    card.SetLevel(3);
    const int writes = env.store.WriteCount();
    EXPECT_FALSE(CardSetting::GetUpgradeResult(card).has_value());
    EXPECT_EQ(card.Level(), 3);
    EXPECT_EQ(env.store.WriteCount(), writes);
}

TEST_F(CardSettingTest, AWonGambleRaisesLevelAndCombo) {
    global->SetGambleComboCount(7);  // rate 30
    CardSetting card = MakeCard();
    card.Load();
    card.SetLevel(24);
    card.SetWhoCallToUpgrade(Call::Gamble);
    // The argument is evaluated first, so the search finishes before InitState seeds the generator
    // again. The draw in GetUpgradeResult is then the first one after seeding, the same one the
    // search tested; a draw added before it would break this test.
    Engine::Random::InitState(SeedWhoseFirstDraw([](int d) { return d < 30; }));
    const auto result = CardSetting::GetUpgradeResult(card);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->IsSuccess);
    EXPECT_EQ(card.Level(), 25);
    EXPECT_EQ(global->GambleComboCount(), 8);
}

// A lost gamble takes a level away but never goes below 0, and it sets the combo from 4 back to 0.
TEST_F(CardSettingTest, ALostGambleAtLevelZeroStaysAtZeroAndResetsTheCombo) {
    global->SetGambleComboCount(4);  // rate 22
    CardSetting card = MakeCard();
    card.Load();
    card.SetWhoCallToUpgrade(Call::Gamble);
    Engine::Random::InitState(SeedWhoseFirstDraw([](int d) { return d >= 22; }));
    const auto result = CardSetting::GetUpgradeResult(card);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->IsSuccess);
    EXPECT_EQ(result->SuccessLevel, 0);
    EXPECT_EQ(card.Level(), 0);
    EXPECT_EQ(global->GambleComboCount(), 0);
}

TEST_F(CardSettingTest, ALostGambleDropsOneLevel) {
    CardSetting card = MakeCard();
    card.Load();
    card.SetLevel(6);
    card.SetWhoCallToUpgrade(Call::Gamble);
    // The combo is left untouched here, so a draw of 10 or more has to lose; level 6 then becomes
    // 5.
    Engine::Random::InitState(SeedWhoseFirstDraw([](int d) { return d >= 10; }));
    const auto result = CardSetting::GetUpgradeResult(card);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->SuccessLevel, 5);
}

TEST_F(CardSettingTest, CancellingClearsTheTimerAndKeepsTheLevel) {
    CardSetting card = MakeCard();
    card.Load();
    card.SetLevel(4);
    card.SetUpgradeTimeset(Timeset(600));
    card.SetIsUpgrading(true);
    card.SetShownUpgradeComplate(false);
    CardSetting::CancelToUpgrade(card);
    EXPECT_FALSE(card.IsUpgrading());
    EXPECT_TRUE(card.ShownUpgradeComplate());
    EXPECT_EQ(card.Level(), 4);
    std::string expected = kFreshRecord;
    // The 9 is the length of "Level":0 with its quotes. The rest of the fresh record is expected
    // unchanged, so cancelling must also zero the saved timer and restore both flags.
    expected.replace(expected.find("\"Level\":0"), 9, "\"Level\":4");
    EXPECT_EQ(Stored(card), expected);
}

TEST_F(CardSettingTest, AFinishedTimedResearchIsAnnouncedOnce) {
    CardSetting card = MakeCard();
    card.Load();
    int announced = 0;
    // The listener captures locals of this test by reference, so it is removed by its id at the
    // end; left registered, a later announcement would call it with dangling references.
    const auto id = CardUpgradeEvents::UpgradeComplateEvent().AddListener([&](CardSetting* c) {
        EXPECT_EQ(c, &card);
        ++announced;
    });
    card.SetUpgradeTimeset(Timeset(90));
    card.SetIsUpgrading(true);
    card.CheckTheCardToUpgradeComplated();
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(CardSetting::UpgradeRemainTimeToString(card), "00:01:30");
    // One second past the 90 of the timer, so the check no longer depends on whether the exact end
    // counts as finished.
    env.clock.AdvanceSeconds(91);
    card.CheckTheCardToUpgradeComplated();
    EXPECT_EQ(announced, 1);
    // With the flag cleared, a further check stays silent even though the timer has run out; the
    // announcement depends on both.
    card.SetIsUpgrading(false);
    card.CheckTheCardToUpgradeComplated();
    EXPECT_EQ(announced, 1);
    CardUpgradeEvents::UpgradeComplateEvent().RemoveListener(id);
}

// With no research running, the text is the full time of the next level. Level 24 takes 829470
// seconds, that is 9 days, 14 hours, 24 minutes and 30 seconds; below one day the day part is left
// out.
TEST_F(CardSettingTest, RemainTimeWithoutResearchIsTheNextLevelsFullTime) {
    CardSetting card = MakeCard();
    card.level = 24;
    EXPECT_EQ(CardSetting::UpgradeRemainTimeToString(card), "9d 14:24:30");
    card.level = 0;
    EXPECT_EQ(CardSetting::UpgradeRemainTimeToString(card), "00:00:30");
}

TEST(CardSettingStatics, FamiliesAndIndices) {
    CardSetting card;
    card.type = CT::SniperRifle;
    EXPECT_EQ(CardSetting::GetWeaponIndex(card), 3);
    card.type = CT::PlasmaAmmo;
    EXPECT_EQ(CardSetting::GetAmmoIndex(card), 2);
    EXPECT_TRUE(CardSetting::IsUpgradeCard(CT::XP));
    EXPECT_TRUE(CardSetting::IsGunCard(CT::Pistol));
    EXPECT_FALSE(CardSetting::IsGunCard(CT::BulletAmmo));
    EXPECT_TRUE(CardSetting::IsCharacterCard(CT::Woman));
    EXPECT_EQ(CardSetting::TypeName(CT::Prostitute), "Prostitute");
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
