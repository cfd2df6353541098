/*
 * Turns shake requests into animator triggers. The shot and hit shakes go through PlayFromStart,
 * which returns to an idle state before it sets the trigger, while CameraShaker sets its trigger
 * alone. Without an animator a request has no effect.
 */
#include "player/camera/camera_shakes.h"

#include "platform/animation/animator.h"
#include "platform/random/random.h"

namespace VeldmarkStudio::Brannock {

namespace {
void PlayFromStart(Engine::Animator& a, const char* state, const char* trigger) {
    // Going back to idle first cuts short a shake still in progress, so the new trigger acts from
    // a known state.
    a.Play(state, -1, 0.0f);
    a.SetTrigger(trigger);
}
}  // namespace

void CameraShakeForProjectile::Shake() {
    Engine::Animator* a = CamerShakeAnimator.get();
    if (a == nullptr) return;
    if (powerType == 2) {
        PlayFromStart(*a, "cameraShakeIdle", "CameraBigShakeTrigger");
    } else if (powerType == 1) {
        PlayFromStart(*a, "cameraShakeIdle", "CameraMediumShakeTrigger");
    } else if (powerType == 0) {
        PlayFromStart(*a, "cameraShakeIdle", "CameraSmallShakeTrigger");
    }
    PlayFromStart(*a, "cameraShakeIdle", "CameraSmallShakeTrigger");
}

void CameraShaker::Shake() {
    if (Engine::Animator* a = CamerShakeAnimator.get()) a->SetTrigger("CameraShakeTrigger");
}

namespace Camera {

void CameraHit::RandomShake() {
    // The upper bound is exclusive, so the draw is 0 or 1.
    if (Engine::Random::Range(0, 2) == 0) {
        VerticalShake();
    } else {
        HorizontalShake();
    }
}

void CameraHit::VerticalShake() {
    if (Engine::Animator* a = animator.get()) PlayFromStart(*a, "Idle", "Vertical");
}

void CameraHit::HorizontalShake() {
    if (Engine::Animator* a = animator.get()) PlayFromStart(*a, "Idle", "Horizontal");
}

}  // namespace Camera
}  // namespace VeldmarkStudio::Brannock
