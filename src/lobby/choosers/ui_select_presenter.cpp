/*
 * Runs the choosers' selection and purchases. A presenter keeps no card of its own: SelectionKind
 * describes its stretch of the shared card list and reads and writes the saved index, from which
 * the current card is worked out each time. Change() is the centre, used for the first display,
 * for steps and for republishing after a level report. A purchase checks the card and the balance,
 * takes the price and marks the card owned, then tells the listeners whose display depends on
 * ownership.
 */
#include "lobby/choosers/ui_select_presenter.h"

#include <algorithm>
#include <string>

#include "cards/card_setting.h"
#include "cards/ui_card_presenter.h"
#include "economy/currency/coin_presenter.h"
#include "economy/currency/gem_presenter.h"
#include "lobby/choosers/ui_select_view.h"
#include "lobby/popups/global_popup_manager.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/store/store.h"
#include "platform/uikit/popup_opener.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

namespace {

using Game = GlobalDataController;

// One kind's place in the card list and its saved selection. Without a game state (a tool scene)
// the chooser starts at its first card and keeps nothing.
template <int Start, int (Game::*Get)() const, void (Game::*Set)(int)>
SelectionKind KindOf(int count, CardSetting** selected, CardSetting** previous, std::string_view name) {
    // The getter and setter are template arguments, so the lambdas need no captures and look up
    // the game state at each call. A game state created after the presenter is therefore still
    // used.
    return {Start, count, selected, previous,
            [] { return Game::Instance != nullptr ? (Game::Instance->*Get)() : Start; },
            [](int index) {
                if (Game::Instance != nullptr) (Game::Instance->*Set)(index);
            },
            name};
}

// The selected and previous cards are static members of the game data, so the selection is shared
// and outlasts this presenter.
SelectionKind GunKind() {
    return KindOf<Game::GunCardStartIndex, &Game::SelectedGun, &Game::SetSelectedGun>(
        Game::GunTypeCount, &Game::SelectedWeaponCard, &Game::PreviousWeaponCard, "gun");
}

SelectionKind AmmoKind() {
    return KindOf<Game::AmmoCardStartIndex, &Game::SelectedAmmo, &Game::SetSelectedAmmo>(
        Game::AmmoTypeCount, &Game::SelectedAmmoCard, &Game::PreviousAmmoCard, "ammunition");
}

SelectionKind CharacterKind() {
    return KindOf<Game::CharacterCardStartIndex, &Game::SelectedCharacter, &Game::SetSelectedCharacter>(
        Game::ModelTypeCount, &Game::SelectedCharacterCard, &Game::PreviousCharacterCard, "character");
}

}  // namespace

UIGunSelectPresenter::UIGunSelectPresenter() : UISelectPresenter(GunKind()) {}
UIAmmoSelectPresenter::UIAmmoSelectPresenter() : UISelectPresenter(AmmoKind()) {}
UIPlayerSelectPresenter::UIPlayerSelectPresenter() : UISelectPresenter(CharacterKind()) {}

void UISelectPresenter::Awake() {
    // Only fills gaps: a model or presenter set by whoever built the chooser is kept.
    if (Model == nullptr) Model = Engine::FindObjectOfType<UICardModel>();
    if (UISelectView* view = View.get(); view != nullptr && view->Presenter == nullptr) view->Presenter = this;
}

// A step of 0 publishes the saved card without moving. Listeners have to be connected before this
// runs.
void UISelectPresenter::Start() { Change(0); }

// Keeps an index inside the kind's stretch. With start 10 and count 4, 9 becomes 10 and 14 becomes
// 13. The count must be at least 1, since std::clamp needs its lower bound not above the upper.
int UISelectPresenter::Clamp(int index) const { return std::clamp(index, kind.start, kind.start + kind.count - 1); }

CardSetting* UISelectPresenter::CardAt(int index) const {
    // A clamped index can still miss, because the model's list may be shorter than the kind
    // expects.
    if (Model == nullptr || index < 0 || static_cast<std::size_t>(index) >= Model->cardSettings.size()) return nullptr;
    return Model->cardSettings[static_cast<std::size_t>(index)];
}

// Reads the saved index anew, so a purchase concerns the selection as stored at that moment.
CardSetting* UISelectPresenter::Current() const { return CardAt(Clamp(kind.storedIndex())); }

int UISelectPresenter::Position() const { return Clamp(kind.storedIndex()) - kind.start; }

// Moves the selection by value and publishes the result. A step beyond either end is clamped and
// publishes the end card again.
void UISelectPresenter::Change(int value) {
    const int index = Clamp(kind.storedIndex() + value);
    const int position = index - kind.start;
    CardSetting* card = CardAt(index);
    // Leaves before any event or store, so a gap in the card list does not alter the saved
    // selection.
    if (card == nullptr) {
        Engine::Debug::LogError("The " + std::string(kind.name) + " chooser has no card at index " + std::to_string(index));
        return;
    }
    // The events run before the new index is stored. A listener should use the card or position it
    // is given, as Current() still answers with the old one unless the step was 0.
    ChangeEvent().Invoke(position);
    UpdateInfoEvent.Invoke(card);
    UpdateUseAbleEvent.Invoke(card->UseAble());
    UISelectView* view = View.get();
    if (view != nullptr) view->UpdateButton(card->UseAble());
    PurchaseActivationEvent().Invoke(card);

    *kind.previous = *kind.selected;
    *kind.selected = card;
    kind.storeIndex(index);

    if (view == nullptr) return;
    // Positions count from 0: with 4 cards the left arrow goes at position 0 and the right one at
    // 3.
    view->SetActiveLeftBtn(position != 0);
    view->SetActiveRightBtn(position != kind.count - 1);
}

// The level itself is not needed, because Change() asks the card again whether it is usable.
void UISelectPresenter::DoSynchronization(int /*currentLevel*/) { Change(0); }

void UISelectPresenter::OpenNotify(UINotifyPopupModel::Type type) {
    // The chooser's own opener comes first, the global manager is the fallback, and with neither
    // nothing opens.
    if (Engine::UI::PopupOpener* opener = NotifyPopupOpener.get()) {
        // Has to be set before OpenPopup(), which is not given the type.
        UINotifyPopupPresenter::NextType = type;
        (void)opener->OpenPopup();
        return;
    }
    if (GlobalPopupManager::Instance != nullptr) GlobalPopupManager::Instance->OpenNotifyPopup(type);
}

namespace {

// Whether the balance covers the card's price; opens nothing. Cards unlocked by level are not for sale.
[[nodiscard]] bool Covers(const CardSetting& card, UINotifyPopupModel::Type& shortType) {
    // A balance equal to the price is enough, while a negative price or a missing presenter counts
    // as not covered. shortType names the currency even on success, so it means something only
    // when the result is false.
    switch (card.CardPurchaseType()) {
        case CardSetting::PurchaseType::Gem: {
            const auto* gems = Engine::FindObjectOfType<GemPresenter>();
            shortType = UINotifyPopupModel::Type::NotEnoughGem;
            return gems != nullptr && card.GemPrice() >= 0 && gems->GetGem() >= card.GemPrice();
        }
        case CardSetting::PurchaseType::Coin: {
            const auto* coins = Engine::FindObjectOfType<CoinPresenter>();
            shortType = UINotifyPopupModel::Type::NotEnoughCoin;
            return coins != nullptr && card.CoinPrice() >= 0 && coins->GetCoin() >= card.CoinPrice();
        }
        // Both callers test ForSale() first, so they do not get here with such a card.
        case CardSetting::PurchaseType::XP: break;
    }
    return false;
}

[[nodiscard]] bool ForSale(const CardSetting& card) {
    return !card.UseAble() && (card.CardPurchaseType() == CardSetting::PurchaseType::Gem ||
                               card.CardPurchaseType() == CardSetting::PurchaseType::Coin);
}

}  // namespace

// Handles the buy press. Purchase() fetches and tests the card again by itself and does not rely
// on the checks made here.
void UISelectPresenter::ClickPurchaseButton() {
    CardSetting* card = Current();
    if (card == nullptr || !ForSale(*card)) return;
    UINotifyPopupModel::Type shortType = UINotifyPopupModel::Type::NotEnoughCoin;
    if (!Covers(*card, shortType)) {
        OpenNotify(shortType);
        return;
    }
    Purchase();
}

void UISelectPresenter::Purchase() {
    CardSetting* card = Current();
    // A second press (or a confirmation answered twice) must not take the price again, and a
    // price the balance no longer covers must not hand the card over for less.
    if (card == nullptr || !ForSale(*card)) return;
    // Only a starting value: a card that is for sale costs gems or coins, and Covers() sets the
    // type in both cases.
    UINotifyPopupModel::Type shortType = UINotifyPopupModel::Type::NotEnoughCoin;
    if (!Covers(*card, shortType)) {
        OpenNotify(shortType);
        return;
    }
    Engine::Debug::Log("==========> 구매실행");
    {
        // The price and the ownership in one commit: a game killed between two saves would keep
        // the payment and lose the item.
        Engine::ScopedStoreBatch paidAndOwned;
        // Covers() has just found the presenter of this currency, so it is used without a null
        // check. It also refused negative prices, so the amount added can't raise the balance.
        if (card->CardPurchaseType() == CardSetting::PurchaseType::Gem) {
            Engine::FindObjectOfType<GemPresenter>()->AddGem(-card->GemPrice());
        } else {
            Engine::FindObjectOfType<CoinPresenter>()->AddCoin(-card->CoinPrice());
        }
        // Must stay inside the block, as the batch ends at its closing brace, before the listeners
        // are told.
        card->SetUseAble(true);
    }
    // The selection has not moved, so only the events that depend on ownership are sent.
    UpdateUseAbleEvent.Invoke(true);
    if (UISelectView* view = View.get()) view->UpdateButton(true);
    PurchaseActivationEvent().Invoke(card);
}

// The chooser is looked up when the purchase is confirmed, not held, and with none in the scene
// the confirmation has no effect.
void UISelectionPurchases::PurchaseCharacter() {
    if (auto* chooser = Engine::FindObjectOfType<UIPlayerSelectPresenter>()) chooser->PurchaseCharacter();
}

void UISelectionPurchases::PurchaseAmmo() {
    if (auto* chooser = Engine::FindObjectOfType<UIAmmoSelectPresenter>()) chooser->PurchaseAmmo();
}

void UISelectionPurchases::PurchaseGun() {
    if (auto* chooser = Engine::FindObjectOfType<UIGunSelectPresenter>()) chooser->PurchaseGun();
}

}  // namespace VeldmarkStudio::Brannock
