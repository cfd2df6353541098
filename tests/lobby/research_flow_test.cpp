// Card research from the lobby's buttons: the three ways to pay, research slots, cancelling, and
// the prices and times the screens show.
#include <gtest/gtest.h>

#include "cards/research/research_hooks.h"
#include "cards/research/research_rules.h"
#include "cards/research/ui_card_slot_info_on_all_upgrade_popup.h"
#include "cards/research/ui_card_upgrade_slot_popup.h"
#include "platform/log/log.h"
#include "progression/gamble_popup_builder.h"
#include "research_world.h"

namespace VeldmarkStudio::Brannock::Testing {
namespace {

namespace Names = ResearchUi;
using State = UICardSlotInfoPresenter::State;
using Type = UINotifyPopupModel::Type;

// Compared as a whole, line break included, so it has to follow the model's SlotIsFull text letter
// for letter.
const std::string kSlotsFull = "The research slot is full.\nAdd slots or wait for the research to finish.";

class ResearchFlow : public ResearchWorld {
protected:
    // An ASSERT cannot stand in a function that returns a value, so a missing popup is reported
    // with EXPECT. The reference is good while that popup exists; fetch it again after the popup
    // has closed.
    UICardResearchInfoPopupView& ResearchView() {
        auto* research = Open<UICardResearchInfoPopupPresenter>();
        EXPECT_NE(research, nullptr) << "no research popup";
        return *research->View;
    }
    // Looked up at each call, because the collection popup that holds the panel closes and opens
    // again within a test.
    UICardSlotInfoPresenter* Panel() { return Engine::FindObjectOfType<UICardSlotInfoPresenter>(); }
};

TEST_F(ResearchFlow, TheResearchPopupShowsPricesAndTimesFromTheFormulas) {
    // For level n the rows follow 100 + 10 n^3 coins, 50 + 20 n^2 gems and 30 + 60 n^3 seconds.
    // Level 5 gives 100 + 1250 = 1,350 coins, 50 + 500 = 550 gems and 30 + 7500 = 7530 s, or
    // 02:05:30. The screen counts levels from 1, so level 5 is shown as 6 with 7 predicted, and
    // times past 24 hours get a day part.
    const struct {
        int level;
        const char* shownLevel;
        const char* predicted;
        const char* coins;
        const char* gems;
        const char* time;
    } cases[] = {
        {0, "1", "2", "100", "50", "00:00:30"},
        {1, "2", "3", "110", "70", "00:01:30"},
        {5, "6", "7", "1,350", "550", "02:05:30"},
        {10, "11", "12", "10,100", "2,050", "16:40:30"},
        {24, "25", "26", "138,340", "11,570", "9d 14:24:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Card(0).SetLevel(c.level);
        OpenResearchFor(0);
        ASSERT_EQ(OpenCount(Names::kCollectionPopupTemplate), 0) << "the collection closes behind the research popup";
        UICardResearchInfoPopupView& view = ResearchView();
        EXPECT_EQ(TextOf(view.Level), c.shownLevel);
        for (const auto& predicted : view.UpgradeComplateLevels) EXPECT_EQ(TextOf(predicted), c.predicted);
        EXPECT_EQ(TextOf(view.GambleSuccessLevel), c.predicted);
        EXPECT_EQ(TextOf(view.UpgradeRequierCoin), c.coins);
        EXPECT_EQ(TextOf(view.UpgradeRequierGem), c.gems);
        EXPECT_EQ(TextOf(view.UpgradeRemainTime), c.time);
        // The gamble's price and rate are the same in each row: they do not depend on the level,
        // and with no combo the rate is its base of 10 %.
        EXPECT_EQ(TextOf(view.GambleRequierGem), "10");
        EXPECT_EQ(TextOf(view.GambleSuccessRate), "10%");
        EXPECT_TRUE(view.BtnUpgradeByCoin->activeSelf());
        EXPECT_FALSE(view.BtnCancel->activeSelf());
        Press(Names::kResearchCloseButton);
        Seconds(0.5);
    }
}

TEST_F(ResearchFlow, ACoinResearchTakesItsPriceAndRunsTheTimerOfItsLevel) {
    SetWallet(1000, 0);
    Card(0).SetLevel(1);
    OpenResearchFor(0);
    Press(Names::kResearchByCoinButton);
    Seconds(0.4);
    auto* confirm = Open<UINotifyCoinUpgradePresenter>();
    ASSERT_NE(confirm, nullptr) << "the coin confirmation comes first";
    // One above the card's shown level: stored 1 is shown as 2 and aims at 3.
    EXPECT_EQ(TextOf(confirm->View->TargetLevel), "3");
    EXPECT_EQ(TextOf(confirm->View->RequireCoin), "110");
    EXPECT_EQ(TextOf(confirm->View->RequireTime), "00:01:30");
    EXPECT_EQ(coins->GetCoin(), 1000) << "nothing is taken before yes";
    Press(kNotifyCoinUpgradeYesButton);
    Frames(1);
    EXPECT_EQ(coins->GetCoin(), 1000 - 110);
    // Yes pays and starts in one step: the card is marked as running, remembers coins as its way
    // and its 90 s, and enters the queue that will find its end.
    EXPECT_TRUE(Card(0).IsUpgrading());
    EXPECT_EQ(Card(0).WhoCallToUpgrade(), CardSetting::CallToUpgrade::Coin);
    EXPECT_EQ(Card(0).UpgradeTimeset().totalSeconds, 90);
    EXPECT_EQ(Queue().UpgradingCardList, std::vector<CardSetting*>{&Card(0)});

    // The popup turns to the running research: cancel instead of coins, gem and gamble dimmed.
    UICardResearchInfoPopupView& view = ResearchView();
    EXPECT_FALSE(view.BtnUpgradeByCoin->activeSelf());
    EXPECT_TRUE(view.BtnCancel->activeSelf());
    for (Engine::GameObject* dimmed : {view.BtnUpgradeByGem.get(), view.BtnUpgradeByGamble.get()}) {
        auto* image = dimmed->GetComponent<Engine::UI::Image>();
        EXPECT_FLOAT_EQ(image->color().a, 0.4f);
        EXPECT_FALSE(image->raycastTarget());
    }
    // 30 of the 90 s pass on the device clock; the frames after it give the label time to refresh.
    AdvanceClock(30.0);
    Seconds(0.4);
    EXPECT_EQ(TextOf(view.UpgradeRemainTime), "00:01:00");  // the countdown follows the device clock
    EXPECT_EQ(Card(0).Level(), 1) << "no level before the timer ends";
}

TEST_F(ResearchFlow, TheResearchPopupClosesItselfOnceTheCardReachesItsMaximum) {
    // Level 24 is the last step before the maximum of 25 and costs 50 + 20 * 24^2 = 11570 gems.
    SetWallet(0, 20000);
    Card(0).SetLevel(24);
    OpenResearchFor(0);
    PayByGem();
    EXPECT_EQ(gems->GetGem(), 20000 - 11570);
    Seconds(1.0);
    EXPECT_EQ(Card(0).Level(), 25);
    Press(Names::kResultOkButton);
    Seconds(1.0);
    EXPECT_EQ(OpenCount(Names::kResearchPopupTemplate), 0);
    // Opened again at the maximum, it does not stay.
    OpenCollectionAndSelect(0);
    EXPECT_EQ(Panel()->CurrentState(), State::Max);
    // Made straight from the template, because the panel of a card at its maximum offers no
    // research button.
    auto* research = Engine::World::Current().Instantiate(Names::kResearchPopupTemplate, canvas->transform());
    auto* shown = research->GetComponent<UICardResearchInfoPopupPresenter>();
    research->GetComponent<Engine::UI::Popup>()->Open();
    shown->SetCardSetting(&Card(0));
    shown->UpdateCardInfo();
    // UpdateCardInfo() closes the popup itself, with no frame in between.
    EXPECT_FALSE(research->GetComponent<Engine::UI::Popup>()->isOpen());
}

TEST_F(ResearchFlow, RefusalsTakeNothingAndSayWhy) {
    // Each paying balance is one short of the price at level 0: 99 of 100 coins, 49 of 50 gems, 9
    // of 10 gems. The other currency is plentiful, so checking the wrong balance would let the
    // payment through.
    const struct {
        const char* button;
        const char* confirm;  // the confirmation's Yes, when the way has one here
        int coinBalance;
        int gemBalance;
        const char* notice;
    } cases[] = {
        {Names::kResearchByCoinButton, kNotifyCoinUpgradeYesButton, 99, 1000, "Not enough coin."},
        {Names::kResearchByGemButton, kNotifyGemUpgradeYesButton, 1000, 49, "Not enough gem."},
        {Names::kResearchByGambleButton, kGambleYesButtonName, 1000, 9, "Not enough gem."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        SetWallet(c.coinBalance, c.gemBalance);
        OpenResearchFor(0);
        Press(c.button);
        if (c.confirm != nullptr) {
            Seconds(0.4);
            Press(c.confirm);
        }
        // Long enough for a result to open if one were wrongly due, short enough for the
        // two-second notice to be still up.
        Seconds(1.0);
        EXPECT_EQ(Notices(), std::vector<std::string>{c.notice});
        EXPECT_EQ(coins->GetCoin(), c.coinBalance);
        EXPECT_EQ(gems->GetGem(), c.gemBalance);
        EXPECT_FALSE(Card(0).IsUpgrading());
        EXPECT_EQ(Card(0).Level(), 0);
        EXPECT_EQ(OpenCount(Names::kResultPopupTemplate), 0);
        Press(Names::kResearchCloseButton);
        Seconds(2.5);  // the notice closes itself
    }
}

TEST_F(ResearchFlow, WithEverySlotBusyTheResearchButtonShowsTheNoticeAndNoPopup) {
    SetWallet(1000, 1000);
    OpenResearchFor(0);
    PayByCoin();
    Press(Names::kResearchCloseButton);
    Seconds(0.5);
    OpenCollectionAndSelect(1);
    Press(Names::kPanelResearchButton);
    Seconds(0.5);
    EXPECT_EQ(Notices(), std::vector<std::string>{kSlotsFull});
    EXPECT_EQ(OpenCount(Names::kResearchPopupTemplate), 0);
    EXPECT_EQ(OpenCount(Names::kCollectionPopupTemplate), 1) << "the collection stays";
    // The confirmation says the same when it is reached another way (a second lobby screen).
    Seconds(2.5);
    // The rule is asked directly and refuses before it takes coins: 900 is 1000 less the 100 of
    // the first research.
    EXPECT_EQ(ResearchRules::ByCoin(&Card(1)), ResearchOutcome::SlotIsFull);
    EXPECT_EQ(coins->GetCoin(), 900);
}

TEST_F(ResearchFlow, AGemResearchNeedsNoSlotAndFinishesAtOnce) {
    // A coin research on a single slot would already make the research button refuse; two slots
    // keep the way to the second card's popup open.
    global->SetUseUpgradeAbleSlotCount(2);
    SetWallet(1000, 1000);
    OpenResearchFor(0);
    PayByCoin();  // one of two slots busy
    Press(Names::kResearchCloseButton);
    Seconds(0.5);
    Card(1).SetLevel(2);
    OpenResearchFor(1);
    PayByGem();
    // Level 2 costs 50 + 20 * 4 = 130 gems.
    EXPECT_EQ(gems->GetGem(), 1000 - 130);
    // The device clock is not advanced, so the result cannot come from a timer running out.
    Seconds(0.7);
    ASSERT_EQ(OpenCount(Names::kResultPopupTemplate), 1) << "the result shows without waiting for a timer";
    auto* result = Open<UICardUpgradeResultPopupPresenter>();
    EXPECT_EQ(result->strResult, "SUCCESS");
    EXPECT_EQ(result->strLevel, "4");
    EXPECT_EQ(Card(1).Level(), 3);
    EXPECT_EQ(Queue().BusySlotCount(), 1u) << "the second slot stays free";
    EXPECT_FALSE(ResearchRules::SlotsFull());
}

TEST_F(ResearchFlow, CancellingFreesTheSlotKeepsTheCoinsSpentAndNeverGivesAResult) {
    SetWallet(1000, 0);
    OpenCollectionAndSelect(0);
    Press(Names::kPanelResearchButton);
    Seconds(0.5);
    PayByCoin();
    Press(Names::kResearchCloseButton);
    Seconds(0.5);
    OpenCollectionAndSelect(0);
    ASSERT_EQ(Panel()->CurrentState(), State::SelectAndUpgrading);
    Press(Names::kPanelCancelButton);
    Seconds(0.5);
    auto* confirm = Open<UINotifyYesOrNoPopupPresenter>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(TextOf(confirm->View->Description), "Cancel the upgrade.");
    Press(Names::kCancelYesButton);
    Frames(1);
    EXPECT_TRUE(Queue().UpgradingCardList.empty());
    EXPECT_FALSE(Card(0).IsUpgrading());
    EXPECT_EQ(Card(0).Level(), 0);
    // 1000 - 100: the price is not given back.
    EXPECT_EQ(coins->GetCoin(), 900);
    EXPECT_EQ(Panel()->CurrentState(), State::Select);
    // An hour is far past the 30 s of level 0, so a card still tracked by the queue would show its
    // result now.
    AdvanceClock(3600.0);
    Seconds(2.0);
    EXPECT_EQ(OpenCount(Names::kResultPopupTemplate), 0);
    EXPECT_EQ(Card(0).Level(), 0);
}

TEST_F(ResearchFlow, CancellingACardTheQueueDoesNotHoldIsLoggedAndStillResetsIt) {
    Engine::LogCapture log;
    Card(3).SetWhoCallToUpgrade(CardSetting::CallToUpgrade::Coin);
    // Marked as running without being put into the queue, so the cancel finds nothing to remove.
    Card(3).SetIsUpgrading(true);
    presenter->CancelCardUpgrade(&Card(3));
    // The message says that removing the card on cancel failed; the card is reset all the same,
    // and marked as shown so that no result is pending.
    EXPECT_TRUE(log.Contains("취소에 의해 카드 제거 실패"));
    EXPECT_FALSE(Card(3).IsUpgrading());
    EXPECT_TRUE(Card(3).ShownUpgradeComplate());
}

TEST_F(ResearchFlow, TheSelectedCardPanelShowsWhatTheCardsStateAllows) {
    Card(3).SetLevel(25);
    // Card 2 is a locked one in this world and card 3 was raised to 25 above. At most one of the
    // three buttons fits a state, and a locked card gets none.
    const struct {
        int cell;
        State state;
        bool research, cancel, max;
    } cases[] = {
        {0, State::Select, true, false, false},
        {2, State::Lock, false, false, false},
        {3, State::Max, false, false, true},
    };
    OpenCollectionAndSelect(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        Press(Names::CardItemName(c.cell));
        EXPECT_EQ(Panel()->CurrentState(), c.state);
        EXPECT_EQ(Shown("Card Slot"), true);
        EXPECT_EQ(Shown("Empty Slot"), false);
        EXPECT_EQ(Shown(Names::kPanelResearchButton), c.research);
        EXPECT_EQ(Shown(Names::kPanelCancelButton), c.cancel);
        EXPECT_EQ(Shown(Names::kPanelMaxButton), c.max);
    }
    // One selected cell at a time; the lock shows on the locked card only.
    int selected = 0;
    // Counted after three presses, so a cell that kept its mark when the next was pressed would
    // make this more than 1.
    for (auto* item : Engine::FindObjectsOfType<UICardItemView>()) selected += item->IsSelected() ? 1 : 0;
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(Engine::GameObject::Find(Names::CardItemName(2))->transform()->Find("Lock")->gameObject()->activeSelf());
    EXPECT_FALSE(Engine::GameObject::Find(Names::CardItemName(0))->transform()->Find("Lock")->gameObject()->activeSelf());
}

TEST_F(ResearchFlow, ResearchSlotsCostTheirPricesUpToThree) {
    SetWallet(20000, 0);
    OpenCollectionAndSelect(0);
    // 20000 - 2000 = 18000 for the second slot, 18000 - 10000 = 8000 for the third. With three
    // slots the button answers with the notice and opens no confirmation, so that row has no
    // price.
    const struct {
        const char* price;
        int coinsAfter;
        int slotsAfter;
        const char* notice;  // nullptr: bought
    } steps[] = {
        {"2,000", 18000, 2, nullptr},
        {"10,000", 8000, 3, nullptr},
        {"", 8000, 3, "The research slot is maximum."},
    };
    for (const auto& step : steps) {
        Press(Names::kBuySlotButton);
        Seconds(0.5);
        if (step.notice == nullptr) {
            auto* confirm = Open<UINotifyUpgradeSlotAddPresenter>();
            ASSERT_NE(confirm, nullptr);
            EXPECT_EQ(TextOf(confirm->View->RequireCoin), step.price);
            Press(Names::kSlotAddYesButton);
            Seconds(0.5);
        } else {
            EXPECT_EQ(Notices(), std::vector<std::string>{step.notice});
            EXPECT_EQ(OpenCount(Names::kSlotAddPopupTemplate), 0);
        }
        EXPECT_EQ(coins->GetCoin(), step.coinsAfter);
        EXPECT_EQ(global->UseUpgradeAbleSlotCount(), step.slotsAfter);
    }
    // Gives the counter time to refresh; it reads busy slots over usable ones, none of 3 here.
    Seconds(1.1);
    auto* count = Engine::GameObject::Find("Research Slots")->GetComponent<UICardUpgradeSlotPopupView>();
    EXPECT_EQ(TextOf(count->text), "0 / 3");
}

TEST_F(ResearchFlow, ASlotTheCoinsDoNotCoverIsRefused) {
    // One coin short of the 2,000. The confirmation still opens, and the refusal comes with the
    // yes.
    SetWallet(1999, 0);
    OpenCollectionAndSelect(0);
    Press(Names::kBuySlotButton);
    Seconds(0.5);
    Press(Names::kSlotAddYesButton);
    Seconds(0.5);
    EXPECT_EQ(Notices(), std::vector<std::string>{"Not enough coin."});
    EXPECT_EQ(coins->GetCoin(), 1999);
    EXPECT_EQ(global->UseUpgradeAbleSlotCount(), 1);
}

TEST_F(ResearchFlow, ASlotListLineShowsItsResearchOrWhatTheSlotIs) {
    using Slot = UICardSlotInfoViewOnAllUpgradePopup::SlotState;
    Engine::GameObject* line = Engine::GameObject::Create("Slot Line");
    auto* view = line->AddComponent<UICardSlotInfoViewOnAllUpgradePopup>();
    // The position decides the meaning: 0 empty, 1 locked, 2 for sale, 3 researching, as the rows
    // below expect.
    for (int i = 0; i < 4; ++i) view->Slots.push_back(Engine::GameObject::Create("Slot " + std::to_string(i), line->transform()));
    view->Name = Engine::UI::CreateText(line->transform(), "Name", {}, "");
    view->RemainTime = Engine::UI::CreateText(line->transform(), "RemainTime", {}, "");
    auto* slot = line->AddComponent<UICardSlotInfoPresenterOnAllUpgradePopup>();
    slot->View = view;
    Card(0).SetUpgradeTimeset(Timeset(30));
    Card(0).SetIsUpgrading(true);
    // The same card is passed for each state, but the line keeps it for Upgrading alone. That row
    // stays last, because the countdown after the loop needs the line to hold the card.
    const struct {
        Slot state;
        int shown;
        bool holdsCard;
    } cases[] = {{Slot::Empty, 0, false}, {Slot::Lock, 1, false}, {Slot::PurchaseAble, 2, false}, {Slot::Upgrading, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        slot->UpdateInfo(&Card(0), c.state, 2000);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(view->Slots[static_cast<std::size_t>(i)]->activeSelf(), i == c.shown);
        EXPECT_EQ(slot->cardSetting, c.holdsCard ? &Card(0) : nullptr);
    }
    // 30 - 10 = 20 s left; the line refreshes itself from the card without another UpdateInfo().
    AdvanceClock(10.0);
    Seconds(0.4);
    EXPECT_EQ(TextOf(view->Name), "AttackSpeed");
    EXPECT_EQ(TextOf(view->RemainTime), "00:00:20");
}

// Stands in for a confirmation wired later (the gamble's): takes that way only.
class GambleConfirmationOnly final : public IResearchConfirmations {
public:
    std::vector<CardSetting*> asked;
    // True means that the confirmation has taken the request over, so the button does not pay. The
    // ways not overridden keep the interface's default, which leaves them to the usual
    // confirmations.
    bool ConfirmGamble(CardSetting& card) override {
        asked.push_back(&card);
        return true;
    }
};

TEST_F(ResearchFlow, AWiredConfirmationTakesItsWayAndLeavesTheOthers) {
    GambleConfirmationOnly gamble;
    // Replaces the confirmation that the research lobby installed, so it has to be set after the
    // world is built.
    ResearchHooks::Confirmations = &gamble;
    SetWallet(1000, 1000);
    OpenResearchFor(1);
    Press(Names::kResearchByGambleButton);
    Frames(1);
    EXPECT_EQ(gamble.asked, std::vector<CardSetting*>{&Card(1)});
    EXPECT_EQ(gems->GetGem(), 1000) << "the confirmation pays, not the button";
    Press(Names::kResearchByCoinButton);
    Seconds(0.4);
    EXPECT_NE(Open<UINotifyCoinUpgradePresenter>(), nullptr) << "coins still go through the shop's confirmation";
    // The hook is global and points to a local of this test; clear it before that local goes.
    ResearchHooks::Confirmations = nullptr;
}

TEST(ResearchSlotPrice, WritesAtLeastTwoDigitsWithThousandsGrouped) {
    const struct {
        int price;
        const char* text;
    } cases[] = {{0, "00"}, {5, "05"}, {10, "10"}, {999, "999"}, {2000, "2,000"}, {1234567, "1,234,567"}};
    for (const auto& c : cases) EXPECT_EQ(SlotPriceText(c.price), c.text) << c.price;
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::Testing

namespace VeldmarkStudio::Brannock::Testing {
namespace {

// In the lobby the gamble asks first: its button opens the confirmation with the card, nothing
// is taken until TRY, and CANCEL leaves the gems and the card alone.
TEST_F(ResearchFlow, TheGambleAsksBeforeItTakesItsGems) {
    ASSERT_NE(ResearchHooks::Confirmations, nullptr) << "the research lobby installs the gamble's confirmation";
    SetWallet(0, 25);
    OpenResearchFor(0);
    Press(Names::kResearchByGambleButton);
    Seconds(0.4);
    EXPECT_EQ(gems->GetGem(), 25);
    ASSERT_EQ(OpenCount(kGamblePopupTemplate), 1);
    // Refusing leaves the research popup open underneath, so its gamble button can be pressed
    // again without reopening it.
    Press(kGambleNoButtonName);
    Seconds(0.6);
    EXPECT_EQ(gems->GetGem(), 25);
    EXPECT_EQ(OpenCount(kGamblePopupTemplate), 0);

    Press(Names::kResearchByGambleButton);
    Seconds(0.4);
    Press(kGambleYesButtonName);
    Seconds(0.6);
    // 25 - 10 = 15: one price for two openings of the confirmation.
    EXPECT_EQ(gems->GetGem(), 15);
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::Testing
