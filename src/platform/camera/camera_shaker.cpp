/*
 * Layers a decaying noise offset over a camera's local pose. Shake calls only store settings and
 * trauma; the movement happens when the rig system, with which the component registers while
 * enabled, calls ApplyOffset. That records the pose it found and the pose it wrote, and
 * RemoveOffset uses both to put the first back. The two must alternate, or an offset would be
 * recorded as the base.
 */
#include "platform/camera/camera_shaker.h"

#include <cmath>

#include "platform/camera/camera_rig_system.h"
#include "platform/camera/shake_noise.h"
#include "platform/math/mathf.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"

namespace Engine {

namespace {
float Noise(double t, float phase) { return ShakeNoise::At(t, phase); }
}  // namespace

// A copy takes only the public settings: it starts still and unregistered, so its destructor
// leaves the rig system alone unless OnEnable has run.
CameraShaker::CameraShaker(const CameraShaker& other)
    : Component(other), defaultShake(other.defaultShake), ignoreTimeScale(other.ignoreTimeScale) {}

CameraShaker::~CameraShaker() {
    if (!registered_) return;
    if (World* w = World::CurrentOrNull()) {
        if (CameraRigSystem* s = w->FindService<CameraRigSystem>()) s->Remove(this);
    }
}

void CameraShaker::OnEnable() {
    CameraRigSystem::Of(World::Current()).Add(this);
    registered_ = true;
}

void CameraShaker::OnDisable() {
    RemoveOffset();
    if (registered_) CameraRigSystem::Of(World::Current()).Remove(this);
    registered_ = false;
}

void CameraShaker::Shake() { Shake(defaultShake, 1.0f); }

void CameraShaker::Shake(const CameraShakeSettings& settings, float trauma) {
    // The new settings also govern whatever trauma is left from an earlier shake.
    current_ = settings;
    trauma_ = Mathf::Clamp01(trauma_ + trauma);
}

void CameraShaker::StopShaking() { trauma_ = 0.0f; }

void CameraShaker::RemoveOffset() {
    if (!applied_) return;
    Transform* t = transform();
    // Only undo our own writing: if something placed the object since, its placement stands.
    if (t->localPosition() == writtenLocalPosition_ && t->localRotation() == writtenLocalRotation_) {
        t->SetLocalPosition(baseLocalPosition_);
        t->SetLocalRotation(baseLocalRotation_);
    }
    applied_ = false;
}

void CameraShaker::ApplyOffset(float dt, float unscaledDt) {
    if (trauma_ <= 0.0f) return;
    const float step = ignoreTimeScale ? unscaledDt : dt;
    clock_ += static_cast<double>(step) * current_.frequency;
    const float strength = trauma_ * trauma_;
    Transform* t = transform();
    baseLocalPosition_ = t->localPosition();
    baseLocalRotation_ = t->localRotation();
    const Vector3 offset =
        Vector3::Scale(Vector3{Noise(clock_, 0.0f), Noise(clock_, 1.7f), Noise(clock_, 3.1f)}, current_.positionAxes) *
        (current_.amplitude * strength);
    const Vector3 angles =
        Vector3::Scale(Vector3{Noise(clock_, 4.3f), Noise(clock_, 5.9f), Noise(clock_, 7.3f)}, current_.rotationAxes) *
        (current_.rotationAmplitude * strength);
    t->SetLocalPosition(baseLocalPosition_ + offset);
    t->SetLocalRotation(baseLocalRotation_ * Quaternion::Euler(angles));
    // Read back rather than reused, so RemoveOffset's equality test compares against what the
    // transform reports.
    writtenLocalPosition_ = t->localPosition();
    writtenLocalRotation_ = t->localRotation();
    applied_ = true;
    // At 0.45 s, a 0.045 s step takes off 0.1. A duration of zero or less takes off 1, so the
    // shake shows for one frame.
    const float fade = current_.duration > 0.0f ? step / current_.duration : 1.0f;
    trauma_ = Mathf::Max(0.0f, trauma_ - fade);
}

}  // namespace Engine
