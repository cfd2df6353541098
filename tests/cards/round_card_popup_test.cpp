// The card choice between rounds, driven through its own buttons as the player (or the bot)
// presses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cards/card_setting.h"
#include "cards/in_game_card_select.h"
#include "cards/round_card_popup_builder.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/runtime/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "economy/currency/coin_presenter.h"
#include "state/global_data_controller.h"
#include "support/store_fixture.h"
#include "support/world_fixture.h"

namespace {

namespace B = VeldmarkStudio::Brannock;
namespace Select = B::UI::MVP::InGameCardSelect;
using B::CardSetting;
using CT = CardSetting::CardType;
using G = B::GlobalDataController;
using Select::ItemState;

// Opens the between-rounds card popup on hand-made cards and plays it through its buttons,
// checking the offer, the slots for sale, the gear choosers and what OK writes back. A test fills
// the global lists with Pool() and Gear(), and only then calls Open(), since the popup makes its
// offer from those lists as it opens. Choices stay pending in the popup until OK, which raises the
// focused card's stack and moves the selected gear to the previous gear. The lists are static and
// point at cards the fixture owns, so they are cleared before and after each test.
class RoundCardPopupTest : public Brannock::Testing::WorldTest {
protected:
    // Owns the cards the global lists point at. Growing the vector moves the unique_ptrs but not
    // the cards, so pointers handed out earlier stay valid.
    std::vector<std::unique_ptr<CardSetting>> cards;
    Engine::UI::Canvas* canvas = nullptr;

    void SetUp() override {
        world.MakeCurrent();
        // The offer is drawn at random; a fixed seed makes a failure repeat.
        Engine::Random::InitState(3);
        ClearStatics();
        canvas = Engine::UI::CreateCanvas();
    }
    void TearDown() override { ClearStatics(); }

    // Also called between the cases of a single test. It only empties the lists: the cards
    // themselves stay in `cards` until the fixture goes.
    static void ClearStatics() {
        G::SelectAbleAllCard.clear();
        G::SelectAbleCharacterCard.clear();
        G::SelectAbleWeaponCard.clear();
        G::SelectAbleAmmoCard.clear();
        G::SelectedCharacterCard = G::SelectedWeaponCard = G::SelectedAmmoCard = nullptr;
        G::PreviousCharacterCard = G::PreviousWeaponCard = G::PreviousAmmoCard = nullptr;
    }

    // The fixture keeps the card and the caller gets a borrowed pointer. The card is not in any
    // stage list until the caller puts it there.
    CardSetting* Card(CT type, int maxStack = 3, int stack = 0) {
        auto card = std::make_unique<CardSetting>();
        card->type = type;
        card->name = CardSetting::TypeName(type);
        card->title = card->name;
        card->sprite = "Card_" + card->name;
        card->maxStack = maxStack;
        card->stackCount = stack;
        cards.push_back(std::move(card));
        return cards.back().get();
    }

    // `n` upgrade cards in the stage's pool.
    void Pool(int n, int maxStack = 3, int stack = 0) {
        // Types come from the first nine enum values and repeat after that, or when Pool() is
        // called twice. Cards must therefore be told apart by pointer, not by type.
        for (int i = 0; i < n; ++i) G::SelectAbleAllCard.push_back(Card(static_cast<CT>(i % 9), maxStack, stack));
    }

    // Gun, ammunition and character lists with the first of each selected.
    void Gear() {
        // Guns and ammunition get more than one entry so there is something to switch to; the
        // single character card covers a chooser with nowhere to go.
        for (CT t : {CT::Pistol, CT::Shotgun, CT::SniperRifle}) G::SelectAbleWeaponCard.push_back(Card(t, 1));
        for (CT t : {CT::BulletAmmo, CT::LaserAmmo}) G::SelectAbleAmmoCard.push_back(Card(t, 1));
        G::SelectAbleCharacterCard.push_back(Card(CT::BusinessMan, 1));
        G::SelectedWeaponCard = G::SelectAbleWeaponCard[0];
        G::SelectedAmmoCard = G::SelectAbleAmmoCard[0];
        G::SelectedCharacterCard = G::SelectAbleCharacterCard[0];
    }

    Select::PopupPresenter* Open() {
        // Registered on every call, so the template knows the cards made so far; a test may open
        // more than one popup.
        B::RegisterRoundCardPopup(world, cards);
        Engine::GameObject* root = world.Instantiate(B::kRoundCardPopupTemplate, canvas->transform());
        // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT.
        // The null is passed on below for the caller to check.
        EXPECT_NE(root, nullptr);
        Frames(1);  // its first frame: the first slot takes the focus, the choosers their places
        return root != nullptr ? root->GetComponent<Select::PopupPresenter>() : nullptr;
    }

    // Find does not return hidden objects, so pressing a button that is not on screen fails here.
    // The handlers run directly, without going through pointer input.
    static void Press(const char* name) {
        Engine::GameObject* o = Engine::GameObject::Find(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<Engine::UI::Button>()->onClick.Invoke();
    }

    static std::vector<ItemState> States(const Select::PopupPresenter& p) {
        std::vector<ItemState> out;
        for (const auto& slot : p.itemPresenters) out.push_back(slot->itemState);
        return out;
    }
};

TEST_F(RoundCardPopupTest, OffersSixDifferentCardsBelowTheirLimit) {
    struct Case {
        int eligible;
        int maxed;
        std::size_t offered;
    };
    // With 9 below the limit and 2 at it, six of the nine are offered; with 4 and 3 only the four
    // are, and the full ones do not fill the gap; with none left the offer is empty.
    for (const Case c : {Case{9, 2, 6}, Case{7, 0, 6}, Case{6, 3, 6}, Case{4, 3, 4}, Case{0, 2, 0}}) {
        SCOPED_TRACE(std::to_string(c.eligible) + " eligible, " + std::to_string(c.maxed) + " at their limit");
        ClearStatics();
        Pool(c.eligible);
        // Stack 2 of 2, so these cards are already full.
        Pool(c.maxed, 2, 2);
        Select::PopupPresenter* popup = Open();
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->cardSettings.size(), c.offered);
        std::vector<CardSetting*> sorted = popup->cardSettings;
        std::sort(sorted.begin(), sorted.end());
        // Sorting by address brings equal pointers together, so one pass over neighbours finds a
        // repeated card. Two different cards of the same type are allowed.
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a card offered twice";
        for (const CardSetting* card : popup->cardSettings) EXPECT_LT(card->stackCount, card->maxStack);
        for (std::size_t i = 0; i < c.offered; ++i) EXPECT_EQ(popup->itemPresenters[i]->cardSetting, popup->cardSettings[i]);
        // The old popup is removed and given a frame to go before the next case opens another in
        // the same world.
        Engine::Object::Destroy(popup->gameObject());
        Frames(1);
    }
}

TEST_F(RoundCardPopupTest, ExtraSlotsCarryTheirPricesAndOpenOneAtATime) {
    Pool(6);
    Select::PopupPresenter* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Three slots are open from the start, the next one is for sale and the rest stay locked until
    // it is bought.
    EXPECT_EQ(States(*popup), (std::vector<ItemState>{ItemState::SelectAble, ItemState::SelectAble, ItemState::SelectAble,
                                                      ItemState::Add, ItemState::Empty, ItemState::Empty}));
    const int prices[] = {100, 500, 2000};
    const char* texts[] = {"100", "500", "2,000"};
    for (int i = 0; i < 3; ++i) {
        const Select::ItemPresenter& slot = *popup->itemPresenters[3 + i];
        // Prices are laid out for the locked slots too, not just for the one on sale.
        EXPECT_EQ(slot.AddPrice, prices[i]);
        EXPECT_EQ(slot.View->Price->text(), texts[i]);
    }
    // Only the slot for sale shows its buy face; the one after it stays locked.
    EXPECT_TRUE(popup->itemPresenters[3]->View->ObjAdd->activeSelf());
    EXPECT_FALSE(popup->itemPresenters[3]->View->ObjSelect->activeSelf());
    EXPECT_TRUE(popup->itemPresenters[4]->View->ObjEmpty->activeSelf());

    // Raises the event of a completed purchase directly, so the slot logic is tested without a
    // wallet.
    popup->itemPresenters[3]->AddSucceededEvent.Invoke();
    EXPECT_EQ(popup->CurrentMaxCardCount, 4);
    EXPECT_EQ(States(*popup), (std::vector<ItemState>{ItemState::SelectAble, ItemState::SelectAble, ItemState::SelectAble,
                                                      ItemState::SelectAble, ItemState::Add, ItemState::Empty}));
    EXPECT_TRUE(popup->itemPresenters[3]->View->ObjSelect->activeSelf());
    // A second layout adds no second listener: one purchase opens one slot.
    popup->itemPresenters[4]->AddSucceededEvent.Invoke();
    // Buying the fourth slot laid the slots out again. Had that added another listener, this one
    // event would be counted twice and the count would go from 4 to 6.
    EXPECT_EQ(popup->CurrentMaxCardCount, 5);
}

TEST_F(RoundCardPopupTest, WithFourCardsTheFourthIsForSaleAndNothingAfterIt) {
    Pool(4);
    Select::PopupPresenter* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Four cards still means three open slots: the fourth card is visible but has to be bought.
    EXPECT_EQ(popup->itemPresenters[3]->itemState, ItemState::Add);
    EXPECT_EQ(popup->itemPresenters[3]->AddPrice, 100);
    popup->itemPresenters[3]->AddSucceededEvent.Invoke();
    EXPECT_EQ(popup->itemPresenters[3]->itemState, ItemState::SelectAble);
    // Slots without a card keep their content look and no price.
    EXPECT_EQ(popup->itemPresenters[4]->cardSetting, nullptr);
    // Slot 4 costs 500 when it has a card, as with six cards; with none its price is left at 0.
    EXPECT_EQ(popup->itemPresenters[4]->AddPrice, 0);
}

TEST_F(RoundCardPopupTest, ThreeExtraSlotsCost100Then500Then2000) {
    Brannock::Testing::StoreAndClock env;
    // The saved wallet has to be in the store before the presenter is added, and the frame after
    // that gives it time to load.
    env.store.SetString("Coin", R"({"Coin":2600,"PurchasedItem":[0,0,0,0,0,0,0]})");
    auto* coins = Make("Wallet")->AddComponent<B::CoinPresenter>();
    Frames(1);
    // Exactly the sum of the three prices, 100 + 500 + 2000, so the last purchase must succeed
    // with nothing to spare.
    ASSERT_EQ(coins->GetCoin(), 2600);
    Pool(6);
    Select::PopupPresenter* popup = Open();
    ASSERT_NE(popup, nullptr);
    const int after[] = {2500, 2000, 0};
    for (int i = 0; i < 3; ++i) {
        // The order matters: a slot's buy button can be found only once the slot before it is
        // open. The coins go 2600 to 2500, then 2000, then 0.
        Press(B::kCardSlotAddButtonNames[static_cast<std::size_t>(3 + i)]);
        EXPECT_EQ(coins->GetCoin(), after[i]) << "slot " << 4 + i;
        EXPECT_EQ(popup->itemPresenters[static_cast<std::size_t>(3 + i)]->itemState, ItemState::SelectAble);
    }
    EXPECT_EQ(popup->CurrentMaxCardCount, 6);
    // Every slot is choosable now: the sixth card can be taken.
    Press(B::kCardSlotSelectButtonNames[5]);
    Press(B::kRoundCardOkButtonName);
    EXPECT_EQ(popup->cardSettings[5]->stackCount, 1);
}

TEST_F(RoundCardPopupTest, BuyingWithoutEnoughCoinsOpensTheCoinShopAndChangesNothing) {
    Pool(6);
    Select::PopupPresenter* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Nothing but its name links this button to the popup, so the name must match the one the
    // buying code looks for.
    Engine::UI::Button* shop = Engine::UI::CreateButton(canvas->transform(), "Coins Button", {}, "SHOP");
    int opened = 0;
    shop->onClick.AddListener([&opened] { ++opened; });
    // No wallet is set up in this test, so the purchase cannot be paid for and goes to the shop
    // instead.
    Press(B::kCardSlotAddButtonNames[3]);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(popup->CurrentMaxCardCount, 3);
    EXPECT_EQ(popup->itemPresenters[3]->itemState, ItemState::Add);
}

TEST_F(RoundCardPopupTest, StackShowsAsAFillAndAFlooredPercent) {
    struct Case {
        int stack;
        int maxStack;
        float fill;
        const char* percent;
    };
    // The percent is cut down: 2 of 3 is 66.67 and reads "66%". The last case has a limit of zero
    // and must give an empty fill instead of dividing by it.
    for (const Case c : {Case{1, 3, 1.0f / 3.0f, "33%"}, Case{2, 3, 2.0f / 3.0f, "66%"}, Case{0, 2, 0.0f, "0%"},
                         Case{1, 2, 0.5f, "50%"}, Case{4, 5, 0.8f, "80%"}, Case{0, 0, 0.0f, "0%"}}) {
        CardSetting card;
        card.stackCount = c.stack;
        card.maxStack = c.maxStack;
        // Both functions need only a card, so the arithmetic is checked without opening a popup.
        EXPECT_FLOAT_EQ(Select::ItemPresenter::Fill(card), c.fill) << c.stack << "/" << c.maxStack;
        EXPECT_EQ(Select::ItemPresenter::PercentText(card), c.percent) << c.stack << "/" << c.maxStack;
    }
    // And on the slot itself.
    Pool(1, 3, 1);
    Select::PopupPresenter* popup = Open();
    ASSERT_NE(popup, nullptr);
    const Select::ItemView& view = *popup->itemPresenters[0]->View;
    EXPECT_EQ(view.Percent->text(), "33%");
    EXPECT_FLOAT_EQ(view.Slider->fillAmount(), 1.0f / 3.0f);
}

TEST_F(RoundCardPopupTest, PricesReadWithTwoDigitsAtLeastAndThousandsSeparated) {
    struct Case {
        int price;
        const char* text;
    };
    // Short numbers are padded with a zero, so 5 reads "05" and 0 reads "00". The minus sign
    // stands before the grouped digits, as in "-1,500".
    for (const Case c : {Case{100, "100"}, Case{2000, "2,000"}, Case{5, "05"}, Case{0, "00"}, Case{1234567, "1,234,567"},
                         Case{-1500, "-1,500"}}) {
        EXPECT_EQ(Select::ItemPresenter::PriceText(c.price), c.text) << c.price;
    }
}

TEST_F(RoundCardPopupTest, OkRightAwayTakesTheFirstOfferedCard) {
    Pool(5);
    Gear();
    Select::PopupPresenter* popup = Open();
    ASSERT_NE(popup, nullptr);
    CardSetting* first = popup->cardSettings[0];
    // The first frame, run inside Open(), puts the focus on slot 0, so OK has a card to take
    // without any press on a slot.
    ASSERT_EQ(popup->SelectedCard, first);
    CardSetting* const gun = G::SelectedWeaponCard;
    Press(B::kRoundCardOkButtonName);
    // Taking a card raises its stack by one, here from 0 to 1, and leaves the other offered cards
    // alone.
    EXPECT_EQ(first->stackCount, 1);
    for (std::size_t i = 1; i < popup->cardSettings.size(); ++i) EXPECT_EQ(popup->cardSettings[i]->stackCount, 0);
    // The choosers announced their starting entries: nothing switched, previous equals current.
    EXPECT_EQ(G::SelectedWeaponCard, gun);
    EXPECT_EQ(G::PreviousWeaponCard, gun);
    EXPECT_EQ(G::PreviousCharacterCard, G::SelectedCharacterCard);
    // OK has used up the pending choice, so it cannot be applied a second time.
    EXPECT_EQ(popup->selectedWeaponCard, nullptr) << "the pending switches are cleared";
}

TEST_F(RoundCardPopupTest, FocusingASlotShowsItsCardAndMovesTheHighlight) {
    Pool(5);
    Select::PopupPresenter* popup = Open();
    ASSERT_NE(popup, nullptr);
    CardSetting* third = popup->cardSettings[2];
    // Changed while the popup is open: the details must be read from the card at the moment of the
    // press, giving "1/3" and not the 0 it opened with.
    third->stackCount = 1;
    Press(B::kCardSlotSelectButtonNames[2]);
    EXPECT_EQ(popup->SelectedCard, third);
    EXPECT_EQ(popup->View->Name->text(), third->name);
    EXPECT_EQ(popup->View->StackCount->text(), "1/3");
    for (std::size_t i = 0; i < popup->itemPresenters.size(); ++i) {
        // Slot 0 had the highlight after opening, so it must lose it; only the pressed slot may
        // show it.
        EXPECT_EQ(popup->itemPresenters[i]->View->FocusEffect->activeSelf(), i == 2) << "slot " << i;
    }
    Press(B::kRoundCardOkButtonName);
    // From the 1 set above to 2.
    EXPECT_EQ(third->stackCount, 2);
}

TEST_F(RoundCardPopupTest, OkWithoutAFocusedCardChangesNothing) {
    Gear();  // nothing left to offer
    Select::PopupPresenter* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->cardSettings.empty());
    // Leaves a gun switch pending, so the test can see that OK does not apply it.
    popup->weaponItemPresenter->ChangeCard(1);
    CardSetting* const gun = G::SelectedWeaponCard;
    // Has to exist before the press, as it must be listening when the message is written.
    Engine::LogCapture log;
    Press(B::kRoundCardOkButtonName);
    EXPECT_TRUE(log.Contains("선택할 카드가 없음!"));
    EXPECT_EQ(G::SelectedWeaponCard, gun) << "a switch needs a card taken";
    // Still null from the clearing in SetUp. A successful OK fills this in even when the gun stays
    // the same, so null shows that OK stopped before touching the gear.
    EXPECT_EQ(G::PreviousWeaponCard, nullptr);
}

TEST_F(RoundCardPopupTest, SwitchingTheGunMakesTheFormerOneThePrevious) {
    Pool(3);
    Gear();
    Select::PopupPresenter* popup = Open();
    ASSERT_NE(popup, nullptr);
    CardSetting* const pistol = G::SelectedWeaponCard;
    // Moves the chooser from entry 0 to 1 and shows the new gun, while the global selection keeps
    // the pistol until OK.
    Press(B::kWeaponRightButtonName);
    EXPECT_EQ(popup->weaponItemPresenter->CardIndex, 1);
    EXPECT_EQ(popup->weaponItemPresenter->View->Name->text(), "Shotgun");
    EXPECT_EQ(G::SelectedWeaponCard, pistol) << "a switch waits for OK";
    Press(B::kRoundCardOkButtonName);
    EXPECT_EQ(G::SelectedWeaponCard, G::SelectAbleWeaponCard[1]);
    EXPECT_EQ(G::PreviousWeaponCard, pistol);
    EXPECT_EQ(G::SelectedAmmoCard, G::SelectAbleAmmoCard[0]);
    // The ammunition was not switched, so after OK its previous and current entries are the same
    // card.
    EXPECT_EQ(G::PreviousAmmoCard, G::SelectAbleAmmoCard[0]);
}

TEST_F(RoundCardPopupTest, ChooserArrowsStopAtTheEndsAndDimThere) {
    Pool(3);
    Gear();
    Select::PopupPresenter* popup = Open();
    ASSERT_NE(popup, nullptr);
    Select::PlayerItemPresenter& weapons = *popup->weaponItemPresenter;
    // Find must return the arrow for this to work, so a dimmed arrow has to stay active; only its
    // alpha changes.
    const auto alpha = [](const char* name) {
        return Engine::GameObject::Find(name)->GetComponent<Engine::UI::CanvasGroup>()->alpha();
    };
    struct Step {
        const char* button;
        int index;
        float leftAlpha;
        float rightAlpha;
    };
    const float dim = Select::PlayerItemView::kInactiveAlpha;
    // The steps share one popup, and each starts where the last one ended. With three guns the
    // index goes 0, 1, 2, stays at 2 for the extra press and returns to 1; an arrow is dim exactly
    // when there is no entry on its side.
    for (const Step s : {Step{B::kWeaponLeftButtonName, 0, dim, 1.0f}, Step{B::kWeaponRightButtonName, 1, 1.0f, 1.0f},
                         Step{B::kWeaponRightButtonName, 2, 1.0f, dim}, Step{B::kWeaponRightButtonName, 2, 1.0f, dim},
                         Step{B::kWeaponLeftButtonName, 1, 1.0f, 1.0f}}) {
        // A dimmed arrow does not take presses; pressing it from code still stays inside the list.
        Press(s.button);
        EXPECT_EQ(weapons.CardIndex, s.index) << s.button;
        EXPECT_FLOAT_EQ(alpha(B::kWeaponLeftButtonName), s.leftAlpha) << s.button;
        EXPECT_FLOAT_EQ(alpha(B::kWeaponRightButtonName), s.rightAlpha) << s.button;
    }
    // The single character card: both its arrows are hidden.
    EXPECT_EQ(Engine::GameObject::Find(B::kCharacterLeftButtonName), nullptr);
    // Find skips inactive objects, so null here means hidden, unlike the dimmed arrows above,
    // which can still be found.
    EXPECT_EQ(Engine::GameObject::Find(B::kCharacterRightButtonName), nullptr);
}

TEST_F(RoundCardPopupTest, AChooserWithoutTheSelectionStartsOnItsFirstEntry) {
    Pool(3);
    Gear();
    G::SelectedAmmoCard = Card(CT::PlasmaAmmo, 1);  // not among the stage's ammunition
    // Started before Open(), because the message is written while the popup sets up its choosers.
    Engine::LogCapture log;
    Select::PopupPresenter* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(log.Contains(" 에러~! 같은 타입 못찾음 !!"));
    EXPECT_EQ(popup->ammoItemPresenter->CardIndex, 0);
    // The pending choice follows the fallback entry, so what OK would apply matches what the
    // chooser shows and not the card missing from the list.
    EXPECT_EQ(popup->selectedAmmoCard, G::SelectAbleAmmoCard[0]);
}

}  // namespace
