#pragma once
// A button: onClick is raised when the primary pointer is pressed and released on it while it is
// interactable. onClick.Invoke() presses it from code (a keyboard shortcut, a test).
#include <memory>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace Engine::UI {

class Button final : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    Button(const Button& other) : Selectable(other), onClick(other.onClick, this) {}
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    UiEvent<> onClick{this};

    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace Engine::UI
