#pragma once
// The price tag under a locked gun, ammunition or character: its coin or gem price and the level
// that unlocks it; hidden once the card is owned.
#include <array>
#include <memory>
#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
namespace UI {
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class CardSetting;

class UIPurchaseMiniView : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> View;  // the tag
    Engine::Ref<Engine::UI::Image> Image;
    std::array<std::string, 2> Sprites{"UI/Knob", "UI/Knob"};  // 0 coin, 1 gem
    Engine::Ref<Engine::UI::Text> Gem;
    Engine::Ref<Engine::UI::Text> Level;

    UIPurchaseMiniView() = default;
    UIPurchaseMiniView(const UIPurchaseMiniView& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    // Connected to a chooser's purchase-activation event.
    void UpdateViewReceiver(const CardSetting* card);
    void UpdatePrice(const CardSetting& card);
    void UpdateLevel(int unlockLevel);
    void UpdateGem(int value);
};

// The notice that offers to quit the game (shown when the services cannot be reached).
class UINotifyLoginPopupView : public Engine::Component {
public:
    Engine::Event<> QuitEvent;
    void ClickQuit() { QuitEvent.Invoke(); }
};

class UINotifyLoginPopupPresenter : public Engine::Component {
public:
    UINotifyLoginPopupView* View = nullptr;  // found on the same object when not set
    // Logs "종료" and quits the application.
    void ClickQuit();

protected:
    void Awake() override;
};

}  // namespace VeldmarkStudio::Brannock
