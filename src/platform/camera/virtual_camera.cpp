/*
 * Works out a camera pose from optional follow and look-at targets and keeps it both in the
 * component and on its object, registered with the rig system while enabled.
 */
#include "platform/camera/virtual_camera.h"

#include "platform/camera/camera_rig_system.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"

namespace Engine {

VirtualCamera::VirtualCamera(const VirtualCamera& other)
    : Component(other),
      priority(other.priority),
      follow_(other.follow_),
      lookAt_(other.lookAt_),
      followOffset_(other.followOffset_) {}

VirtualCamera::~VirtualCamera() {
    if (!registered_) return;
    if (World* w = World::CurrentOrNull()) {
        if (CameraRigSystem* s = w->FindService<CameraRigSystem>()) s->Remove(this);
    }
}

void VirtualCamera::OnEnable() {
    CameraRigSystem& rig = CameraRigSystem::Of(World::Current());
    rig.Add(this);
    registered_ = true;
    activationStamp_ = rig.NextStamp();
    // Gives a current pose at once, without waiting for the rig system's next pass.
    UpdateState();
}

void VirtualCamera::OnDisable() {
    if (registered_) CameraRigSystem::Of(World::Current()).Remove(this);
    registered_ = false;
}

void VirtualCamera::UpdateState() {
    Transform* t = transform();
    const Transform* f = follow_.get();
    statePosition_ = f != nullptr ? f->position() + followOffset_ : t->position();
    const Transform* l = lookAt_.get();
    const Vector3 toTarget = l != nullptr ? l->position() - statePosition_ : Vector3::zero();
    // A target within 0.00001 units gives no usable direction, so the current rotation is kept;
    // the same goes for no target, where toTarget is zero.
    stateRotation_ = toTarget.sqrMagnitude() > 1e-10f ? Quaternion::LookRotation(toTarget) : t->rotation();
    t->SetPositionAndRotation(statePosition_, stateRotation_);
}

}  // namespace Engine
