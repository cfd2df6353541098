/*
 * Computes a canvas's scale and root layout from the screen size, and ties the canvas to its
 * RectTransform and the event system. Awake links the RectTransform, OnEnable registers with the
 * world's EventSystem, and disabling or destroying undoes this. Sizes are worked out on each call,
 * so a screen change needs no notification.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/screen.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"
#include "platform/ui/event_system.h"

namespace Engine::UI {

// Copies settings only: rect_, registeredWith_ and serial_ belong to one instance, and the copy
// gets its own in Awake and on registering.
Canvas::Canvas(const Canvas& other)
    : Component(other),
      sortingOrder_(other.sortingOrder_),
      scaleMode_(other.scaleMode_),
      referenceResolution_(other.referenceResolution_),
      match_(other.match_),
      constantScale_(other.constantScale_) {}

Canvas::~Canvas() {
    if (registeredWith_ != nullptr) registeredWith_->UnregisterCanvas(this);
}

void Canvas::SetReferenceResolution(Vector2 size) {
    // At least 1 per axis, so scaleFactor never divides by zero or takes the logarithm of a
    // negative ratio.
    referenceResolution_ = {size.x > 1.0f ? size.x : 1.0f, size.y > 1.0f ? size.y : 1.0f};
}

void Canvas::SetMatchWidthOrHeight(float match) { match_ = Mathf::Clamp01(match); }

float Canvas::scaleFactor() const {
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) return constantScale_;
    const float logW = std::log2(static_cast<float>(Screen::width()) / referenceResolution_.x);
    const float logH = std::log2(static_cast<float>(Screen::height()) / referenceResolution_.y);
    // On a 2400x1080 screen with a 1280x720 reference the ratios are 1.875 and 1.5; match 1 gives
    // 1.5, and match 0.5 their geometric mean, about 1.68.
    return std::exp2(logW + (logH - logW) * match_);
}

Vector2 Canvas::size() const {
    const float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, since this canvas's own RectTransform reports a canvas too.
    for (const Transform* t = transform()->parent(); t != nullptr; t = t->parent()) {
        if (const RectTransform* r = RectTransform::Of(*t->gameObject()); r != nullptr && r->canvas() != nullptr) return false;
    }
    return true;
}

ElementLayout Canvas::RootLayout() const {
    const float s = scaleFactor();
    ElementLayout l;
    l.rect = Rect(0.0f, 0.0f, static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s);
    l.toScreen.scale = {s, s};
    return l;
}

void Canvas::Awake() {
    rect_ = &RequireRectTransform(*this);
    rect_->canvas_ = this;
}

void Canvas::OnEnable() {
    if (World* w = World::CurrentOrNull()) EventSystem::Install(*w).RegisterCanvas(this);
}

void Canvas::OnDisable() {
    if (registeredWith_ != nullptr) registeredWith_->UnregisterCanvas(this);
}

void Canvas::OnDestroy() {
    if (registeredWith_ != nullptr) registeredWith_->UnregisterCanvas(this);
    // Cleared only if it still points here, so another canvas's link is left alone.
    if (rect_ != nullptr && rect_->canvas_ == this) rect_->canvas_ = nullptr;
}

void Canvas::ForceUpdateCanvases() {
    // Without an event system this does nothing.
    if (EventSystem* es = EventSystem::Current()) es->ApplyLayouts();
}

}  // namespace Engine::UI
