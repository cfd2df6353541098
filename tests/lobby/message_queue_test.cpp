// The message queue of research results: when results are found, when and how often they are
// shown, and what survives a stage in between or a closed game.
#include <gtest/gtest.h>

#include <cmath>

#include "cards/research/research_rules.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "progression/gamble_popup_builder.h"
#include "progression/next_value_calculator.h"
#include "research_world.h"

namespace VeldmarkStudio::Brannock::Testing {
namespace {

namespace Names = ResearchUi;

// The tests here run on two clocks: AdvanceClock moves the device clock that research timers run
// on, while Seconds plays frames and leaves those timers where they are.
class MessageQueue : public ResearchWorld {
protected:
    // A coin research of card `index` started from the research popup.
    void StartCoinResearch(int index) {
        // Added to the present balance, so a second start in the same test can pay too. 1000
        // covers the 100 coins of level 0 and the 110 of level 1, and the gems are written back
        // unchanged.
        SetWallet(coins->GetCoin() + 1000, gems->GetGem());
        OpenResearchFor(index);
        PayByCoin();
        Press(Names::kResearchCloseButton);
        Seconds(0.5);
        ASSERT_TRUE(Card(index).IsUpgrading());
    }
    UICardUpgradeResultPopupPresenter* Result() { return Open<UICardUpgradeResultPopupPresenter>(); }
    int Results() { return OpenCount(Names::kResultPopupTemplate); }
};

TEST_F(MessageQueue, ATimedResearchIsShownOnceWhenItsTimerEnds) {
    StartCoinResearch(0);  // level 0: 30 s
    AdvanceClock(29.0);
    // Played frames do not count towards the 30 s: with them the research would be at 30.5 s here
    // and its result would be open.
    Seconds(1.0);
    EXPECT_EQ(Results(), 0);
    EXPECT_EQ(Card(0).Level(), 0);
    OpenCollectionAndSelect(1);
    AdvanceClock(2.0);
    Seconds(0.6);
    ASSERT_EQ(Results(), 1);
    EXPECT_EQ(OpenCount(Names::kCollectionPopupTemplate), 0) << "the collection closes for the result";
    UICardUpgradeResultPopupPresenter* result = Result();
    EXPECT_EQ(result->cardName, "AttackSpeed");
    EXPECT_EQ(result->strResult, "SUCCESS");
    // The screens show the stored level plus one, so level 1 reads as 2.
    EXPECT_EQ(result->strLevel, "2");
    EXPECT_EQ(result->View->Level->color(), UICardUpgradeResultPopupView::kSuccessColor);
    EXPECT_EQ(Card(0).Level(), 1);
    EXPECT_FALSE(Card(0).IsUpgrading());
    EXPECT_TRUE(Card(0).ShownUpgradeComplate());
    EXPECT_TRUE(Queue().UpgradingCardList.empty());
    EXPECT_TRUE(Queue().UpgradComplateCardList.empty());
    Seconds(1.0);
    // One confetti shower plus a blast at three anchors makes 4; a lost gamble, which has no
    // confetti, makes 3.
    EXPECT_GE(result->EffectsMade(), 4) << "a confetti shower and a blast at each anchor";
    Press(Names::kResultOkButton);
    Seconds(3.0);
    EXPECT_EQ(Results(), 0);
    EXPECT_EQ(Card(0).Level(), 1);
}

TEST_F(MessageQueue, TwoResultsFinishingTogetherAreShownOneAfterTheOther) {
    // With the default single slot the second start would be refused.
    global->SetUseUpgradeAbleSlotCount(2);
    StartCoinResearch(0);
    StartCoinResearch(1);
    // Both run 30 s from the same moment, so 60 s ends the two together, and they are shown in the
    // order they were started.
    AdvanceClock(60.0);
    Seconds(2.0);
    ASSERT_EQ(Results(), 1) << "the second waits for the first";
    EXPECT_EQ(Result()->cardName, "AttackSpeed");
    Press(Names::kResultOkButton);
    Frames(3);
    EXPECT_EQ(Results(), 0) << "not before 0.1 s after the OK";
    Seconds(0.6);
    ASSERT_EQ(Results(), 1);
    EXPECT_EQ(Result()->cardName, "MaxHP");
    Press(Names::kResultOkButton);
    Seconds(2.0);
    EXPECT_EQ(Results(), 0);
    EXPECT_EQ(Card(0).Level(), 1);
    EXPECT_EQ(Card(1).Level(), 1);
}

TEST_F(MessageQueue, AResearchEndingDuringAStageIsShownWhenTheLobbyIsBack) {
    StartCoinResearch(0);
    // In a stage the queue still moves a finished card to its finished list, but opening the
    // result waits for the lobby. The level is granted with the popup, which is why it is still 0
    // after the timer has run out.
    LoadScene(kStage);
    EXPECT_FALSE(Queue().IsRobby());
    AdvanceClock(45.0);
    Seconds(3.0);
    EXPECT_EQ(Results(), 0);
    EXPECT_EQ(Card(0).Level(), 0) << "applied only when shown";
    EXPECT_EQ(Queue().UpgradComplateCardList, std::vector<CardSetting*>{&Card(0)}) << "found during the stage";
    LoadScene(kLobby);
    Seconds(1.0);
    ASSERT_EQ(Results(), 1);
    EXPECT_EQ(Card(0).Level(), 1);
}

TEST_F(MessageQueue, ACardStillResearchingIsCountedOnceAfterAStage) {
    StartCoinResearch(0);
    LoadScene(kStage);
    // Coming back must not enter the running card a second time: a count of 2 would mean a
    // duplicate. One busy card fills the default single slot.
    LoadScene(kLobby);
    Seconds(0.5);
    EXPECT_EQ(Queue().BusySlotCount(), 1u);
    EXPECT_TRUE(ResearchRules::SlotsFull());
}

TEST_F(MessageQueue, LeavingTheLobbyWithAResultOpenDoesNotHoldBackTheNext) {
    global->SetUseUpgradeAbleSlotCount(2);
    StartCoinResearch(0);
    // Level 1 gives the second card 90 s, so the two end apart: 31 s finishes the first alone, and
    // 31 + 60 = 91 s finishes the second while the stage is loaded.
    Card(1).SetLevel(1);
    StartCoinResearch(1);  // 90 s
    AdvanceClock(31.0);
    Seconds(1.0);
    ASSERT_EQ(Results(), 1);
    LoadScene(kStage);  // no OK: the popup goes with the lobby
    AdvanceClock(60.0);
    LoadScene(kLobby);
    Seconds(1.5);
    ASSERT_EQ(Results(), 1);
    EXPECT_EQ(Result()->cardName, "MaxHP");
    EXPECT_EQ(Card(0).Level(), 1) << "the first result was applied once";
}

TEST_F(MessageQueue, ARestartKeepsTheRemainingTimeAndTheBusySlot) {
    Card(0).SetLevel(1);
    StartCoinResearch(0);  // 90 s
    // 30 of 90 s are gone before the restart, so 60 s remain after it; 61 more end the research
    // and raise level 1 to 2.
    AdvanceClock(30.0);
    Restart();
    Seconds(0.5);
    ASSERT_EQ(Queue().UpgradingCardList.size(), 1u);
    EXPECT_EQ(Queue().UpgradingCardList[0], &Card(0));
    EXPECT_TRUE(Card(0).IsUpgrading());
    EXPECT_EQ(CardSetting::UpgradeRemainTimeToString(Card(0)), "00:01:00");
    EXPECT_TRUE(ResearchRules::SlotsFull());
    AdvanceClock(61.0);
    Seconds(1.0);
    ASSERT_EQ(Results(), 1);
    EXPECT_EQ(Card(0).Level(), 2);
}

TEST_F(MessageQueue, AResearchThatEndedWhileTheGameWasClosedIsShownOnce) {
    StartCoinResearch(0);
    // Tearing down and building by hand, instead of Restart(), lets an hour pass while no world
    // exists to watch the timer.
    world.reset();
    AdvanceClock(3600.0);
    Build();
    Seconds(1.0);
    ASSERT_EQ(Results(), 1);
    EXPECT_EQ(Card(0).Level(), 1);
    Press(Names::kResultOkButton);
    Seconds(1.0);
    Restart();
    Seconds(2.0);
    EXPECT_EQ(Results(), 0);
    EXPECT_EQ(Card(0).Level(), 1) << "applied once";
}

TEST_F(MessageQueue, GemsPaidJustBeforeTheGameClosedStillGiveTheirResult) {
    SetWallet(0, 1000);
    OpenResearchFor(1);
    PayByGem();  // the result is due within a third of a second
    EXPECT_EQ(gems->GetGem(), 950);
    // Closed before the result can appear: the gems are already taken, 1000 - 50 = 950, so the
    // paid research has to come back from the saved state.
    Restart();
    Seconds(1.0);
    ASSERT_EQ(Results(), 1);
    EXPECT_EQ(Card(1).Level(), 1);
    Press(Names::kResultOkButton);
    Restart();
    Seconds(1.5);
    EXPECT_EQ(Results(), 0);
    EXPECT_EQ(Card(1).Level(), 1);
}

TEST_F(MessageQueue, OnlyOneResultPerCardTypeWaits) {
    // A card outside the collection that shares its type with card 0; the queue tells waiting
    // results apart by type, not by object.
    CardSetting twin;
    twin.type = Card(0).type;
    twin.name = "AttackSpeed Twin";
    for (CardSetting* card : {&Card(0), &twin}) {
        card->SetUpgradeTimeset(Timeset(10));
        card->SetIsUpgrading(true);
    }
    Queue().UpgradingCardList = {&Card(0), &twin};
    AdvanceClock(11.0);
    Queue().CheckComplatedCardInUpgradingCard();
    EXPECT_EQ(Queue().UpgradComplateCardList, std::vector<CardSetting*>{&Card(0)});
    EXPECT_EQ(Queue().UpgradingCardList, std::vector<CardSetting*>{&twin});
    // The twin stays on the running list, though its time is up, until the first result of its
    // type is removed.
    Queue().RemoveUpdatedCard(Card(0));
    Queue().CheckComplatedCardInUpgradingCard();
    EXPECT_EQ(Queue().UpgradComplateCardList, std::vector<CardSetting*>{&twin});
    // The twin is a local of this test, so the queue must drop its pointer before the test
    // returns.
    Queue().UpgradComplateCardList.clear();
}

TEST_F(MessageQueue, AGambleCostsTenGemsAndItsResultMatchesTheLevel) {
    Engine::Random::InitState(11);
    // Level 3 leaves room both ways: a win gives 4, a loss 2, and the popup shows one more, 5 or
    // 3.
    Card(0).SetLevel(3);
    SetWallet(0, 25);
    OpenResearchFor(0);
    Press(Names::kResearchByGambleButton);
    Seconds(0.4);
    Press(kGambleYesButtonName);
    EXPECT_EQ(gems->GetGem(), 15);
    EXPECT_EQ(Queue().BusySlotCount(), 0u) << "a gamble needs no slot";
    Seconds(1.0);
    ASSERT_EQ(Results(), 1);
    UICardUpgradeResultPopupPresenter* result = Result();
    const bool won = result->strResult == "SUCCESS";
    EXPECT_EQ(Card(0).Level(), won ? 4 : 2);
    EXPECT_EQ(result->strLevel, std::to_string(Card(0).Level() + 1));
    EXPECT_EQ(result->View->Level->color(), won ? UICardUpgradeResultPopupView::kSuccessColor : UICardUpgradeResultPopupView::kFailColor);
    EXPECT_EQ(global->GambleComboCount(), won ? 1 : 0);
    Seconds(1.0);
    EXPECT_EQ(result->EffectsMade(), won ? 4 : 3) << "confetti, or a soul at each anchor";
}

// Over many seeded draws at a held combo the share of wins is the gamble rate
// min(10 + 3 combo, 30) %. Each row: 1500 draws (every draw saves the card and the combo, which
// is what takes the time); the tolerance is four standard deviations.
TEST_F(MessageQueue, GambleOddsFollowTheRateFormula) {
    // Combo 0 gives 10, combo 4 gives 10 + 12 = 22, and combo 9 would give 37 but stops at the cap
    // of 30.
    const struct {
        int seed;
        int combo;
        int ratePercent;
    } cases[] = {{1, 0, 10}, {2, 4, 22}, {3, 9, 30}};
    constexpr int kDraws = 1500;
    CardSetting& card = Card(1);
    for (const auto& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + ", combo " + std::to_string(c.combo));
        Engine::Random::InitState(c.seed);
        EXPECT_EQ(NextValueCalculator::GetGambleSuccessRate(c.combo), c.ratePercent);
        int wins = 0;
        for (int i = 0; i < kDraws; ++i) {
            // Held in memory only: the draw itself saves what it changes.
            if (global->GambleComboCount() != c.combo) global->SetGambleComboCount(c.combo);
            // Back to 10 before each draw, because the draw writes the new level into the card: 11
            // after a win, 9 after a loss.
            card.level = 10;
            card.whoCallToUpgrade = CardSetting::CallToUpgrade::Gamble;
            const auto result = CardSetting::GetUpgradeResult(card);
            ASSERT_TRUE(result.has_value());
            ASSERT_EQ(card.Level(), result->IsSuccess ? 11 : 9);
            wins += result->IsSuccess ? 1 : 0;
        }
        const double p = c.ratePercent / 100.0;
        const double expected = kDraws * p;
        // Standard deviation of a count of independent draws. At 10 % that is sqrt(1500 * 0.1 *
        // 0.9) = 11.6, so 150 wins are expected with 46.5 to either side.
        const double tolerance = 4.0 * std::sqrt(kDraws * p * (1.0 - p));
        EXPECT_NEAR(wins, expected, tolerance);
    }
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::Testing
