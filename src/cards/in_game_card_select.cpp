/*
 * Links the slot, chooser and popup presenters to their widgets through events. PopupPresenter's
 * Awake fetches the offer, fills slots and choosers and attaches its listeners; its Start then
 * focuses the first slot and moves the choosers to the current selections, which depends on those
 * listeners. A focused slot reports to PopupPresenter::UpdateView, which records SelectedCard,
 * while a chooser's move is only noted as a pending selection. Stack counts and global selections
 * change in ClickedOk, but the coins for an extra slot are spent at once in ItemPresenter::Add.
 */
#include "cards/in_game_card_select.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/log.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/uikit/popup.h"
#include "progression/stage_wallet.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock::UI::MVP::InGameCardSelect {

namespace {

// An unassigned reference is skipped, so a prefab may leave out widgets it does not need.
void Show(const Engine::Ref<Engine::GameObject>& object, bool value) {
    if (Engine::GameObject* o = object.get()) o->SetActive(value);
}

}  // namespace

// ---------------------------------------------------------------- card slot

void ItemView::SetItemState(ItemState state) {
    Show(ObjSelect, state == ItemState::SelectAble);
    Show(ObjAdd, state == ItemState::Add);
    Show(ObjEmpty, state == ItemState::Empty);
}

void ItemView::UpdateView(std::string_view sprite, Engine::Color color, std::string_view level, std::string_view price,
                          std::string_view percent, float fill) {
    if (Engine::UI::Image* icon = Icon.get()) {
        icon->SetSprite(sprite);
        icon->SetNativeSize();
        icon->SetColor(color);
    }
    if (Engine::UI::Text* t = Level.get()) t->SetText(level);
    if (Engine::UI::Text* t = Price.get()) t->SetText(price);
    if (Engine::UI::Text* t = Percent.get()) t->SetText(percent);
    if (Engine::UI::Image* slider = Slider.get()) slider->SetFillAmount(fill);
}

void ItemView::SetFocus(bool value) { Show(FocusEffect, value); }

void ItemPresenter::Awake() {
    // A view set beforehand wins; otherwise it is looked up on the same object. Without either,
    // the slot keeps its data but receives no clicks.
    if (View.get() == nullptr) View = GetComponent<ItemView>();
    if (ItemView* view = View.get()) {
        view->SelectEvent.AddListener(this, &ItemPresenter::Select);
        view->AddEvent.AddListener(this, &ItemPresenter::Add);
    }
}

float ItemPresenter::Fill(const CardSetting& card) {
    // A card without a stack limit shows an empty bar, and the division by zero is avoided.
    if (card.maxStack <= 0) return 0.0f;
    return static_cast<float>(card.stackCount) / static_cast<float>(card.maxStack);
}

std::string ItemPresenter::PercentText(const CardSetting& card) {
    // Floored so that 100% appears only at a full stack: one of three shows 33% and two of three
    // 66%.
    return std::to_string(static_cast<int>(std::floor(Fill(card) * 100.0f))) + "%";
}

std::string ItemPresenter::PriceText(int price) {
    const bool negative = price < 0;
    // Widened before the sign is flipped, because the smallest int has no positive counterpart in
    // int.
    std::string digits = std::to_string(negative ? -static_cast<long long>(price) : static_cast<long long>(price));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the number of digits still to write is a multiple of three. For
        // 12500 that is at i = 2 with three left, giving "12,500"; the i > 0 test keeps 500 from
        // starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return negative ? "-" + out : out;
}

// AddPrice must be set before this call, since UpdateInfo prints it straight away; CardsUpdate
// keeps that order.
void ItemPresenter::Initialize(CardSetting* card, ItemState state) {
    cardSetting = card;
    itemState = state;
    if (ItemView* view = View.get()) view->SetItemState(state);
    UpdateInfo();
}

void ItemPresenter::UpdateInfo() {
    ItemView* view = View.get();
    if (view == nullptr || cardSetting == nullptr) return;
    // Levels are stored from 0 and shown from 1, so a stored level of 2 reads "LV 3".
    view->UpdateView(cardSetting->sprite, cardSetting->iconColor, "LV " + std::to_string(cardSetting->level + 1),
                     PriceText(AddPrice), PercentText(*cardSetting), Fill(*cardSetting));
}

void ItemPresenter::Focus() {
    // The event has to come first. The popup answers it by unfocusing its slots, this one
    // included, and only afterwards is this slot's highlight turned on; the other way round it
    // would go dark again.
    FocusedEvent.Invoke(cardSetting);
    if (ItemView* view = View.get()) view->SetFocus(true);
}

void ItemPresenter::Unfocus() {
    if (ItemView* view = View.get()) view->SetFocus(false);
}

void ItemPresenter::Add() {
    // The slot does not open itself. Once the coins are taken, the event leads to
    // PopupPresenter::AddCard, which raises the limit and refreshes the slots.
    if (StageWallet::SubtractCoin(AddPrice)) {
        AddSucceededEvent.Invoke();
        return;
    }
    // Opens the shop by firing the click of a button found by name. If the object or its button is
    // missing, nothing happens, and the purchase is not retried after the shop closes.
    if (Engine::GameObject* shop = Engine::GameObject::Find(kCoinsButtonName)) {
        if (auto* button = shop->GetComponent<Engine::UI::Button>()) button->onClick.Invoke();
    }
}

// ---------------------------------------------------------------- chooser

void PlayerItemView::Awake() {
    // The groups are looked up once and kept. A button without one still pulses, but its fading
    // and its interactable flag are skipped.
    if (Engine::GameObject* b = LeftButton.get()) leftGroup_ = b->GetComponent<Engine::UI::CanvasGroup>();
    if (Engine::GameObject* b = RightButton.get()) rightGroup_ = b->GetComponent<Engine::UI::CanvasGroup>();
}

void PlayerItemView::SetActive(bool value) { gameObject()->SetActive(value); }

void PlayerItemView::SetActiveButton(Engine::GameObject* button, Engine::UI::CanvasGroup* group, bool value) {
    if (button == nullptr) return;
    Engine::Transform* t = button->transform();
    // The pulse loops forever and this runs on every chooser move, so the old tween must be
    // stopped first. Otherwise pulses would pile up on one transform, and a disabled arrow would
    // go on moving.
    Engine::Tween::KillTweensOf(t);
    if (value) {
        if (group != nullptr) {
            group->SetAlpha(1.0f);
            group->SetInteractable(true);
        }
        // A stopped pulse can leave the arrow at any size between 1 and kPulseScale; starting
        // again from 1 keeps the new pulse in its full range.
        t->SetLocalScale(Engine::Vector3::one());
        Engine::Tween::Scale(t, kPulseScale, kPulseSeconds).SetEase(Engine::Ease::InOutSine).SetLoops(-1, Engine::LoopType::Yoyo);
    } else {
        t->SetLocalScale(Engine::Vector3::one());
        if (group != nullptr) {
            group->SetAlpha(kInactiveAlpha);
            group->SetInteractable(false);
        }
    }
}

void PlayerItemView::SetActiveLeftButton(bool value) { SetActiveButton(LeftButton.get(), leftGroup_.get(), value); }

void PlayerItemView::SetActiveRightButton(bool value) { SetActiveButton(RightButton.get(), rightGroup_.get(), value); }

void PlayerItemView::UpdateView(std::string_view sprite, Engine::Color color, std::string_view name) {
    if (Engine::UI::Image* icon = Icon.get()) {
        icon->SetSprite(sprite);
        icon->SetNativeSize();
        icon->SetColor(color);
    }
    if (Engine::UI::Text* t = Name.get()) t->SetText(name);
}

void PlayerItemPresenter::Awake() {
    if (View.get() == nullptr) View = GetComponent<PlayerItemView>();
    std::vector<ICardInfoView*> panels;
    gameObject()->GetComponents<ICardInfoView>(panels);
    // The lobby's panels share one face here, so they are told apart by their order on the
    // object: character, gun, ammunition.
    if (!panels.empty()) PlayerInfoView = panels[0];
    // With fewer panels on the object the later pointers stay null, and ChangeCard skips them.
    if (panels.size() > 1) GunInfoView = panels[1];
    if (panels.size() > 2) AmmoInfoView = panels[2];
    if (PlayerItemView* view = View.get()) {
        // Both arrows share one handler, because the event's argument already carries the
        // direction, -1 or +1.
        view->LeftEvent.AddListener(this, &PlayerItemPresenter::Step);
        view->RightEvent.AddListener(this, &PlayerItemPresenter::Step);
    }
}

void PlayerItemPresenter::Start() {
    // Relies on the popup having filled cardSettings in its Awake. With a single card there is
    // nothing to switch to, so both arrows go.
    if (cardSettings.size() == 1) {
        if (PlayerItemView* view = View.get()) {
            Show(view->LeftButton, false);
            Show(view->RightButton, false);
        }
    }
}

void PlayerItemPresenter::SetActive(bool value) {
    if (PlayerItemView* view = View.get()) view->SetActive(value);
}

// Also serves as a refresh: a step of 0, or one stopped at an end of the list, still redraws the
// widgets and raises UpdateCardEvent. The list's entries must not be null, since the card is read
// without a test.
CardSetting* PlayerItemPresenter::ChangeCard(int step) {
    if (cardSettings.empty()) return nullptr;
    const int last = static_cast<int>(cardSettings.size()) - 1;
    // In a list of three, index 2 with step +1 stays at 2, and index 0 with step -1 stays at 0.
    CardIndex = std::min(std::max(CardIndex + step, 0), last);
    CardSetting* card = cardSettings[static_cast<std::size_t>(CardIndex)];
    if (PlayerItemView* view = View.get()) {
        view->SetActiveLeftButton(CardIndex > 0);
        view->SetActiveRightButton(CardIndex != last);
        view->UpdateView(card->sprite, card->iconColor, card->name);
    }
    // This is how the popup learns of the pending selection. Each panel present then gets the same
    // card, whatever kind it is.
    UpdateCardEvent.Invoke(card);
    for (ICardInfoView* panel : {PlayerInfoView, GunInfoView, AmmoInfoView}) {
        if (panel != nullptr) panel->SetCardSetting(card);
    }
    return card;
}

CardSetting* PlayerItemPresenter::ChangeCard(CardSetting::CardType type) {
    int found = -1;
    // The loop does not stop at a match, so a later entry of the same type replaces an earlier
    // one.
    for (std::size_t i = 0; i < cardSettings.size(); ++i) {
        if (cardSettings[i]->type == type) found = static_cast<int>(i);
    }
    if (found < 0) {
        Engine::Debug::Log(" 에러~! 같은 타입 못찾음 !!");
        found = 0;
    }
    // Turns the target into a relative step to reuse the other overload: with CardIndex 1 and a
    // match at 2 the step is 1. An empty list ends there with null.
    return ChangeCard(found - CardIndex);
}

// ---------------------------------------------------------------- popup

void PopupView::UpdateView(std::string_view name, std::string_view stackCount, std::string_view description) {
    if (Engine::UI::Text* t = Name.get()) t->SetText(name);
    if (Engine::UI::Text* t = StackCount.get()) t->SetText(stackCount);
    if (Engine::UI::Text* t = Description.get()) t->SetText(description);
}

// Null when the view or its button is absent, so callers have to test the result.
Engine::UI::Button* PopupPresenter::BasicButton() {
    PopupView* view = View.get();
    return view != nullptr ? view->BasicButton.get() : nullptr;
}

void PopupPresenter::Awake() {
    if (View.get() == nullptr) View = GetComponent<PopupView>();
    // Made anew for every round end: the offer, the bought slots and the switches start over.
    cardSettings = GlobalDataController::GetSixCardExcludingNotMaxStack();
    // Passing true attaches the slot listeners; this has to happen before Start focuses the first
    // slot.
    CardsUpdate(true);
    using G = GlobalDataController;
    const struct {
        Engine::Ref<PlayerItemPresenter>& chooser;
        const std::vector<CardSetting*>& list;
        void (PopupPresenter::*update)(CardSetting*);
    } choosers[] = {
        {characterItemPresenter, G::SelectAbleCharacterCard, &PopupPresenter::UpdateCharacterCard},
        {weaponItemPresenter, G::SelectAbleWeaponCard, &PopupPresenter::UpdateWeaponCard},
        {ammoItemPresenter, G::SelectAbleAmmoCard, &PopupPresenter::UpdateAmmoCard},
    };
    for (const auto& c : choosers) {
        if (PlayerItemPresenter* chooser = c.chooser.get()) {
            // The vector is copied but its pointers are shared, so the chooser handles the same
            // card objects as the global lists.
            chooser->cardSettings = c.list;
            chooser->UpdateCardEvent.AddListener(this, c.update);
        }
    }
    // First on the OK button, so whoever the stage adds later sees the new stacks and selections.
    if (Engine::UI::Button* ok = BasicButton()) {
        ok->onClick.AddListener(this, &PopupPresenter::ClickedOk);
        // A listener of its own, so the popup also closes when ClickedOk returns early because no
        // card is focused.
        ok->onClick.AddListener(this, &PopupPresenter::ClosePopup);
    }
}

void PopupPresenter::Start() {
    // Focusing the first slot sets SelectedCard through the event, so pressing OK without touching
    // a slot takes the first card offered.
    if (!itemPresenters.empty() && !cardSettings.empty()) {
        if (ItemPresenter* first = itemPresenters.front().get()) first->Focus();
    }
    using G = GlobalDataController;
    const struct {
        Engine::Ref<PlayerItemPresenter>& chooser;
        CardSetting* selection;
        ICardInfoView* panel;
    } choosers[] = {
        {characterItemPresenter, G::SelectedCharacterCard, PlayerInfoView},
        {weaponItemPresenter, G::SelectedWeaponCard, GunInfoView},
        {ammoItemPresenter, G::SelectedAmmoCard, AmmoInfoView},
    };
    for (const auto& c : choosers) {
        PlayerItemPresenter* chooser = c.chooser.get();
        if (chooser == nullptr || c.selection == nullptr) continue;
        // Raises UpdateCardEvent, so the pending selection is filled before the player touches an
        // arrow. An OK without a switch therefore writes the current card to both the Previous and
        // the Selected field, provided its type is in the list.
        CardSetting* shown = chooser->ChangeCard(c.selection->type);
        if (c.panel != nullptr) c.panel->SetCardSetting(shown);
    }
}

void PopupPresenter::CardsUpdate(bool isFirst) {
    constexpr std::size_t kMaxSlots = 6;
    // The shortest of offer, slot list and limit decides: four cards and six slots fill four.
    // Slots past the count are not touched here.
    const std::size_t count = std::min({cardSettings.size(), itemPresenters.size(), kMaxSlots});
    for (std::size_t a = 0; a < count; ++a) {
        ItemPresenter* slot = itemPresenters[a].get();
        if (slot == nullptr) continue;
        const int index = static_cast<int>(a);
        // Slots 3, 4 and 5 take prices 0, 1 and 2. If the price list is shorter, the slot keeps
        // the AddPrice it already had.
        if (index >= kDefaultMaxCardCount) {
            const std::size_t price = a - static_cast<std::size_t>(kDefaultMaxCardCount);
            if (price < GlobalDataController::CardAddPrices.size()) slot->AddPrice = GlobalDataController::CardAddPrices[price];
        }
        // With a limit of 3, slots 0 to 2 can be chosen, slot 3 can be bought and the rest are
        // empty. After one purchase slot 3 can be chosen and slot 4 is the one for sale, so slots
        // open strictly in order.
        const ItemState state = index < CurrentMaxCardCount    ? ItemState::SelectAble
                                : index == CurrentMaxCardCount ? ItemState::Add
                                                               : ItemState::Empty;
        slot->Initialize(cardSettings[a], state);
        // AddCard runs this method again for the same slots; attaching again then could make one
        // purchase raise the limit twice.
        if (isFirst) {
            slot->FocusedEvent.AddListener(this, &PopupPresenter::UpdateView);
            slot->AddSucceededEvent.AddListener(this, &PopupPresenter::AddCard);
        }
    }
}

void PopupPresenter::AllUnfocus(CardSetting* /*card*/) {
    // Clears every slot present instead of tracking the last one focused, so the argument is not
    // needed.
    for (const Engine::Ref<ItemPresenter>& slot : itemPresenters) {
        if (ItemPresenter* s = slot.get()) s->Unfocus();
    }
}

// Handles a slot's FocusedEvent. A slot without a card returns early, which keeps the earlier
// SelectedCard and the highlights as they were.
void PopupPresenter::UpdateView(CardSetting* card) {
    if (card == nullptr) return;
    if (PopupView* view = View.get()) {
        view->UpdateView(card->name, std::to_string(card->stackCount) + "/" + std::to_string(card->maxStack),
                         card->AllDescriptionForSelectedCardInfo());
    }
    AllUnfocus(card);
    SelectedCard = card;
}

void PopupPresenter::AddCard() {
    // The limit must go up before the refresh, which derives the slot states from it. The offered
    // cards and the focused card stay the same.
    ++CurrentMaxCardCount;
    CardsUpdate(false);
}

void PopupPresenter::ClickedOk() {
    // No slot has been focused, for example because the offer was empty. Returning here also
    // leaves the pending character, gun and ammunition switches unapplied.
    if (SelectedCard == nullptr) {
        Engine::Debug::Log("선택할 카드가 없음!");
        return;
    }
    SelectedCard->SetStackCount(SelectedCard->stackCount + 1);
    using G = GlobalDataController;
    // The old selection is saved before it is overwritten. A null pending card means that its
    // chooser reported nothing, and both fields then stay as they are.
    if (selectedCharacterCard != nullptr) {
        G::PreviousCharacterCard = G::SelectedCharacterCard;
        G::SelectedCharacterCard = selectedCharacterCard;
    }
    if (selectedWeaponCard != nullptr) {
        G::PreviousWeaponCard = G::SelectedWeaponCard;
        G::SelectedWeaponCard = selectedWeaponCard;
    }
    if (selectedAmmoCard != nullptr) {
        G::PreviousAmmoCard = G::SelectedAmmoCard;
        G::SelectedAmmoCard = selectedAmmoCard;
    }
    // Cleared once applied; otherwise another run would copy the new selections over the Previous
    // ones.
    selectedCharacterCard = nullptr;
    selectedWeaponCard = nullptr;
    selectedAmmoCard = nullptr;
}

void PopupPresenter::ClosePopup() {
    // Looks for the Popup on this same object; without one the call does nothing.
    if (auto* popup = GetComponent<Engine::UI::Popup>()) popup->Close();
}

}  // namespace VeldmarkStudio::Brannock::UI::MVP::InGameCardSelect
