/*
 * Starts and stops the bob by enabling or disabling an animator, taken from this object in Awake
 * when none is set.
 */
#include "player/camera/camera_native_walk.h"

#include "platform/runtime/game_object.h"
#include "platform/animation/animator.h"
#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Brannock {

void CameraNativeWalk::Awake() {
    if (mAnimator.get() == nullptr) mAnimator = GetComponent<Engine::Animator>();
}

void CameraNativeWalk::Run() {
    if (Engine::Animator* a = mAnimator.get()) a->SetEnabled(true);
}

void CameraNativeWalk::Stop() {
    if (Engine::Animator* a = mAnimator.get()) a->SetEnabled(false);
    // Comes after the animator is switched off, so its last pose does not remain as a tilt.
    transform()->SetLocalRotation(Engine::Quaternion::identity());
}

}  // namespace VeldmarkStudio::Brannock
