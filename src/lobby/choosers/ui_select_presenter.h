#pragma once
// The lobby's three choosers of guns, ammunition and characters. Each browses one stretch of the
// card list with two arrows; whatever it shows is at once the selection kept in the game record,
// and whether it is owned is published for the start button. A card not owned can be bought
// for gems or coins, as its record says.
//
// The three are built alike: UISelectPresenter holds the shared rules and each chooser gives
// them its own names (events and operations) and its stretch of the list.
#include <string_view>
#include <vector>

#include "lobby/popups/ui_notify_popup.h"
#include "lobby/popups/ui_notify_yes_or_no_popup.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace Engine::UI {
class Button;
class PopupOpener;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock {

class CardSetting;
class UICardModel;
class UISelectView;

// Where one chooser's cards sit in the card list and where its selection is kept.
struct SelectionKind {
    int start = 0;  // first card index of the stretch
    int count = 0;  // number of cards in it
    CardSetting** selected = nullptr;  // the game state's current card of this kind
    CardSetting** previous = nullptr;  // the one shown before it
    int (*storedIndex)() = nullptr;         // the saved selection (a card index, not a position)
    void (*storeIndex)(int index) = nullptr;
    std::string_view name;  // "gun", "ammunition", "character": for log lines
};

class UISelectPresenter : public Engine::Component {
public:
    using UpdateData = Engine::Event<CardSetting*>;
    using UpdateUseAble = Engine::Event<bool>;

    UICardModel* Model = nullptr;  // found in the scene when not set
    Engine::Ref<UISelectView> View;
    Engine::Ref<Engine::UI::PopupOpener> NotifyPopupOpener;       // unset: the game-wide notice manager
    Engine::Ref<Engine::UI::PopupOpener> NotifyYesOrNoPopupOpener;  // the confirmation, when the scene asks first
    std::vector<Engine::Ref<Engine::UI::Button>> Btns;
    UpdateData UpdateInfoEvent;
    UpdateUseAble UpdateUseAbleEvent;

    // Moves the selection by `value` (-1, 0 or +1) within the kind and publishes it.
    void Change(int value);
    // The level changed or the lobby loaded: publish the current card again.
    void DoSynchronization(int currentLevel);

    // The card at the stored selection (nullptr without a card list that covers it).
    [[nodiscard]] CardSetting* Current() const;
    // The stored selection's position within the kind (0 .. count - 1), after clamping.
    [[nodiscard]] int Position() const;
    [[nodiscard]] const SelectionKind& Kind() const { return kind; }

protected:
    explicit UISelectPresenter(const SelectionKind& selectionKind) : kind(selectionKind) {}

    // The chooser's own events, under their own names.
    virtual Engine::Event<int>& ChangeEvent() = 0;
    virtual UpdateData& PurchaseActivationEvent() = 0;

    // Checks the balance and buys the card at the stored selection, or opens the notice that
    // says what is short. A card already owned is not sold again.
    void ClickPurchaseButton();
    // Takes the price and marks the card owned, without checking the balance (the caller did).
    void Purchase();

    void Awake() override;
    void Start() override;

private:
    void OpenNotify(UINotifyPopupModel::Type type);
    [[nodiscard]] CardSetting* CardAt(int index) const;
    [[nodiscard]] int Clamp(int index) const;

    SelectionKind kind;
};

class UIGunSelectPresenter final : public UISelectPresenter {
public:
    using UpdateGun = Engine::Event<int>;
    UpdateGun ChangeGunEvent;  // the position within the guns
    UpdateData GunPurchaseActivationEvent;

    UIGunSelectPresenter();
    void ClickGunPurchaseButton() { ClickPurchaseButton(); }
    void PurchaseGun() { Purchase(); }

protected:
    Engine::Event<int>& ChangeEvent() override { return ChangeGunEvent; }
    UpdateData& PurchaseActivationEvent() override { return GunPurchaseActivationEvent; }
};

class UIAmmoSelectPresenter final : public UISelectPresenter {
public:
    using UpdateAmmo = Engine::Event<int>;
    UpdateAmmo ChangeAmmoEvent;
    UpdateData AmmoPurchaseActivationEvent;

    UIAmmoSelectPresenter();
    void ClickAmmoPurchaseButton() { ClickPurchaseButton(); }
    void PurchaseAmmo() { Purchase(); }

protected:
    Engine::Event<int>& ChangeEvent() override { return ChangeAmmoEvent; }
    UpdateData& PurchaseActivationEvent() override { return AmmoPurchaseActivationEvent; }
};

class UIPlayerSelectPresenter final : public UISelectPresenter {
public:
    using UpdateCharacter = Engine::Event<int>;
    UpdateCharacter ChangeCharacterEvent;
    UpdateData CharacterPurchaseActivationEvent;

    UIPlayerSelectPresenter();
    void ClickCharacterPurchaseButton() { ClickPurchaseButton(); }
    void PurchaseCharacter() { Purchase(); }

protected:
    Engine::Event<int>& ChangeEvent() override { return ChangeCharacterEvent; }
    UpdateData& PurchaseActivationEvent() override { return CharacterPurchaseActivationEvent; }
};

// The character chooser's model holds nothing: the cards are the lobby's card list.
class UIPlayerSelectModel final : public Engine::Component {};

// The confirmation popup's Yes reaches the choosers of the loaded lobby through this.
class UISelectionPurchases final : public Engine::Component, public ISelectionPurchases {
public:
    void PurchaseCharacter() override;
    void PurchaseAmmo() override;
    void PurchaseGun() override;
};

}  // namespace VeldmarkStudio::Brannock
