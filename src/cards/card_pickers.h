#pragma once
// Two selection popups that only content wires up: the deck picker (pick up to a number of cards
// from a pool row into a slot row) and the three-card reward picker.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/ui/pointer_events.h"

namespace Engine::UI {
class RectTransform;
class Button;
class Image;
class Text;
class Toggle;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock {

class CardSetting;

// One card of the deck picker: its picture and a background that marks it as picked.
class CardUIController final : public Engine::Component, public Engine::UI::IPointerClickHandler {
public:
    static constexpr Engine::Color kSelectedColor{230.0f / 255.0f, 230.0f / 255.0f, 230.0f / 255.0f, 1.0f};
    static constexpr Engine::Color kUnselectedColor = Engine::Color::white();
    static constexpr Engine::Color kBlinkColor{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr float kBlinkSeconds = 0.1f;

    std::string IconName = "Ability Icon";     // the child holding the picture
    Engine::Ref<Engine::UI::Image> Image;       // found by IconName when not set
    Engine::Ref<Engine::UI::Image> Background;  // the child "Background" when not set
    Engine::Event<std::string_view> CardSelectEvent;  // the picture's name

    void Selected();
    void Unselected();
    // Shows `sprite` at its own pixel size.
    void SetSprite(std::string_view sprite);
    [[nodiscard]] std::string_view Sprite() const;
    // Flashes the background red twice, then restores it.
    void Blick();

    void OnPointerClick(Engine::UI::PointerEventData& e) override;

protected:
    void Awake() override;

private:
    Engine::Color backgroundColor_ = Engine::Color::white();
};

class CardSelectPopupController final : public Engine::Component {
public:
    static constexpr float kCollectDelay = 0.1f;

    Engine::Ref<Engine::UI::RectTransform> SelectedCardsRoot;  // the slot row (a grid of items)
    Engine::Ref<Engine::UI::RectTransform> SelectCardRoot;     // the pool row
    std::string DefalutSprite;
    int SelectedPivotIndex = 0;
    int MaxSelectedCard = 10;
    Engine::Ref<Engine::UI::Text> SelectedCardText;
    std::vector<Engine::Ref<CardUIController>> SelectedCards;
    std::vector<Engine::Ref<CardUIController>> SelectCards;

    [[nodiscard]] bool IsFull() const { return isFull; }
    void CardSelectHandler(std::string_view sprite);
    // Takes the last placed card back.
    void Undo();
    // One more slot.
    void UpdateSelectedCardsHandler();
    // Slides the slot row so the slot showing `sprite` comes into view.
    void ScrollTo(std::string_view sprite);

protected:
    void Start() override;

private:
    Engine::Routine Collect();
    void UpdateText();
    [[nodiscard]] CardUIController* SlotShowing(std::string_view sprite) const;
    [[nodiscard]] CardUIController* PoolItemShowing(std::string_view sprite) const;

    bool isFull = false;
};

// One of the reward picker's three items.
class SelectItem final : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Image> Picture;
    Engine::Ref<Engine::UI::Image> Fill;
    Engine::Ref<Engine::UI::Image> Outline;
    std::vector<Engine::Color> FillColors{Engine::Color::white(), Engine::Color::white()};     // released, selected
    std::vector<Engine::Color> OutlineColors{Engine::Color::white(), Engine::Color::white()};  // released, selected

    void Selected();
    void Released();
    // Picture, tint, own pixel size and a uniform scale.
    void Show(std::string_view sprite, Engine::Color tint, float scale);
};

class CardSelectionController final : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::UI::Toggle>> Toggles;
    std::vector<Engine::Ref<SelectItem>> SelectItems;

    void Select(int index);

protected:
    void Start() override { Select(1); }
};

class CardRewardSelectPopupController final : public Engine::Component {
public:
    Engine::Ref<CardSelectionController> CardSelection;
    std::vector<CardSetting*> cardSettings;  // three, from content
    Engine::Ref<Engine::UI::Text> title;
    Engine::Ref<Engine::UI::Text> stack;
    Engine::Ref<Engine::UI::Text> contexts;
    Engine::Ref<Engine::UI::Button> BasicButton;

    // The texts for card `index`.
    void ShowCard(int index);

protected:
    void Awake() override;
};

}  // namespace VeldmarkStudio::Brannock
