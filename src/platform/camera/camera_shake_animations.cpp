/*
 * Builds animator controllers that play camera shakes and a walking bob as keyframed states. Both
 * shake builders start from a looping idle state and hand each shake to ShakeState, which adds the
 * state, lets BakeShake fill its curves and closes with the transition back to idle. Keys and
 * transitions name no state of their own, so each must follow the State call it belongs to.
 */
#include "platform/camera/camera_shake_animations.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/camera/shake_noise.h"

namespace Engine {

namespace {

// Which way a baked shake may move.
struct ShakeAxes {
    // Depth gets half the movement by default, as in CameraShakeSettings. BakeShake scales by
    // these axes and does not read the ones in the settings.
    Vector3 position{1.0f, 1.0f, 0.5f};
    Vector3 rotation{1.0f, 1.0f, 1.0f};
};

// Keys the default shake's noise, strength falling as (1 - t / duration)^2 like the live shaker,
// from rest at the start to rest at the end. Four keys per noise period keep the wobble's shape.
void BakeShake(AnimatorControllerBuilder& b, const CameraShakeSettings& s, ShakeAxes axes) {
    // The floors keep the divisions by duration defined even for zero or negative settings.
    const float duration = std::max(s.duration, 0.02f);
    const float frequency = std::max(s.frequency, 1.0f);
    // The default shake, 0.45 s at 18 Hz, gives 0.45 * 18 * 4 = 32.4, so 33 steps. The lower bound
    // of 2 leaves one noise key halfway; above 64 noise periods the upper bound spaces the keys
    // wider than four per period.
    const int keys = std::clamp(static_cast<int>(std::ceil(duration * frequency * 4.0f)), 2, 256);
    // The rest key is written by hand because the noise is not zero at time 0 on channels with a
    // nonzero phase.
    b.PositionKey(0.0f, Vector3::zero()).RotationKey(0.0f, Vector3::zero());
    for (int i = 1; i < keys; ++i) {
        const float t = duration * static_cast<float>(i) / static_cast<float>(keys);
        const double clock = static_cast<double>(t) * frequency;
        const float fade = 1.0f - t / duration;
        const float strength = fade * fade;
        const Vector3 offset{ShakeNoise::At(clock, 0.0f) * axes.position.x, ShakeNoise::At(clock, 1.7f) * axes.position.y,
                             ShakeNoise::At(clock, 3.1f) * axes.position.z};
        const Vector3 angles{ShakeNoise::At(clock, 4.3f) * axes.rotation.x, ShakeNoise::At(clock, 5.9f) * axes.rotation.y,
                             ShakeNoise::At(clock, 7.3f) * axes.rotation.z};
        b.PositionKey(t, offset * (s.amplitude * strength)).RotationKey(t, angles * (s.rotationAmplitude * strength));
    }
    b.PositionKey(duration, Vector3::zero()).RotationKey(duration, Vector3::zero());
}

void ShakeState(AnimatorControllerBuilder& b, std::string name, const CameraShakeSettings& s, ShakeAxes axes,
                std::string idle) {
    // Uses the same floor as BakeShake, so the state's length matches its last key.
    b.State(std::move(name), std::max(s.duration, 0.02f));
    BakeShake(b, s, axes);
    b.Transition(std::move(idle)).ExitTime(1.0f);
}

}  // namespace

std::shared_ptr<const AnimatorController> BuildShotShakeController(const ShotShakeSet& set) {
    AnimatorControllerBuilder b("CameraShake");
    b.Trigger("CameraBigShakeTrigger").Trigger("CameraMediumShakeTrigger").Trigger("CameraSmallShakeTrigger");
    b.Trigger("CameraShakeTrigger");
    b.Layer("Base Layer");
    b.State("cameraShakeIdle", 1.0f).Loop().Default();
    b.Transition("CameraBigShake").When("CameraBigShakeTrigger");
    b.Transition("CameraMediumShake").When("CameraMediumShakeTrigger");
    b.Transition("CameraSmallShake").When("CameraSmallShakeTrigger");
    b.Transition("CameraShake").When("CameraShakeTrigger");
    ShakeState(b, "CameraBigShake", set.big, {}, "cameraShakeIdle");
    ShakeState(b, "CameraMediumShake", set.medium, {}, "cameraShakeIdle");
    ShakeState(b, "CameraSmallShake", set.small, {}, "cameraShakeIdle");
    ShakeState(b, "CameraShake", set.plain, {}, "cameraShakeIdle");
    return b.Build();
}

std::shared_ptr<const AnimatorController> BuildHitShakeController(const CameraShakeSettings& shake) {
    AnimatorControllerBuilder b("CameraHit");
    b.Trigger("Vertical").Trigger("Horizontal");
    b.Layer("Base Layer");
    b.State("Idle", 1.0f).Loop().Default();
    b.Transition("Vertical").When("Vertical");
    b.Transition("Horizontal").When("Horizontal");
    // Up and down pitches the view; side to side turns it.
    ShakeState(b, "Vertical", shake, {{0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, "Idle");
    ShakeState(b, "Horizontal", shake, {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}, "Idle");
    return b.Build();
}

std::shared_ptr<const AnimatorController> BuildCameraBobController(float period, float degrees) {
    AnimatorControllerBuilder b("CameraBob");
    b.Layer("Base Layer");
    const float length = std::max(period, 0.05f);
    b.State("Walk", length).Loop().Default();
    constexpr int kKeys = 8;
    // Runs to 8 inclusive: the ninth key repeats the first pose, within rounding, so the loop
    // closes without a jump. Eight steps also put keys on the pitch peaks: for 0.8 degrees, step 1
    // has 0.28 pitch, step 2 none but the full 0.8 roll.
    for (int i = 0; i <= kKeys; ++i) {
        const float f = static_cast<float>(i) / kKeys;
        const float phase = 6.2831853f * f;
        // Roll once per period, pitch twice (one dip per step).
        b.RotationKey(f * length, {0.35f * degrees * std::sin(2.0f * phase), 0.0f, degrees * std::sin(phase)});
    }
    return b.Build();
}

}  // namespace Engine
