#pragma once
// The card choice between rounds: up to six of the stage's card copies, the first three choosable
// and the others opened with coins, three arrow choosers that switch character, gun and
// ammunition, and the OK button that takes the focused card and the switches.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card_setting.h"
#include "platform/math/color.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "state/stage_parts.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock::UI::MVP::InGameCardSelect {

// The lobby's character, gun and ammunition information panels, as far as this popup uses them.
class ICardInfoView {
public:
    virtual ~ICardInfoView() = default;
    virtual void SetCardSetting(CardSetting* card) = 0;
};

enum class ItemState : int { SelectAble = 0, Add = 1, Empty = 2 };

// One card slot's widgets.
class ItemView final : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> ObjSelect;
    Engine::Ref<Engine::GameObject> FocusEffect;
    Engine::Ref<Engine::GameObject> ObjAdd;
    Engine::Ref<Engine::GameObject> ObjEmpty;
    Engine::Ref<Engine::UI::Image> Icon;
    Engine::Ref<Engine::UI::Image> Slider;  // a fill image
    Engine::Ref<Engine::UI::Text> Percent;
    Engine::Ref<Engine::UI::Text> Price;
    Engine::Ref<Engine::UI::Text> Level;
    Engine::Event<> SelectEvent;
    Engine::Event<> AddEvent;

    // Shows only the state's object.
    void SetItemState(ItemState state);
    void UpdateView(std::string_view sprite, Engine::Color color, std::string_view level, std::string_view price,
                    std::string_view percent, float fill);
    void SetFocus(bool value);
    void Select() { SelectEvent.Invoke(); }
    void Add() { AddEvent.Invoke(); }
};

// One card slot.
class ItemPresenter final : public Engine::Component {
public:
    using ItemState = InGameCardSelect::ItemState;
    // The object whose button opens the coin shop when an extra slot cannot be paid.
    static constexpr std::string_view kCoinsButtonName = "Coins Button";

    Engine::Ref<ItemView> View;
    int AddPrice = 0;
    Engine::Event<CardSetting*> FocusedEvent;
    Engine::Event<> AddSucceededEvent;
    CardSetting* cardSetting = nullptr;
    ItemState itemState = ItemState::Empty;

    void Initialize(CardSetting* card, ItemState state);
    void UpdateInfo();
    void Focus();
    void Unfocus();
    void Select() { Focus(); }
    // Pays AddPrice coins and announces it; without enough coins the coin shop opens instead.
    void Add();

    // Fill and percent text of a card: stackCount / maxStack, and its floor in percent + "%".
    [[nodiscard]] static float Fill(const CardSetting& card);
    [[nodiscard]] static std::string PercentText(const CardSetting& card);
    // The coin price as "{0:0,0}" writes it (two digits at least, thousands separated).
    [[nodiscard]] static std::string PriceText(int price);

protected:
    void Awake() override;
};

// One arrow chooser's widgets.
class PlayerItemView final : public Engine::Component {
public:
    using ClickEvent = Engine::Event<int>;
    static constexpr float kPulseScale = 1.2f;
    static constexpr float kPulseSeconds = 0.5f;
    static constexpr float kInactiveAlpha = 0.3f;

    Engine::Ref<Engine::UI::Image> Icon;
    Engine::Ref<Engine::UI::Text> Name;
    Engine::Ref<Engine::GameObject> LeftButton;
    Engine::Ref<Engine::GameObject> RightButton;
    ClickEvent LeftEvent;
    ClickEvent RightEvent;

    void SetActive(bool value);
    void SetActiveLeftButton(bool value);
    void SetActiveRightButton(bool value);
    void UpdateView(std::string_view sprite, Engine::Color color, std::string_view name);
    void ClickLeft() { LeftEvent.Invoke(-1); }
    void ClickRight() { RightEvent.Invoke(1); }

protected:
    void Awake() override;

private:
    static void SetActiveButton(Engine::GameObject* button, Engine::UI::CanvasGroup* group, bool value);
    Engine::Ref<Engine::UI::CanvasGroup> leftGroup_;
    Engine::Ref<Engine::UI::CanvasGroup> rightGroup_;
};

// One arrow chooser (character, gun or ammunition).
class PlayerItemPresenter final : public Engine::Component {
public:
    using UpdateCard = Engine::Event<CardSetting*>;

    Engine::Ref<PlayerItemView> View;
    std::vector<CardSetting*> cardSettings;
    int CardIndex = 0;
    UpdateCard UpdateCardEvent;
    ICardInfoView* PlayerInfoView = nullptr;  // taken from this object when created; any may be absent
    ICardInfoView* GunInfoView = nullptr;
    ICardInfoView* AmmoInfoView = nullptr;

    void SetActive(bool value);
    // Moves by `step` (-1 or +1), kept inside the list; null for an empty list.
    CardSetting* ChangeCard(int step);
    // Moves to the last entry of `type` (the first entry, logged, when there is none).
    CardSetting* ChangeCard(CardSetting::CardType type);

protected:
    void Awake() override;
    void Start() override;

private:
    void Step(int step) { (void)ChangeCard(step); }
};

// The popup's own widgets.
class PopupView final : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> Name;
    Engine::Ref<Engine::UI::Text> StackCount;
    Engine::Ref<Engine::UI::Text> Description;
    Engine::Ref<Engine::UI::Button> BasicButton;  // OK

    void UpdateView(std::string_view name, std::string_view stackCount, std::string_view description);
};

class PopupPresenter final : public Engine::Component, public IRoundCardPopup {
public:
    static constexpr int kDefaultMaxCardCount = 3;

    Engine::Ref<PopupView> View;
    std::vector<CardSetting*> cardSettings;
    std::vector<Engine::Ref<ItemPresenter>> itemPresenters;
    Engine::Ref<PlayerItemPresenter> characterItemPresenter;
    Engine::Ref<PlayerItemPresenter> weaponItemPresenter;
    Engine::Ref<PlayerItemPresenter> ammoItemPresenter;
    ICardInfoView* PlayerInfoView = nullptr;
    ICardInfoView* GunInfoView = nullptr;
    ICardInfoView* AmmoInfoView = nullptr;
    CardSetting* SelectedCard = nullptr;
    int CurrentMaxCardCount = kDefaultMaxCardCount;
    CardSetting* selectedCharacterCard = nullptr;
    CardSetting* selectedWeaponCard = nullptr;
    CardSetting* selectedAmmoCard = nullptr;

    void CardsUpdate(bool isFirst);
    void AllUnfocus(CardSetting* card);
    void UpdateView(CardSetting* card);
    void AddCard();
    void UpdateCharacterCard(CardSetting* card) { selectedCharacterCard = card; }
    void UpdateWeaponCard(CardSetting* card) { selectedWeaponCard = card; }
    void UpdateAmmoCard(CardSetting* card) { selectedAmmoCard = card; }
    void ClickedOk();

    // IRoundCardPopup
    [[nodiscard]] Engine::UI::Button* BasicButton() override;

protected:
    void Awake() override;
    void Start() override;

private:
    void ClosePopup();
};

}  // namespace VeldmarkStudio::Brannock::UI::MVP::InGameCardSelect
