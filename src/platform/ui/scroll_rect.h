#pragma once
// A scroll view: a content rectangle moved inside a viewport (give the viewport a RectMask so
// what lies outside is clipped and cannot be clicked). Dragging moves the content along the
// enabled axes, kept inside the viewport's edges; the mouse wheel scrolls too.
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

private:
    // Moves the content by a screen-pixel offset, then keeps it inside the viewport.
    void MoveContent(Vector2 pixels);
    void Clamp();

    ChildRef<RectTransform> content_;
    ChildRef<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    float sensitivity_ = 20.0f;
    bool dragging_ = false;
};

}  // namespace Engine::UI
