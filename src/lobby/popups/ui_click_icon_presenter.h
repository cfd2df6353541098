#pragma once
// The touch-to-start icon of a stage: shown when the first round starts, hidden at the first touch.
#include <memory>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
}

namespace VeldmarkStudio::Brannock::UI {

class UIClickIconView final : public Engine::Component {
public:
    UIClickIconView() = default;
    UIClickIconView(const UIClickIconView& other) : Engine::Component(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

class UIClickIconPresenter final : public Engine::Component {
public:
    UIClickIconPresenter() = default;
    UIClickIconPresenter(const UIClickIconPresenter& other) : Engine::Component(other), View(other.View), Image(other.Image) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<UIClickIconView> View;
    Engine::Ref<Engine::GameObject> Image;  // the icon

    void SetActive(bool value);
    [[nodiscard]] bool IsShown() const;
};

}  // namespace VeldmarkStudio::Brannock::UI
