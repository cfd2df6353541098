/*
 * Runs a single flight routine that pulls the object towards Target and reports arrival through
 * MoveCompleteEvent. Move stops any earlier routine first, so steps never add up.
 */
#include "feedback/move_to_ui_target.h"

#include "platform/camera/camera.h"
#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Brannock {

void MoveToUITarget::Awake() {
    if (camera.get() == nullptr) camera = Engine::Camera::main();
}

void MoveToUITarget::Move() {
    StopCoroutine(move_);
    move_ = StartCoroutine(Fly(), "MoveToUITarget");
}

void MoveToUITarget::Stop() {
    StopCoroutine(move_);
    move_ = {};
}

Engine::Routine MoveToUITarget::Fly() {
    Engine::Wait::EndOfFrameWait endOfFrame = Engine::Wait::EndOfFrame();
    while (true) {
        co_await endOfFrame;
        Engine::Transform* target = Target.get();
        // A missing target pauses the flight; the routine keeps waiting for one.
        if (target == nullptr) continue;
        const Engine::Vector3 to = target->position();
        const Engine::Vector3 from = transform()->position();
        // Tested before the step: from 20 units off a still target, 22 steps leave about 1.97, so
        // the 23rd pass is the first to report.
        if ((to - from).magnitude() <= kReach) MoveCompleteEvent.Invoke();
        // A fixed share per frame: fast at first, easing in as it arrives.
        transform()->SetPosition(Engine::Vector3::Lerp(from, to, kStepFraction));
    }
}

}  // namespace VeldmarkStudio::Brannock
