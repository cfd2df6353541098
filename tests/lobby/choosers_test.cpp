/*
 * Drives the gun, ammunition and character choosers and checks the selection, the saved records,
 * the events and the balances that follow. A test builds the choosers on the fixture's canvas,
 * then steps with Change or invokes a button found by name; the chooser moves, sets the static
 * selected card in GlobalDataController and tells its listeners. Listeners are added after Build
 * has run its frame, so the first publication is not in their lists. Results are read both from
 * the live models and from the store, which shows that a change was saved and not just held in
 * memory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lobby/choosers/chooser_builder.h"
#include "lobby/choosers/ui_select_info_popup.h"
#include "lobby/choosers/ui_select_presenter.h"
#include "lobby/choosers/ui_select_view.h"
#include "lobby/popups/ui_notify_yes_or_no_popup.h"
#include "lobby_models_fixture.h"
#include "platform/runtime/transform.h"
#include "platform/store/record_json.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "progression/timeset.h"

namespace VeldmarkStudio::Brannock {
namespace {

using G = GlobalDataController;
using CardKind = CardSetting::CardType;

class ChoosersTest : public Testing::LobbyModelsTest {
protected:
    // The gun pointer is null until Build runs; BuildChoosersOnce uses that to tell whether the
    // choosers exist.
    Choosers choosers;

    // Builds the three choosers; they publish their cards on the next frame.
    void Build() {
        choosers = BuildChoosers(canvas->transform(), cards);
        Frames(1);
    }

    // For loops that set a stored value before the choosers exist: the first pass builds them on
    // that value, and later passes reuse them instead of putting a second set on the same canvas.
    void BuildChoosersOnce() {
        if (choosers.gun == nullptr) Build();
    }
    [[nodiscard]] std::vector<UISelectPresenter*> Presenters() const { return {choosers.gun, choosers.ammo, choosers.character}; }

    // Tries the name directly under the canvas, then under each of its children in turn, stopping
    // at the first hit. Gives null when nothing has that name or when the object found has no
    // Button.
    [[nodiscard]] Engine::UI::Button* ButtonNamed(const char* name) const {
        Engine::Transform* t = canvas->transform()->Find(name);
        if (t == nullptr) {
            for (int i = 0; i < canvas->transform()->childCount() && t == nullptr; ++i) t = canvas->transform()->GetChild(i)->Find(name);
        }
        return t != nullptr ? t->gameObject()->GetComponent<Engine::UI::Button>() : nullptr;
    }
    // Invokes the click event directly, so it does not depend on where the button lies or on a
    // pointer. The ASSERT ends this helper only; the calling test carries on after the failure is
    // recorded.
    void Press(const char* name) {
        Engine::UI::Button* button = ButtonNamed(name);
        ASSERT_NE(button, nullptr) << name;
        button->onClick.Invoke();
    }
    // False covers both a hidden button and one that was not found.
    [[nodiscard]] bool Shown(const char* name) const {
        Engine::UI::Button* button = ButtonNamed(name);
        return button != nullptr && button->gameObject()->activeSelf();
    }
    // Reads the record back from the store instead of asking the live model. The outcome is
    // checked with EXPECT because ASSERT cannot be used in a function that returns a value.
    [[nodiscard]] G::Data SavedGame() const {
        G::Data data;
        EXPECT_EQ(Engine::LoadRecord(G::SaveKey, data), Engine::LoadOutcome::Loaded);
        return data;
    }
    [[nodiscard]] CardSetting::CardData SavedCard(const CardSetting& card) const {
        CardSetting::CardData data;
        EXPECT_EQ(Engine::LoadRecord(card.SaveKey(), data), Engine::LoadOutcome::Loaded);
        return data;
    }
};

// One chooser's side of the shared data. The two functions look up G::Instance when called, which
// matters because the table is set up before a fixture has created the instance. The selected
// field is the address of the static pointer, so reading through it gives the card chosen at that
// moment.
struct KindCase {
    const char* label;
    int start;
    int count;
    void (*store)(int);
    int (*stored)();
    CardSetting** selected;
    const char* left;
    const char* right;
};

// The counts are the test's own expectation of how many cards each kind has; the last valid index
// is start + count - 1, so they must change along with the card pack.
const KindCase kKinds[] = {
    {"gun", G::GunCardStartIndex, 4, [](int i) { G::Instance->SetSelectedGun(i); }, [] { return G::Instance->SelectedGun(); },
     &G::SelectedWeaponCard, kGunLeftButton, kGunRightButton},
    {"ammunition", G::AmmoCardStartIndex, 3, [](int i) { G::Instance->SetSelectedAmmo(i); }, [] { return G::Instance->SelectedAmmo(); },
     &G::SelectedAmmoCard, kAmmoLeftButton, kAmmoRightButton},
    {"character", G::CharacterCardStartIndex, 14, [](int i) { G::Instance->SetSelectedCharacter(i); },
     [] { return G::Instance->SelectedCharacter(); }, &G::SelectedCharacterCard, kCharacterLeftButton, kCharacterRightButton},
};

TEST_F(ChoosersTest, AStoredSelectionOutsideItsKindIsPulledBackIntoIt) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.label);
        // One value below the kind and one past its end. For guns, which start at 9 and number 4,
        // 0 must become 9 and 9 + 4 + 5 = 18 must become 12.
        for (const int stored : {0, k.start + k.count + 5}) {
            k.store(stored);
            BuildChoosersOnce();
            // A step of zero moves nothing but makes a chooser read the stored value again and
            // correct it. This is needed on the second pass, when the choosers already exist.
            for (UISelectPresenter* p : Presenters()) p->Change(0);
            const int expected = stored < k.start ? k.start : k.start + k.count - 1;
            EXPECT_EQ(k.stored(), expected);
            const G::Data saved = SavedGame();
            // The three selections share one record, so all are compared: saving one kind must not
            // leave an old value for another.
            EXPECT_EQ((std::vector<int>{saved.SelectedGun, saved.SelectedAmmo, saved.SelectedCharacter}),
                      (std::vector<int>{game->SelectedGun(), game->SelectedAmmo(), game->SelectedCharacter()}))
                << "saved at once";
            EXPECT_EQ(*k.selected, &Card(expected));
            // A value that was too low ends on the first card, with just the right arrow; one that
            // was too high ends on the last card, with just the left.
            EXPECT_EQ(Shown(k.left), stored > k.start) << "left arrow";
            EXPECT_EQ(Shown(k.right), stored < k.start) << "right arrow";
        }
    }
}

TEST_F(ChoosersTest, ArrowsWalkTheKindAndStopAtItsEnds) {
    Build();
    auto* gun = choosers.gun;
    std::vector<int> positions;
    std::vector<bool> usable;
    gun->ChangeGunEvent.AddListener([&](int p) { positions.push_back(p); });
    gun->UpdateUseAbleEvent.AddListener([&](bool u) { usable.push_back(u); });
    EXPECT_FALSE(Shown(kGunLeftButton));
    EXPECT_TRUE(Shown(kGunRightButton));

    Press(kGunRightButton);
    EXPECT_EQ(game->SelectedGun(), 10);
    EXPECT_EQ(G::SelectedWeaponCard, &Card(10));
    EXPECT_EQ(G::PreviousWeaponCard, &Card(9));
    EXPECT_TRUE(Shown(kGunLeftButton));
    Press(kGunRightButton);
    Press(kGunRightButton);
    EXPECT_EQ(game->SelectedGun(), 12);
    EXPECT_FALSE(Shown(kGunRightButton)) << "the last gun hides the right arrow";
    // The view's handler is still reachable from code (a key): it keeps the last gun.
    choosers.gun->View->RightClick();
    EXPECT_EQ(game->SelectedGun(), 12);
    EXPECT_FALSE(Shown(kGunRightButton));
    EXPECT_EQ(SavedGame().SelectedGun, 12);
    // Three presses give 1, 2 and 3. The handler called at the end stays at 3 yet still publishes,
    // which adds the second 3 here and the fourth entry in the usable list.
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 3}));
    // The shipped pistol is owned, the other guns are for sale.
    EXPECT_EQ(usable, (std::vector<bool>{false, false, false, false}));
    Press(kGunLeftButton);
    EXPECT_EQ(G::SelectedWeaponCard, &Card(11));
    // The previous card is the one shown last, not the lower neighbour: stepping back from 12 to
    // 11 leaves 12 as the previous one.
    EXPECT_EQ(G::PreviousWeaponCard, &Card(12));
}

TEST_F(ChoosersTest, ACardNotOwnedIsReportedUnusableAndTheArrowsGlow) {
    Build();
    auto* character = choosers.character;
    std::vector<bool> usable;
    character->UpdateUseAbleEvent.AddListener([&](bool u) { usable.push_back(u); });
    Engine::UI::Button* left = ButtonNamed(kCharacterLeftButton);
    Engine::UI::Button* right = ButtonNamed(kCharacterRightButton);
    // The glow is the alpha of the image on the arrow's own object: 0 for an owned card, 100/255
    // or about 0.39 for one that is not.
    const auto glow = [](Engine::UI::Button* b) { return b->GetComponent<Engine::UI::Image>()->color().a; };

    character->Change(0);  // the business man, owned
    EXPECT_FLOAT_EQ(glow(right), 0.0f);
    EXPECT_FALSE(Engine::Tween::IsTweening(right->transform()));
    character->Change(1);  // the fire fighter unlocks at a level not reached
    EXPECT_NEAR(glow(right), 100.0f / 255.0f, 1e-6);
    EXPECT_NEAR(glow(left), 100.0f / 255.0f, 1e-6);
    EXPECT_TRUE(Engine::Tween::IsTweening(right->transform()));
    Frames(15);
    EXPECT_GT(right->transform()->localScale().x, 1.05f) << "pulsing";
    // Going back to an owned card has to end the pulse and also restore the scale to 1; stopping
    // the tween alone would leave the arrow at whatever size it had reached.
    character->Change(-1);
    EXPECT_FALSE(Engine::Tween::IsTweening(right->transform()));
    EXPECT_FLOAT_EQ(right->transform()->localScale().x, 1.0f);
    EXPECT_EQ(usable, (std::vector<bool>{true, false, true}));
}

// A single attempt to buy. The gems and coins are added to balances that must start at zero,
// because the checks afterwards compare with these amounts alone.
struct BuyCase {
    const char* label;
    CardKind card;
    int gems;
    int coins;
    bool bought;
    const char* notice;  // nullptr: none
};

class ChooserBuyTest : public ChoosersTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(ChooserBuyTest, BuyingNeedsTheWholePriceInTheRecordsCurrency) {
    const BuyCase& c = GetParam();
    const int index = CardIndex(c.card);
    CardSetting& card = Card(index);
    ASSERT_FALSE(card.UseAble());
    gems->AddGem(c.gems);
    coins->AddCoin(c.coins);
    Build();
    // The highest start index is tested first, since a character's index is also above the start
    // of the ammunition. The casts give the branches one common pointer type, which the
    // conditional operator needs.
    UISelectPresenter* chooser = index >= G::CharacterCardStartIndex ? static_cast<UISelectPresenter*>(choosers.character)
                                 : index >= G::AmmoCardStartIndex   ? static_cast<UISelectPresenter*>(choosers.ammo)
                                                                    : static_cast<UISelectPresenter*>(choosers.gun);
    chooser->Change(index - chooser->Kind().start);
    ASSERT_EQ(chooser->Current(), &card);
    std::vector<bool> usable;
    chooser->UpdateUseAbleEvent.AddListener([&](bool u) { usable.push_back(u); });
    const char* buy = chooser == choosers.gun ? kGunBuyButton : chooser == choosers.ammo ? kAmmoBuyButton : kCharacterBuyButton;
    EXPECT_EQ(Shown(buy), card.CardPurchaseType() != CardSetting::PurchaseType::XP);
    if (auto* b = ButtonNamed(buy)) b->onClick.Invoke();  // pressed from code even when hidden
    Frames(1);
    EXPECT_EQ(card.UseAble(), c.bought);
    EXPECT_EQ(SavedCard(card).UseAble, c.bought) << "ownership is saved at once";
    // Only the card's own currency is charged, and nothing on a refusal. With 3000 coins the
    // shotgun leaves 0; with 2999 all of them stay, and so do the 100000 gems.
    const int gemPrice = c.bought && card.CardPurchaseType() == CardSetting::PurchaseType::Gem ? card.GemPrice() : 0;
    const int coinPrice = c.bought && card.CardPurchaseType() == CardSetting::PurchaseType::Coin ? card.CoinPrice() : 0;
    EXPECT_EQ(gems->GetGem(), c.gems - gemPrice);
    EXPECT_EQ(coins->GetCoin(), c.coins - coinPrice);
    EXPECT_EQ(ShownNotices(), c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
    // A purchase publishes exactly once and a refused one not at all.
    EXPECT_EQ(usable, c.bought ? std::vector<bool>{true} : std::vector<bool>{}) << "the start button hears of the purchase";
    if (c.bought) {
        EXPECT_FALSE(Shown(buy)) << "nothing left to buy";
        chooser->Change(0);
        EXPECT_EQ(usable.back(), true) << "and the card stays usable when shown again";
    }
}

// Each price is tried one short and exactly met. The short rows hold plenty of the other currency,
// to show that it cannot stand in for the right one. The last row could pay either way, yet a card
// unlocked by level is neither sold nor answered with a notice.
const BuyCase kBuyCases[] = {
    {"GemCharacterOneShort", CardKind::Woman, 399, 100000, false, "Not enough gem."},
    {"GemCharacterExactly", CardKind::Woman, 400, 0, true, nullptr},
    {"CoinGunOneShort", CardKind::Shotgun, 100000, 2999, false, "Not enough coin."},
    {"CoinGunExactly", CardKind::Shotgun, 0, 3000, true, nullptr},
    {"GemAmmunition", CardKind::PlasmaAmmo, 300, 0, true, nullptr},
    {"LevelUnlockedCardIsNotSold", CardKind::FireFighter, 100000, 100000, false, nullptr},
};
// The label becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, ChooserBuyTest, ::testing::ValuesIn(kBuyCases),
                         [](const ::testing::TestParamInfo<BuyCase>& param) { return std::string(param.param.label); });

TEST_F(ChoosersTest, ACardIsPaidForOnceHoweverOftenTheBuyIsPressed) {
    // Enough for the 400 gem price many times over, so a second charge would succeed if nothing
    // but the balance stood in its way. The three attempts must leave 4600.
    gems->AddGem(5000);
    Build();
    const int woman = CardIndex(CardKind::Woman);
    choosers.character->Change(woman - G::CharacterCardStartIndex);
    auto* button = ButtonNamed(kCharacterBuyButton);
    button->onClick.Invoke();
    button->onClick.Invoke();
    choosers.character->PurchaseCharacter();  // the confirmation answered after the buy
    EXPECT_EQ(gems->GetGem(), 5000 - Card(woman).GemPrice());
}

TEST_F(ChoosersTest, TheConfirmationsYesReachesTheChooserOfItsKind) {
    coins->AddCoin(20000);
    Build();
    choosers.gun->Change(3);  // the sniper rifle, for coins
    // Both choosers wait on an unowned card sold for coins, so a Yes passed to the wrong kind
    // would show up as the wrong card owned.
    choosers.ammo->Change(1);  // laser cells, for coins
    const int sniper = CardIndex(CardKind::SniperRifle);
    const int laser = CardIndex(CardKind::LaserAmmo);
    auto* popup = Make("Confirm")->AddComponent<UINotifyYesOrNoPopupPresenter>();
    popup->type = UINotifyYesOrNoPopupPresenter::Type::PurchaseGun;
    popup->ClickYes();
    EXPECT_TRUE(Card(sniper).UseAble());
    EXPECT_FALSE(Card(laser).UseAble());
    popup->ClickYes();
    EXPECT_EQ(coins->GetCoin(), 20000 - Card(sniper).CoinPrice()) << "a second Yes takes nothing";
    popup->type = UINotifyYesOrNoPopupPresenter::Type::PurchaseAmmo;
    popup->ClickYes();
    EXPECT_TRUE(Card(laser).UseAble());
    EXPECT_EQ(coins->GetCoin(), 20000 - Card(sniper).CoinPrice() - Card(laser).CoinPrice());
}

TEST_F(ChoosersTest, TheLevelReportRepublishesEveryChooser) {
    Build();
    int published = 0;
    for (UISelectPresenter* p : Presenters()) p->UpdateUseAbleEvent.AddListener([&](bool) { ++published; });
    for (UISelectPresenter* p : Presenters()) p->DoSynchronization(3);
    // Three choosers publishing once each; the level 3 passed above has no part in this number.
    EXPECT_EQ(published, 3);
}

TEST_F(ChoosersTest, ALevelReportReachesTheChoosersOnce) {
    // The listener list is static and outlives a test. Clearing it first makes the size check
    // count this build alone; clearing it at the end keeps later tests from calling into choosers
    // that are gone.
    ExpPresenter::LobbyLevelListeners.clear();
    Build();
    RegisterChoosersForLevelReports();  // a second lobby build
    // Building has already registered the choosers, so registering again must add nothing. The
    // single listener serves all three, hence three publications from one report.
    ASSERT_EQ(ExpPresenter::LobbyLevelListeners.size(), 1u);
    int published = 0;
    for (UISelectPresenter* p : Presenters()) p->UpdateUseAbleEvent.AddListener([&](bool) { ++published; });
    for (const auto& listener : ExpPresenter::LobbyLevelListeners) listener(4);
    EXPECT_EQ(published, 3);
    ExpPresenter::LobbyLevelListeners.clear();
}

// Needs no world or fixture: the cards are plain objects with just the type and the value filled
// in.
TEST(GunAttack, TheShotgunShowsItsPellets) {
    CardSetting pistol;
    pistol.type = CardKind::Pistol;
    pistol.value = 10;
    CardSetting shotgun;
    shotgun.type = CardKind::Shotgun;
    shotgun.value = 6;
    EXPECT_EQ(GunAttackText(pistol), "10");
    EXPECT_EQ(GunAttackText(shotgun), "6x6");
}

TEST_F(ChoosersTest, TheInformationPopupShowsTheTilesCardAndItsPlayRecord) {
    Build();
    choosers.gun->Change(1);  // the shotgun
    auto& weapons = game->AchievementRecordListForWeapon();
    ASSERT_EQ(weapons.size(), 4u);
    // Weapon records follow the order of the guns, so entry 1 belongs to the shotgun chosen by
    // Change(1). The fraction in the time is there to show that seconds are cut and not rounded:
    // 3725.6 is shown as 3725, or 1 h 2 min 5 s.
    weapons[1].PlayTime = 3725.6;
    weapons[1].MonsterKill = 42;
    Press(kGunInfoButton);
    Frames(2);
    auto* popup = Engine::FindObjectOfType<UIGunInfoPopupView>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Name->text(), "Shotgun");
    EXPECT_EQ(popup->Attack->text(), "6x6");
    EXPECT_EQ(popup->Critical->text(), "10%");
    EXPECT_EQ(popup->PlayTime->text(), Timeset::SecondsToTimeToString(3725));
    EXPECT_EQ(popup->HuntedMonster->text(), "42");
    EXPECT_EQ(popup->Description->text(), Card(CardIndex(CardKind::Shotgun)).AllDescription());

    choosers.character->Change(2);
    Press(kCharacterInfoButton);
    Frames(2);
    auto* character = Engine::FindObjectOfType<UIPlayerInfoPopupView>();
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->Name->text(), ShownCardName(Card(G::CharacterCardStartIndex + 2)));
    // This character's play record was left alone, so the popup must show a zero and not the
    // shotgun's 42.
    EXPECT_EQ(character->HuntedMonster->text(), "0");
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
