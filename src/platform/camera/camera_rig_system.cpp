/*
 * Keeps the registered virtual cameras, brains and shakers, and runs them in a fixed order each
 * frame. The lists hold plain pointers that this system does not own, so components must remove
 * themselves before they die.
 */
#include "platform/camera/camera_rig_system.h"

#include <algorithm>
#include <memory>

#include "platform/camera/camera_brain.h"
#include "platform/camera/camera_shaker.h"
#include "platform/camera/virtual_camera.h"

namespace Engine {

namespace {
// A brain listed twice would tick twice a frame and blend at double speed.
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveItem(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

CameraRigSystem::CameraRigSystem(World& world) { world.AddSystem(this, kOrder); }

CameraRigSystem& CameraRigSystem::Of(World& world) {
    if (CameraRigSystem* s = world.FindService<CameraRigSystem>()) return *s;
    return world.AddService(std::make_unique<CameraRigSystem>(world));
}

void CameraRigSystem::Add(VirtualCamera* v) { AddOnce(cameras_, v); }
void CameraRigSystem::Remove(VirtualCamera* v) { RemoveItem(cameras_, v); }
void CameraRigSystem::Add(CameraBrain* b) { AddOnce(brains_, b); }
void CameraRigSystem::Remove(CameraBrain* b) { RemoveItem(brains_, b); }
void CameraRigSystem::Add(CameraShaker* s) { AddOnce(shakers_, s); }
void CameraRigSystem::Remove(CameraShaker* s) { RemoveItem(shakers_, s); }

VirtualCamera* CameraRigSystem::LiveVirtualCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : cameras_) {
        if (!v->isLive()) continue;
        // Two live cameras of priority 10 with stamps 3 and 5 give the one stamped 5.
        if (best == nullptr || v->priority > best->priority ||
            (v->priority == best->priority && v->activationStamp() > best->activationStamp())) {
            best = v;
        }
    }
    return best;
}

// LateUpdate is handed only dt, so the unscaled step is kept here for it.
void CameraRigSystem::Update(float /*dt*/, float unscaledDt) { unscaledDt_ = unscaledDt; }

void CameraRigSystem::LateUpdate(float dt) {
    // Must come first: a shake left on a brain's transform would look to ReadOwnPose() like a
    // newly placed camera. Disabled shakers are included.
    for (CameraShaker* s : shakers_) s->RemoveOffset();
    // Poses are refreshed before the brains read them. The loops walk the lists directly, so
    // nothing called from them may add or remove an entry of the list being walked.
    for (VirtualCamera* v : cameras_) {
        if (v->isLive()) v->UpdateState();
    }
    VirtualCamera* live = LiveVirtualCamera();
    for (CameraBrain* b : brains_) {
        // Ticks even when live is null, which is how a brain blends back to its own pose.
        if (b->isActiveAndEnabled() && !b->IsDestroying()) b->Tick(live, dt, unscaledDt_);
    }
    for (CameraShaker* s : shakers_) {
        if (s->isActiveAndEnabled() && !s->IsDestroying()) s->ApplyOffset(dt, unscaledDt_);
    }
}

}  // namespace Engine
