#pragma once
// A scroll view: a content rectangle moved inside a viewport (give the viewport a RectMask so
// what lies outside is clipped and cannot be clicked). Dragging moves the content along the
// enabled axes, kept inside the viewport's edges; the mouse wheel scrolls too. With inertia (the
// default) a flicked list keeps gliding after the finger lifts, slowing by decelerationRate (the
// share of its speed left after one second, on real time) and stopping at an edge.
// normalizedPosition reads and sets the place: x 0 shows the content's left edge, 1 its right
// edge; y 0 its bottom, 1 its top. A content no larger than the viewport reads 0.
#include <memory>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/ui/child_ref.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event.h"

namespace Engine::UI {

class ScrollRect final : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IScrollHandler {
public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    UiEvent<Vector2> onValueChanged{this};

    [[nodiscard]] RectTransform* content() const { return content_.Get(*this); }
    void SetContent(RectTransform* r) { content_.Set(r); }
    // The viewport; its own rectangle when none is set.
    [[nodiscard]] RectTransform* viewport() const;
    void SetViewport(RectTransform* r) { viewport_.Set(r); }
    [[nodiscard]] bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    [[nodiscard]] bool vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }
    // Canvas units scrolled per wheel step.
    [[nodiscard]] float scrollSensitivity() const { return sensitivity_; }
    void SetScrollSensitivity(float v) { sensitivity_ = v; }
    [[nodiscard]] bool isDragging() const { return dragging_; }
    [[nodiscard]] bool inertia() const { return inertia_; }
    void SetInertia(bool value);
    [[nodiscard]] float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float value) { decelerationRate_ = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
    // Screen pixels per second the content moves by itself (or, during a drag, the finger's speed).
    [[nodiscard]] Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    [[nodiscard]] Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 n);
    [[nodiscard]] float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    [[nodiscard]] float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void LateUpdate() override;
    void OnDisable() override { StopMovement(); }

private:
    // Moves the content by a screen-pixel offset, then keeps it inside the viewport; returns the
    // pixels the edges took back (non-zero on an axis that ran into an edge).
    Vector2 MoveContent(Vector2 pixels);
    Vector2 Clamp();

    ChildRef<RectTransform> content_;
    ChildRef<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    float sensitivity_ = 20.0f;
    bool dragging_ = false;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    Vector2 velocity_{};
    Vector2 draggedThisFrame_{};  // finger travel since the last LateUpdate
};

}  // namespace Engine::UI
