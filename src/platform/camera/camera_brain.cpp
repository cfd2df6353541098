#include "platform/camera/camera_brain.h"

#include "platform/camera/camera_rig_system.h"
#include "platform/camera/virtual_camera.h"
#include "platform/math/mathf.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"

namespace Engine {

CameraBrain::CameraBrain(const CameraBrain& other)
    : Component(other),
      defaultBlend(other.defaultBlend),
      blendStyle(other.blendStyle),
      ignoreTimeScale(other.ignoreTimeScale) {}

CameraBrain::~CameraBrain() {
    if (!registered_) return;
    if (World* w = World::CurrentOrNull()) {
        if (CameraRigSystem* s = w->FindService<CameraRigSystem>()) s->Remove(this);
    }
}

void CameraBrain::OnEnable() {
    CameraRigSystem::Of(World::Current()).Add(this);
    registered_ = true;
}

void CameraBrain::OnDisable() {
    if (registered_) CameraRigSystem::Of(World::Current()).Remove(this);
    registered_ = false;
    RestoreOwnPose();
    target_ = nullptr;
    hasTarget_ = false;
    blending_ = false;
}

float CameraBrain::blendProgress() const {
    if (!blending_ || blendDuration_ <= 0.0f) return 1.0f;
    return Mathf::Clamp01(blendElapsed_ / blendDuration_);
}

void CameraBrain::ReadOwnPose(Vector3& position, Quaternion& rotation) {
    Transform* t = transform();
    // Untouched since the brain wrote it: the own pose is the one kept aside. Otherwise someone
    // placed the camera this frame, and that is the new own pose.
    if (!writing_ || t->localPosition() != writtenLocalPosition_ || t->localRotation() != writtenLocalRotation_) {
        ownLocalPosition_ = t->localPosition();
        ownLocalRotation_ = t->localRotation();
    }
    const Transform* p = t->parent();
    position = p != nullptr ? p->TransformPoint(ownLocalPosition_) : ownLocalPosition_;
    rotation = p != nullptr ? p->rotation() * ownLocalRotation_ : ownLocalRotation_;
}

void CameraBrain::Write(Vector3 position, Quaternion rotation) {
    Transform* t = transform();
    t->SetPositionAndRotation(position, rotation);
    writtenLocalPosition_ = t->localPosition();
    writtenLocalRotation_ = t->localRotation();
    lastPosition_ = position;
    lastRotation_ = rotation;
    writing_ = true;
}

void CameraBrain::RestoreOwnPose() {
    if (!writing_) return;
    Transform* t = transform();
    if (t->localPosition() == writtenLocalPosition_ && t->localRotation() == writtenLocalRotation_) {
        t->SetLocalPosition(ownLocalPosition_);
        t->SetLocalRotation(ownLocalRotation_);
    }
    writing_ = false;
}

void CameraBrain::Tick(VirtualCamera* live, float dt, float unscaledDt) {
    Vector3 ownPosition;
    Quaternion ownRotation;
    ReadOwnPose(ownPosition, ownRotation);

    // A target destroyed since the last frame counts as a change too.
    const bool changed = live != target_.get() || (hasTarget_ && target_.get() == nullptr);
    if (changed) {
        fromPosition_ = writing_ ? lastPosition_ : ownPosition;
        fromRotation_ = writing_ ? lastRotation_ : ownRotation;
        target_ = live;
        hasTarget_ = live != nullptr;
        blendDuration_ = blendStyle == CameraBlendStyle::Cut ? 0.0f : defaultBlend;
        blendElapsed_ = 0.0f;
        // Nothing to blend from when the brain is not yet showing anything but the own pose.
        blending_ = blendDuration_ > 0.0f && (writing_ || live != nullptr);
    }

    const Vector3 toPosition = live != nullptr ? live->statePosition() : ownPosition;
    const Quaternion toRotation = live != nullptr ? live->stateRotation() : ownRotation;

    if (blending_) {
        blendElapsed_ += ignoreTimeScale ? unscaledDt : dt;
        // Frame steps summed in single precision fall a hair short of the blend time.
        if (blendElapsed_ + 1e-4f >= blendDuration_) blendElapsed_ = blendDuration_;
        float t = Mathf::Clamp01(blendElapsed_ / blendDuration_);
        if (blendStyle == CameraBlendStyle::EaseInOut) t = t * t * (3.0f - 2.0f * t);
        if (blendElapsed_ >= blendDuration_) blending_ = false;
        if (blending_) {
            Write(Vector3::LerpUnclamped(fromPosition_, toPosition, t), Quaternion::Slerp(fromRotation_, toRotation, t));
            return;
        }
    }
    if (live != nullptr) {
        Write(toPosition, toRotation);
    } else {
        RestoreOwnPose();  // back on the play camera: the transform is its own again
    }
}

}  // namespace Engine
