#pragma once
// The in-game card view: a popup listing every card in effect in this stage with its picture,
// level and how full its stack is, and the details of the focused card. It is made when the bag
// button opens it, lists the cards as they were then, and is filled once its list row has made
// its items.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Image;
class Popup;
class Text;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock {
class CardSetting;
}
namespace VeldmarkStudio::Brannock::UI {
class AddContent;
}

namespace VeldmarkStudio::Brannock::UI::MVP::InGameCardView {

// Object names the bot and the tests press.
inline constexpr const char* kCloseButtonName = "InGameCardView Close";

// What an item's labels show for a card (the numbers the view writes).
struct ItemInfo {
    float fill = 0.0f;          // stack / maxStack
    std::string percent;        // floor(fill * 100) + "%"
    std::string level;          // research level + 1
    std::string stack;          // stack + "/" + maxStack
};
[[nodiscard]] ItemInfo DescribeItem(const CardSetting& card);

class ItemView final : public Engine::Component {
public:
    ItemView() = default;
    ItemView(const ItemView& other)
        : Engine::Component(other), Icon(other.Icon), Title(other.Title), Slider(other.Slider), Level(other.Level),
          Percent(other.Percent) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<Engine::UI::Image> Icon;
    Engine::Ref<Engine::UI::Text> Title;
    Engine::Ref<Engine::UI::Image> Slider;  // the fill
    Engine::Ref<Engine::UI::Text> Level;
    Engine::Ref<Engine::UI::Text> Percent;
    Engine::Event<> SelectEvent;

    void UpdateView(const std::string& icon, Engine::Color color, const std::string& title, const std::string& level,
                    const std::string& percent, float fill);
    // The item was pressed.
    void Select() { SelectEvent.Invoke(); }
};

class ItemPresenter final : public Engine::Component {
public:
    using ItemSelectEvent = Engine::Event<ItemPresenter*>;

    ItemPresenter() = default;
    ItemPresenter(const ItemPresenter& other) : Engine::Component(other), View(other.View), FocusEffect(other.FocusEffect) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<ItemView> View;
    Engine::Ref<Engine::GameObject> FocusEffect;
    CardSetting* cardSetting = nullptr;
    ItemSelectEvent SelectEvent;

    void Initialize(CardSetting* card);
    void UpdateInfo();
    void Selected() { SelectEvent.Invoke(this); }
    void Focus();
    void Unfocus();

protected:
    void Awake() override;
};

class PopupView final : public Engine::Component {
public:
    PopupView() = default;
    PopupView(const PopupView& other)
        : Engine::Component(other), Name(other.Name), StackCount(other.StackCount), Description(other.Description) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<Engine::UI::Text> Name;
    Engine::Ref<Engine::UI::Text> StackCount;
    Engine::Ref<Engine::UI::Text> Description;
    Engine::Event<> CloseEvent;

    void UpdateView(const std::string& name, const std::string& stackCount, const std::string& description);
    void ClickClose() { CloseEvent.Invoke(); }
};

class PopupPresenter final : public Engine::Component {
public:
    PopupPresenter() = default;
    PopupPresenter(const PopupPresenter& other)
        : Engine::Component(other), View(other.View), CardSettings(other.CardSettings), AddContent(other.AddContent) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<PopupView> View;
    std::vector<ItemPresenter*> itemPresenters;
    std::vector<CardSetting*> CardSettings;
    Engine::Ref<UI::AddContent> AddContent;
    Engine::Ref<Engine::UI::Popup> popup;
    std::string stackCount;

    void CardsUpdate();
    void SelectedItem(ItemPresenter* item);
    // Normal time again (whatever slowed it before), then the popup closes.
    void ClickClose();

    [[nodiscard]] ItemPresenter* Focused() const { return focused_; }

protected:
    void Awake() override;

private:
    ItemPresenter* focused_ = nullptr;
};

}  // namespace VeldmarkStudio::Brannock::UI::MVP::InGameCardView
