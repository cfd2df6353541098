#pragma once
// Ready camera-shake animation controllers, for scenes whose content brings none of its own. The
// shakes are baked into state curves (the default shake's noise, fading out over its duration),
// so they play as ordinary animator states driven by triggers. Put the animator on an object of
// its own between the camera mount and the camera, resting at the local origin: an animator with
// curves owns its object's local pose (the curves are offsets from that origin), and a mount
// that zoom tweens move must stay free. The idle states hold the pose the object had when the
// animator was enabled.
//
// Shot shake: default state "cameraShakeIdle"; triggers "CameraBigShakeTrigger",
// "CameraMediumShakeTrigger", "CameraSmallShakeTrigger" and "CameraShakeTrigger" lead (tried in
// that order) to "CameraBigShake", "CameraMediumShake", "CameraSmallShake" and "CameraShake",
// each returning to the idle state when it ends. A trigger set while another shake plays waits
// for the idle state, so a big shot followed by its small shake plays both, one after the other.
// Hit shake: default state "Idle"; triggers "Vertical" and "Horizontal" lead to the states of the
// same name (up and down, or side to side), back to "Idle" when done.
// Camera bob: one looping state "Walk" that rocks the camera gently.
#include <memory>

#include "platform/animation/animator_controller.h"
#include "platform/camera/camera_shaker.h"

namespace Engine {

struct ShotShakeSet {
    CameraShakeSettings small{0.04f, 0.6f, 20.0f, 0.15f};
    CameraShakeSettings medium{0.10f, 1.2f, 18.0f, 0.25f};
    CameraShakeSettings big{0.22f, 2.5f, 16.0f, 0.40f};
    CameraShakeSettings plain{};  // the default shake
};

// The shot shake controller.
[[nodiscard]] std::shared_ptr<const AnimatorController> BuildShotShakeController(const ShotShakeSet& set = {});
// The hit shake controller.
[[nodiscard]] std::shared_ptr<const AnimatorController> BuildHitShakeController(
    const CameraShakeSettings& shake = {0.25f, 2.0f, 14.0f, 0.35f});
// A looping bob: `degrees` of roll and a little pitch over each `period` seconds.
[[nodiscard]] std::shared_ptr<const AnimatorController> BuildCameraBobController(float period = 0.9f,
                                                                                 float degrees = 0.8f);

}  // namespace Engine
