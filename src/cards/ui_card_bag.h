#pragma once
// The stage's card bag button: pressing it freezes game time and opens the in-game card view on
// the cards taken so far in this stage.
#include <memory>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine
namespace Engine::UI {
class Canvas;
class PopupOpener;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock::UI {

// Object name of the bag button (the bot presses it).
inline constexpr const char* kCardBagButtonName = "CardBag Button";

class UICardBagView final : public Engine::Component {
public:
    UICardBagView() = default;
    UICardBagView(const UICardBagView& other) : Engine::Component(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Event<> ClickEvent;
    void Click() { ClickEvent.Invoke(); }

protected:
    void Awake() override;
};

class UICardBagPresenter final : public Engine::Component {
public:
    UICardBagPresenter() = default;
    UICardBagPresenter(const UICardBagPresenter& other) : Engine::Component(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<UICardBagView> View;
    Engine::Ref<Engine::UI::PopupOpener> popupOpener;

    void Click();

protected:
    void Awake() override;
};

struct CardBagParts {
    UICardBagPresenter* presenter = nullptr;
    Engine::GameObject* button = nullptr;
    Engine::GameObject* popupTemplate = nullptr;  // inactive; copied at every opening
};

// The bag button at the top right of `canvas` and the card view's template (kept inactive under
// the canvas); registers the item template and a generated picture for every card picture the
// sprite registry lacks.
CardBagParts BuildCardBag(Engine::UI::Canvas& canvas);

}  // namespace VeldmarkStudio::Brannock::UI
