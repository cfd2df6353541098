/*
 * Links a widget to its rectangle and its tinted graphic by back pointers: Awake points
 * rect_->selectable_ and the graphic's tintSource_ at this widget, and OnDestroy takes both back.
 * Pointer presses only set or clear pressed_; CurrentTint turns that flag and the interactable
 * state into a colour when asked.
 */
#include "platform/ui/selectable.h"

#include "platform/runtime/game_object.h"
#include "platform/ui/canvas_group.h"

namespace Engine::UI {

Selectable::Selectable(const Selectable& other)
    : Component(other), interactable_(other.interactable_), colors_(other.colors_), target_(other.target_, other) {}

void Selectable::Awake() {
    rect_ = &RequireRectTransform(*this);
    rect_->selectable_ = this;
    Graphic* g = targetGraphic();
    if (g == nullptr) {
        g = GetComponent<Graphic>();
        target_.Set(g);
    }
    if (g != nullptr) {
        g->tintSource_ = this;
        tinted_ = g;
    }
}

void Selectable::OnDisable() { pressed_ = false; }

void Selectable::OnDestroy() {
    if (rect_ != nullptr && rect_->selectable_ == this) rect_->selectable_ = nullptr;
    // The link is cleared only while it still names this widget, so another widget that has since
    // claimed the graphic keeps its tint.
    if (Graphic* g = targetGraphic(); g != nullptr && g == tinted_ && g->tintSource_ == this) g->tintSource_ = nullptr;
    tinted_ = nullptr;
}

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    if (!value) pressed_ = false;
}

bool Selectable::IsInteractable() const { return interactable_ && GroupStateOf(*this).interactable; }

void Selectable::SetTargetGraphic(Graphic* graphic) {
    if (Graphic* old = targetGraphic(); old != nullptr && old == tinted_ && old->tintSource_ == this) old->tintSource_ = nullptr;
    target_.Set(graphic);
    tinted_ = graphic;
    if (graphic != nullptr) graphic->tintSource_ = this;
}

Color Selectable::CurrentTint(bool groupsInteractable) const {
    // Disabled wins over pressed, so a widget blocked by a group in mid-press shows the disabled
    // colour.
    if (!interactable_ || !groupsInteractable) return colors_.disabledColor;
    return pressed_ ? colors_.pressedColor : colors_.normalColor;
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button == 0 && IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData& /*e*/) { pressed_ = false; }

}  // namespace Engine::UI
