/*
 * Scrolls content under a viewport by changing the content's anchoredPosition. Drag, wheel and
 * glide all go through MoveContent, which shifts, clamps and then notifies; SetNormalizedPosition
 * writes the position directly. Edges are compared in screen pixels and converted to the content's
 * parent units when written. LateUpdate measures the speed during a drag and, once OnEndDrag has
 * cleared the flag, uses it up as inertia.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/runtime/game_object.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"

namespace Engine::UI {

namespace {
// 0 shows the content's left or lower end, 1 the right or upper one. A view of 100 starting 50
// into content of 300 gives 50 / 200 = 0.25; content that fits gives 0.
float Normalized(float viewMin, float viewSize, float contentMin, float contentSize) {
    const float hidden = contentSize - viewSize;
    return hidden > 0.001f ? (viewMin - contentMin) / hidden : 0.0f;
}

// Screen pixels to the content's anchored-position units (its parent's units).
Vector2 PixelsToParentUnits(const RectTransform& content, Vector2 pixels) {
    // The mapping includes the content's own scale, which does not affect its anchoredPosition, so
    // it is divided out: mapping 1 with own scale 0.5 leaves 2 pixels per parent unit, and 10
    // pixels become 5 units.
    const ScreenMapping m = content.GetScreenMapping();
    const Vector3 s = content.transform()->localScale();
    const float px = s.x != 0.0f ? m.scale.x / s.x : 0.0f;
    const float py = s.y != 0.0f ? m.scale.y / s.y : 0.0f;
    return {px != 0.0f ? pixels.x / px : 0.0f, py != 0.0f ? pixels.y / py : 0.0f};
}
}  // namespace

// A drag or glide in progress is not copied.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Component(other),
      onValueChanged(other.onValueChanged, this),
      content_(other.content_, other),
      viewport_(other.viewport_, other),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_),
      sensitivity_(other.sensitivity_),
      inertia_(other.inertia_),
      decelerationRate_(other.decelerationRate_) {}

void ScrollRect::SetInertia(bool value) {
    inertia_ = value;
    if (!value) StopMovement();
}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.Get(*this)) return v;
    return gameObject() != nullptr ? RectTransform::Of(*gameObject()) : nullptr;
}

Vector2 ScrollRect::normalizedPosition() const {
    const RectTransform* c = content();
    const RectTransform* v = viewport();
    if (c == nullptr || v == nullptr) return {};
    const Rect cr = c->GetScreenRect();
    const Rect vr = v->GetScreenRect();
    return {Normalized(vr.x, vr.width, cr.x, cr.width), Normalized(vr.y, vr.height, cr.y, cr.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    RectTransform* c = content();
    const RectTransform* v = viewport();
    if (c == nullptr || v == nullptr) return;
    const Rect cr = c->GetScreenRect();
    const Rect vr = v->GetScreenRect();
    Vector2 pixels{};
    // Shift that puts the content's edge n times the hidden length before the view's: hidden 200,
    // n 0.5 and both edges at 0 give -100. An axis that fits stays put, and n is not limited to
    // 0..1.
    if (cr.width - vr.width > 0.001f) pixels.x = (vr.x - n.x * (cr.width - vr.width)) - cr.x;
    if (cr.height - vr.height > 0.001f) pixels.y = (vr.y - n.y * (cr.height - vr.height)) - cr.y;
    if (pixels == Vector2{}) return;
    c->SetAnchoredPosition(c->anchoredPosition() + PixelsToParentUnits(*c, pixels));
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }

void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

Vector2 ScrollRect::MoveContent(Vector2 pixels) {
    RectTransform* c = content();
    if (c == nullptr) return {};
    if (!horizontal_) pixels.x = 0.0f;
    if (!vertical_) pixels.y = 0.0f;
    if (pixels == Vector2{}) return {};
    c->SetAnchoredPosition(c->anchoredPosition() + PixelsToParentUnits(*c, pixels));
    // The correction is returned so that a glide can tell which axis hit an edge.
    const Vector2 pushedBack = Clamp();
    onValueChanged.Invoke(normalizedPosition());
    return pushedBack;
}

Vector2 ScrollRect::Clamp() {
    RectTransform* c = content();
    const RectTransform* v = viewport();
    if (c == nullptr || v == nullptr) return {};
    const Rect cr = c->GetScreenRect();
    const Rect vr = v->GetScreenRect();
    const auto fix = [](float cMin, float cSize, float vMin, float vSize) {
        const float cMax = cMin + cSize;
        const float vMax = vMin + vSize;
        if (cSize >= vSize) {
            // Larger content must cover the view: over a view of 0..100, content at 20..320 moves
            // by -20 and content at -250..50 by +50.
            if (cMin > vMin) return vMin - cMin;
            if (cMax < vMax) return vMax - cMax;
        } else {
            // Smaller content may sit anywhere inside the view, so only an edge sticking out is
            // brought back.
            if (cMin < vMin) return vMin - cMin;
            if (cMax > vMax) return vMax - cMax;
        }
        return 0.0f;
    };
    const Vector2 pixels(horizontal_ ? fix(cr.x, cr.width, vr.x, vr.width) : 0.0f, vertical_ ? fix(cr.y, cr.height, vr.y, vr.height) : 0.0f);
    if (pixels != Vector2{}) c->SetAnchoredPosition(c->anchoredPosition() + PixelsToParentUnits(*c, pixels));
    return pixels;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != 0 || !isActiveAndEnabled()) return;
    dragging_ = true;
    velocity_ = {};
    draggedThisFrame_ = {};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_) return;
    MoveContent(e.delta);
    // Summed because several moves can arrive in one frame; LateUpdate turns the sum into a speed.
    draggedThisFrame_ += e.delta;
}

void ScrollRect::LateUpdate() {
    // Real time: lists in popups glide while the game is paused under them.
    const float dt = Time::unscaledDeltaTime();
    // dt is a divisor below.
    if (dt <= 0.0f) return;
    if (dragging_) {
        // The finger's speed, smoothed over a few frames so one jittery frame does not fling.
        const Vector2 measured(horizontal_ ? draggedThisFrame_.x / dt : 0.0f, vertical_ ? draggedThisFrame_.y / dt : 0.0f);
        // A frame of 0.02 s moves the speed a fifth of the way to the measured one; from 0.1 s on
        // it is taken whole. A finger held still measures 0, so the fling fades before release.
        velocity_ = Vector2::Lerp(velocity_, measured, std::fmin(1.0f, dt * 10.0f));
        draggedThisFrame_ = {};
        return;
    }
    if (!inertia_ || velocity_ == Vector2{}) return;
    // The rate is the share of speed left after one second, whatever the frame rate: at 0.25, 1000
    // pixels per second drop to 250.
    velocity_ = velocity_ * std::pow(decelerationRate_, dt);
    if (velocity_.magnitude() < 1.0f) {
        velocity_ = {};
        return;
    }
    const Vector2 pushedBack = MoveContent(velocity_ * dt);
    if (pushedBack.x != 0.0f) velocity_.x = 0.0f;
    if (pushedBack.y != 0.0f) velocity_.y = 0.0f;
}

// velocity_ is kept for the glide.
void ScrollRect::OnEndDrag(PointerEventData& /*e*/) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    const RectTransform* c = content();
    if (c == nullptr) return;
    const ScreenMapping m = c->GetScreenMapping();
    Vector2 d(e.scrollDelta.x, -e.scrollDelta.y);
    // Lets a plain vertical wheel scroll a list that is horizontal only.
    if (horizontal_ && !vertical_ && d.x == 0.0f) d.x = -d.y;
    MoveContent({d.x * sensitivity_ * m.scale.x, d.y * sensitivity_ * m.scale.y});
}

}  // namespace Engine::UI
