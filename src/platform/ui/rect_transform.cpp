#include "platform/ui/rect_transform.h"

#include <typeinfo>

#include "platform/runtime/game_object.h"
#include "platform/runtime/screen.h"
#include "platform/runtime/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/selectable.h"

namespace Engine::UI {

namespace {
// Outside any canvas an element sits in the bare screen, one unit to a pixel.
ElementLayout ScreenLayout() {
    ElementLayout l;
    l.rect = Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    return l;
}
// The layout of the nearest ancestor with a rectangle (the bare screen when there is none).
ElementLayout ParentLayoutOf(const Transform& t) {
    const Transform* p = t.parent();
    while (p != nullptr) {
        if (const RectTransform* r = RectTransform::Of(*p->gameObject())) return r->ComputeLayout();
        p = p->parent();
    }
    return ScreenLayout();
}

// Where the pivot sits in the parent's rectangle before anchoredPosition moves it; the
// parent's rectangle is measured from its pivot, so this is a local position already.
Vector2 AnchorReference(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, const Rect& pr) {
    const Vector2 aMin(pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height);
    const Vector2 aMax(pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height);
    return {aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
}
}  // namespace

RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      anchoredPosition_(other.anchoredPosition_),
      sizeDelta_(other.sizeDelta_) {}

RectTransform* RectTransform::Of(const GameObject& go) {
    // The class is final, so comparing the dynamic type is exact and cheaper than a cast.
    for (const auto& c : go.components()) {
        if (typeid(*c) == typeid(RectTransform)) return c->IsDestroying() ? nullptr : static_cast<RectTransform*>(c.get());
    }
    return nullptr;
}

void RectTransform::Stretch() {
    anchorMin_ = {0.0f, 0.0f};
    anchorMax_ = {1.0f, 1.0f};
    anchoredPosition_ = {};
    sizeDelta_ = {};
}

ElementLayout RectTransform::LayoutIn(const ElementLayout& parent) const {
    const Rect& pr = parent.rect;
    const Vector2 aMin(pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height);
    const Vector2 aMax(pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height);
    const Vector2 span = aMax - aMin;
    const Vector2 size = span + sizeDelta_;
    const Vector2 pivotPos(aMin.x + span.x * pivot_.x + anchoredPosition_.x, aMin.y + span.y * pivot_.y + anchoredPosition_.y);
    const Vector3 s = transform()->localScale();

    ElementLayout l;
    l.rect = Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
    l.toScreen.scale = {parent.toScreen.scale.x * s.x, parent.toScreen.scale.y * s.y};
    l.toScreen.offset = parent.toScreen.Apply(pivotPos);
    return l;
}

ElementLayout RectTransform::ComputeLayout() const {
    if (canvas_ != nullptr && canvas_->isRootCanvas()) return canvas_->RootLayout();
    const Transform* p = transform()->parent();
    const RectTransform* parentRect = nullptr;
    while (p != nullptr && (parentRect = Of(*p->gameObject())) == nullptr) p = p->parent();
    return LayoutIn(parentRect != nullptr ? parentRect->ComputeLayout() : ScreenLayout());
}

Vector2 RectTransform::localPosition() const {
    // A root canvas is placed by the screen, not by its parent.
    if (canvas_ != nullptr && canvas_->isRootCanvas()) return {};
    return AnchorReference(anchorMin_, anchorMax_, pivot_, ParentLayoutOf(*transform()).rect) + anchoredPosition_;
}

void RectTransform::SetLocalPosition(Vector2 local) {
    if (canvas_ != nullptr && canvas_->isRootCanvas()) return;
    anchoredPosition_ = local - AnchorReference(anchorMin_, anchorMax_, pivot_, ParentLayoutOf(*transform()).rect);
}

Vector2 RectTransform::AnchoredPositionAt(Vector2 screen) const {
    if (canvas_ != nullptr && canvas_->isRootCanvas()) return anchoredPosition_;
    const ElementLayout parent = ParentLayoutOf(*transform());
    return parent.toScreen.Inverse(screen) - AnchorReference(anchorMin_, anchorMax_, pivot_, parent.rect);
}

void RectTransform::SetSize(Vector2 size) {
    const Transform* p = transform()->parent();
    const RectTransform* parentRect = nullptr;
    while (p != nullptr && (parentRect = Of(*p->gameObject())) == nullptr) p = p->parent();
    const Rect pr = parentRect != nullptr ? parentRect->rect() : ScreenLayout().rect;
    const Vector2 span((anchorMax_.x - anchorMin_.x) * pr.width, (anchorMax_.y - anchorMin_.y) * pr.height);
    sizeDelta_ = size - span;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = transform(); t != nullptr; t = t->parent()) {
        if (const RectTransform* r = Of(*t->gameObject()); r != nullptr && r->canvas_ != nullptr && r->canvas_->enabled()) {
            found = r->canvas_;
        }
    }
    return found;
}

void RectTransform::OnDestroy() {
    // Parts keep a pointer to their rectangle; they die with the object, but not before.
    graphic_ = nullptr;
    group_ = nullptr;
    canvas_ = nullptr;
    mask_ = nullptr;
    layout_ = nullptr;
    selectable_ = nullptr;
}

RectTransform& RequireRectTransform(Component& part) {
    GameObject* go = part.gameObject();
    if (RectTransform* r = RectTransform::Of(*go)) return *r;
    return *go->AddComponent<RectTransform>();
}

void RectMask::Awake() {
    rect_ = &RequireRectTransform(*this);
    rect_->mask_ = this;
}

void RectMask::OnDestroy() {
    if (rect_ != nullptr && rect_->mask_ == this) rect_->mask_ = nullptr;
}

}  // namespace Engine::UI
