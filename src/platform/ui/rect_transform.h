#pragma once
// The layout rectangle of a user-interface element, on the same object as its Transform (which
// still gives the element's scale and, through its sibling index, its drawing order).
//
// The rectangle is placed inside the parent's rectangle: the anchors (fractions of the parent,
// anchorMin the lower-left and anchorMax the upper-right) mark a reference area; sizeDelta is how
// much larger than that area the element is; the pivot (fractions of the element) is the point
// placed at anchoredPosition from the pivot's reference point in the anchor area. A root canvas
// gives the outermost rectangle. Units are canvas units; the canvas scale turns them into pixels.
// Rotation is drawn (about the pivot) but not used for layout or hit testing.
#include <memory>

#include "platform/input/rect.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

class Canvas;
class CanvasGroup;
class Graphic;
class GridLayoutGroup;
class RectMask;
class Selectable;

// Maps an element's local coordinates (origin at its pivot) to screen pixels.
struct ScreenMapping {
    Vector2 scale{1.0f, 1.0f};
    Vector2 offset{};
    [[nodiscard]] Vector2 Apply(Vector2 local) const { return {offset.x + scale.x * local.x, offset.y + scale.y * local.y}; }
    [[nodiscard]] Rect Apply(const Rect& local) const {
        const Vector2 a = Apply(local.min());
        const Vector2 b = Apply(local.max());
        return Rect::MinMax(a.x, a.y, b.x, b.y);
    }
    [[nodiscard]] Vector2 Inverse(Vector2 screen) const {
        return {scale.x != 0.0f ? (screen.x - offset.x) / scale.x : 0.0f, scale.y != 0.0f ? (screen.y - offset.y) / scale.y : 0.0f};
    }
};

// Where an element is: its rectangle in local units and the mapping of those units to pixels.
struct ElementLayout {
    Rect rect;  // local, relative to the pivot
    ScreenMapping toScreen;
    [[nodiscard]] Rect screenRect() const { return toScreen.Apply(rect); }
};

class RectTransform final : public Component {
public:
    RectTransform() = default;
    RectTransform(const RectTransform& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    // The RectTransform of an object, or nullptr (cheap: no dynamic_cast).
    [[nodiscard]] static RectTransform* Of(const GameObject& go);

    [[nodiscard]] Vector2 anchorMin() const { return anchorMin_; }
    [[nodiscard]] Vector2 anchorMax() const { return anchorMax_; }
    [[nodiscard]] Vector2 pivot() const { return pivot_; }
    [[nodiscard]] Vector2 anchoredPosition() const { return anchoredPosition_; }
    [[nodiscard]] Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
    void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void SetPivot(Vector2 v) { pivot_ = v; }
    void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
    // Fills the parent: anchors 0..1, no offset, no extra size.
    void Stretch();
    // Sets sizeDelta so the rectangle has this size with the current anchors and parent.
    void SetSize(Vector2 size);

    // The rectangle in local units (relative to the pivot), with the parent as it is now.
    [[nodiscard]] Rect rect() const { return ComputeLayout().rect; }
    // The rectangle in screen pixels.
    [[nodiscard]] Rect GetScreenRect() const { return ComputeLayout().screenRect(); }
    [[nodiscard]] ScreenMapping GetScreenMapping() const { return ComputeLayout().toScreen; }
    [[nodiscard]] ElementLayout ComputeLayout() const;
    // Layout of a child inside a parent's layout (the one rule every element follows).
    [[nodiscard]] ElementLayout LayoutIn(const ElementLayout& parent) const;
    // Screen point in this element's local units (relative to the pivot).
    [[nodiscard]] Vector2 ScreenToLocalPoint(Vector2 screen) const { return GetScreenMapping().Inverse(screen); }

    // The element's place as a transform position would give it (the Transform's own position
    // does not move a user-interface element): the pivot, in the parent's units from the
    // parent's pivot. Setting it changes anchoredPosition and keeps anchors, pivot and size.
    [[nodiscard]] Vector2 localPosition() const;
    void SetLocalPosition(Vector2 local);
    // The pivot in screen pixels, so elements under different parents can be put on one place.
    [[nodiscard]] Vector2 position() const { return ComputeLayout().toScreen.offset; }
    void SetPosition(Vector2 screen) { anchoredPosition_ = AnchoredPositionAt(screen); }
    // The anchoredPosition that puts the pivot on a screen point (the end of an AnchorPos tween).
    [[nodiscard]] Vector2 AnchoredPositionAt(Vector2 screen) const;
    [[nodiscard]] bool ContainsScreenPoint(Vector2 screen) const { return GetScreenRect().Contains(screen); }

    // The root canvas this element is drawn by, or nullptr.
    [[nodiscard]] Canvas* rootCanvas() const;

    // Parts on the same object (they register themselves when they wake).
    [[nodiscard]] Graphic* graphic() const { return graphic_; }
    [[nodiscard]] CanvasGroup* canvasGroup() const { return group_; }
    [[nodiscard]] Canvas* canvas() const { return canvas_; }
    [[nodiscard]] RectMask* mask() const { return mask_; }
    [[nodiscard]] GridLayoutGroup* layoutGroup() const { return layout_; }
    [[nodiscard]] Selectable* selectable() const { return selectable_; }

protected:
    void OnDestroy() override;

private:
    friend class Canvas;
    friend class CanvasGroup;
    friend class Graphic;
    friend class GridLayoutGroup;
    friend class RectMask;
    friend class Selectable;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100.0f, 100.0f};

    Graphic* graphic_ = nullptr;
    CanvasGroup* group_ = nullptr;
    Canvas* canvas_ = nullptr;
    RectMask* mask_ = nullptr;
    GridLayoutGroup* layout_ = nullptr;
    Selectable* selectable_ = nullptr;
};

// Finds the RectTransform of a component's object, adding one when there is none (every
// user-interface part needs one).
RectTransform& RequireRectTransform(Component& part);

// A component on its own that clips everything below it to its rectangle (a scroll view's
// viewport has one).
class RectMask final : public Component {
public:
    RectMask() = default;
    RectMask(const RectMask& other) : Component(other) {}
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    RectTransform* rect_ = nullptr;
};

}  // namespace Engine::UI
