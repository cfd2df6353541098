#pragma once
// Base of the widgets a player operates (buttons, toggles, sliders): whether it responds
// (interactable, and every canvas group above it interactable) and the tint it gives its target
// graphic while pressed or disabled. A widget that does not respond still stops the pointer, so
// nothing below it is clicked through it.
#include <memory>

#include "platform/math/color.h"
#include "platform/runtime/component.h"
#include "platform/ui/child_ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace Engine::UI {

struct ColorBlock {
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    [[nodiscard]] bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Interactable itself and allowed by every canvas group above it.
    [[nodiscard]] bool IsInteractable() const;

    // The graphic tinted by this widget (the graphic on its own object unless set).
    [[nodiscard]] Graphic* targetGraphic() const { return target_.Get(*this); }
    void SetTargetGraphic(Graphic* graphic);
    [[nodiscard]] const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    // The tint as it is now, given whether the canvas groups above allow interaction.
    [[nodiscard]] Color CurrentTint(bool groupsInteractable) const;
    [[nodiscard]] bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    Selectable() = default;
    Selectable(const Selectable& other);
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool interactable_ = true;
    ColorBlock colors_;
    ChildRef<Graphic> target_;
    Graphic* tinted_ = nullptr;  // the graphic this widget registered itself with
    bool pressed_ = false;
    RectTransform* rect_ = nullptr;
};

}  // namespace Engine::UI
