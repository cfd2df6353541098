/*
 * Turns a pointer position into a share of the track, the share into a value, and the value back
 * into anchors for the fill and the handle. The value setters and the pointer path all end in Set,
 * which cleans the number, stores it, moves the visuals and then raises the event, so a listener
 * already sees the new state.
 */
#include "platform/ui/slider.h"

#include "platform/math/mathf.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"

namespace Engine::UI {

namespace {
bool Horizontal(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }

// Null when the rectangle sits at the root or its parent has no RectTransform.
const RectTransform* ParentRect(const RectTransform& r) {
    const Transform* p = r.transform()->parent();
    return p != nullptr ? RectTransform::Of(*p->gameObject()) : nullptr;
}
}  // namespace

Slider::Slider(const Slider& other)
    : Selectable(other),
      onValueChanged(other.onValueChanged, this),
      min_(other.min_),
      max_(other.max_),
      value_(other.value_),
      whole_(other.whole_),
      draggable_(other.draggable_),
      direction_(other.direction_),
      fill_(other.fill_, other),
      handle_(other.handle_, other) {}

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    // Needed even when Set returns early: a value of 5 stays 5 when the maximum goes from 10 to
    // 20, but its share drops from 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    whole_ = value;
    Set(value_, true);
}

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::Clean(float v) const {
    // The limits may be given in either order; sorting them keeps the clamp valid for a maximum
    // below the minimum.
    const float lo = Mathf::Min(min_, max_);
    const float hi = Mathf::Max(min_, max_);
    v = Mathf::Clamp(v, lo, hi);
    return whole_ ? Mathf::Round(v) : v;
}

void Slider::Set(float v, bool notify) {
    const float cleaned = Clean(v);
    // The cleaned value is compared, so dragging on past an end of the track raises no further
    // events.
    if (cleaned == value_) return;
    value_ = cleaned;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const { return min_ == max_ ? 0.0f : Mathf::InverseLerp(min_, max_, value_); }

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(min_, max_, n)); }

void Slider::SetDirection(SliderDirection d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fill_.Set(r);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handle_.Set(r);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool h = Horizontal(direction_);
    const bool rev = Reversed(direction_);
    // The fill spans the whole cross axis and one end of the main one: at a share of 0.25 it
    // covers 0 to 0.25, or 0.75 to 1 when reversed.
    if (RectTransform* f = fillRect()) {
        Vector2 mn(0.0f, 0.0f);
        Vector2 mx(1.0f, 1.0f);
        float& lo = h ? mn.x : mn.y;
        float& hi = h ? mx.x : mx.y;
        if (rev) {
            lo = 1.0f - n;
        } else {
            hi = n;
        }
        f->SetAnchors(mn, mx);
    }
    if (RectTransform* hr = handleRect()) {
        // The handle's anchors across the track are read back and kept; only the main axis
        // collapses to a point.
        Vector2 mn = hr->anchorMin();
        Vector2 mx = hr->anchorMax();
        const float at = rev ? 1.0f - n : n;
        if (h) {
            mn.x = mx.x = at;
        } else {
            mn.y = mx.y = at;
        }
        hr->SetAnchors(mn, mx);
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    const RectTransform* track = nullptr;
    // The fill's parent is measured, not the fill, whose own size changes with the value.
    if (const RectTransform* f = fillRect()) track = ParentRect(*f);
    if (track == nullptr) {
        if (const RectTransform* hr = handleRect()) track = ParentRect(*hr);
    }
    if (track == nullptr) track = RectTransform::Of(*gameObject());
    if (track == nullptr) return;
    const Rect r = track->GetScreenRect();
    const bool h = Horizontal(direction_);
    const float extent = h ? r.width : r.height;
    if (extent <= 0.0f) return;
    // With a track starting at 100 and 200 wide, a pointer at 150 gives 0.25, or 0.75 when
    // reversed.
    float n = h ? (screen.x - r.x) / r.width : (screen.y - r.y) / r.height;
    if (Reversed(direction_)) n = 1.0f - n;
    SetNormalizedValue(Mathf::Clamp01(n));
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == 0 && draggable_ && IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button == 0 && draggable_ && IsInteractable()) SetFromPointer(e.position);
}

}  // namespace Engine::UI
