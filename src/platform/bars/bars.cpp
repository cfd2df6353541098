/*
 * Gathers what is needed to draw each bar: the fill from a Bar, the place from a BarFollowObject
 * and the fade from the canvas groups. Refresh() caches the projected position and drawable() only
 * reads that cache, so a bar is placed as of the last refresh. Enabled renderers share one list of
 * plain pointers, which OnEnable, OnDisable and the destructor keep in step.
 */
#include "platform/bars/bars.h"

#include <algorithm>

#include "platform/camera/camera.h"
#include "platform/math/mathf.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/ui/canvas_group.h"

namespace Engine {

namespace {
std::vector<BarFilledRenderer*>& EnabledRenderers() {
    static std::vector<BarFilledRenderer*> renderers;
    return renderers;
}
// Does nothing when the renderer is not listed, so the destructor can call it after OnDisable
// already has.
void Forget(BarFilledRenderer* r) {
    auto& list = EnabledRenderers();
    list.erase(std::remove(list.begin(), list.end(), r), list.end());
}
}  // namespace

float Bar::fill() const {
    if (maximum_ <= 0) return 0.0f;
    // The casts come before the division because 50 / 100 in integers would be 0; 150 of 100
    // clamps to 1.
    return Mathf::Clamp01(static_cast<float>(current_) / static_cast<float>(maximum_));
}

void BarFollowObject::SetFollowObject(GameObject* target) {
    target_ = target;
    Refresh();
}

void BarFollowObject::SetCamera(Camera* camera) { camera_ = camera; }

void BarFollowObject::Refresh() {
    GameObject* target = target_.get();
    Camera* camera = camera_.get();
    if (camera == nullptr) camera = Camera::main();
    if (target == nullptr || target->IsDestroying() || camera == nullptr) {
        onScreen_ = false;
        return;
    }
    const Vector3 p = camera->WorldToScreenPoint(target->transform()->position() + worldOffset_);
    screenPosition_ = Vector2{p.x, p.y} + screenOffset_;
    // Tests depth alone: a point beyond the screen's edge still counts, while one behind the
    // camera would project mirrored.
    onScreen_ = p.z > 0.0f;
}

// Leaves bar_ and follow_ null so that a clone does not read the original's components; Awake and
// Start find its own.
BarFilledRenderer::BarFilledRenderer(const BarFilledRenderer& other)
    : Component(other),
      barColor_(other.barColor_),
      backgroundColor_(other.backgroundColor_),
      size_(other.size_),
      screenPosition_(other.screenPosition_),
      direction_(other.direction_),
      opacity_(other.opacity_) {}

BarFilledRenderer::~BarFilledRenderer() { Forget(this); }

void BarFilledRenderer::Awake() {
    bar_ = GetComponent<Bar>();
    follow_ = GetComponent<BarFollowObject>();
}

void BarFilledRenderer::Start() { Awake(); }

void BarFilledRenderer::OnEnable() {
    auto& list = EnabledRenderers();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void BarFilledRenderer::OnDisable() { Forget(this); }

const std::vector<BarFilledRenderer*>& BarFilledRenderer::Enabled() { return EnabledRenderers(); }

BarDrawable BarFilledRenderer::drawable() const {
    BarDrawable d;
    d.size = size_;
    d.direction = direction_;
    d.barColor = barColor_;
    d.backgroundColor = backgroundColor_;
    d.opacity = opacity_;
    // Without a Bar the renderer draws full; with 30 of 120 the fill is 0.25.
    d.fill = bar_ != nullptr ? bar_->fill() : 1.0f;
    if (follow_ != nullptr) {
        d.center = follow_->screenPosition();
        d.visible = follow_->onScreen();
    } else {
        d.center = screenPosition_;
        d.visible = true;
    }
    // Bars usually sit in the head-up display's group, which fades them in and out with it.
    d.opacity = opacity_ * UI::GroupStateOf(*this).alpha;
    d.visible = d.visible && isActiveAndEnabled() && !IsDestroying() && d.opacity > 0.0f;
    return d;
}

}  // namespace Engine
