/*
 * Moves camera rig objects after a target and turns them toward points. Both followers measure
 * their offset once in Start and subtract it from the target's position on each physics step, so a
 * target that is missing in Start leaves the offset at its preset value. LookAhead changes
 * rotation only, either at once or through a coroutine that is replaced for each new point.
 */
#include "player/camera/cam_follow.h"

#include "platform/runtime/engine.h"

namespace VeldmarkStudio::Camera {

namespace {
// A fixed axis keeps the follower's own coordinate: own (1, 2, 3) and wanted (4, 5, 6) with only
// fixY set give (4, 2, 6).
Engine::Vector3 Follow(Engine::Vector3 own, Engine::Vector3 wanted, bool fixX, bool fixY, bool fixZ) {
    return {fixX ? own.x : wanted.x, fixY ? own.y : wanted.y, fixZ ? own.z : wanted.z};
}
}  // namespace

void CamFollow::Start() {
    if (const Engine::Transform* t = target.get()) gab = t->position() - transform()->position();
}

void CamFollow::FixedUpdate() {
    const Engine::Transform* t = target.get();
    if (t == nullptr) return;
    pos = Follow(transform()->position(), t->position() - gab, fixX, fixY, fixZ);
    transform()->SetPosition(pos);
}

void CustomCamFollow::Start() {
    if (const Engine::Transform* t = aheadTarget.get()) gab = t->position() - transform()->position();
}

void CustomCamFollow::Swap(int targetIndex) {
    if (targetIndex < 0 || static_cast<std::size_t>(targetIndex) >= Targets.size()) return;
    aheadTarget = Targets[static_cast<std::size_t>(targetIndex)];
}

void CustomCamFollow::FixedUpdate() {
    const Engine::Transform* t = aheadTarget.get();
    if (t == nullptr) return;
    pos = Follow(transform()->position(), t->position() - gab, fixX, fixY, fixZ);
    transform()->SetPosition(pos);
}

}  // namespace VeldmarkStudio::Camera

namespace VeldmarkStudio::Brannock {

void LookAhead::Look(Engine::Vector3 target) {
    const Engine::Vector3 d = target - transform()->position();
    // A direction shorter than 0.0001 units gives no usable heading, so the current rotation
    // stays.
    if (d.sqrMagnitude() > 1e-8f) transform()->SetRotation(Engine::Quaternion::LookRotation(d));
}

void LookAhead::SmoothLook(Engine::Vector3 target) {
    // SmoothRoutine never ends by itself; without this stop, two loops would pull the rotation
    // toward different points.
    StopCoroutine(routine_);
    routine_ = StartCoroutine(SmoothRoutine(target), "SmoothLook");
}

Engine::Routine LookAhead::SmoothRoutine(Engine::Vector3 target) {
    for (;;) {
        const Engine::Vector3 d = target - transform()->position();
        if (d.sqrMagnitude() > 1e-8f) {
            targetRotation = Engine::Quaternion::LookRotation(d);
            // Each frame covers a share of the remaining turn: speed 5 at 0.02 s gives 0.1, so the
            // motion slows as it nears the target.
            rot = Engine::Quaternion::Slerp(transform()->rotation(), targetRotation, speed * Engine::Time::deltaTime());
            transform()->SetRotation(rot);
        }
        co_await Engine::Wait::NextFrame();
    }
}

}  // namespace VeldmarkStudio::Brannock
