/*
 * Places the camera's helper transforms around the player on each physics step. It first chooses a
 * lead point, which LeadTarget jumps to and aheadTarget eases toward. Then followTarget eases
 * toward the player, or toward a frozen dummy point while the player is too far in z from the lock
 * center. Between is updated last, for use in the next step.
 */
#include "player/camera/follow_camera_target.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/runtime/engine.h"
#include "player/input/joystick_input.h"
#include "player/movement/camera_relative.h"

namespace VeldmarkStudio::Brannock {

namespace {
void Ease(Engine::Transform* t, Engine::Vector3 toward, float fraction) {
    if (t == nullptr) return;
    const Engine::Vector3 from = t->position();
    // Covers a share of the remaining gap: with fraction 0.1 and a goal at 10, a start at 0 moves
    // to 1, then to 1.9.
    t->SetPosition(from + (toward - from) * fraction);
}
}  // namespace

void FollowCameraTarget::Start() {
    if (cam.get() == nullptr) {
        if (Engine::GameObject* main = Engine::GameObject::FindWithTag(Engine::Tags::MainCamera)) cam = main->transform();
    }
}

void FollowCameraTarget::FixedUpdate() {
    Engine::GameObject* p = player.get();
    if (p == nullptr) return;
    const Engine::Vector3 at = p->transform()->position();
    // The clamp keeps a long step from overshooting the goal: 0.02 s at strength 60 would give 1.2
    // and is held to 1.
    const float fraction = Engine::Mathf::Clamp01(Engine::Time::deltaTime() * recoverStrong);

    if (bLookAt && Between.get() != nullptr) {
        pos = Between->position();
    } else if (!activate) {
        pos = at;
    } else {
        const Common::JoystickInput* input = Common::JoystickInput::Instance;
        h = input != nullptr ? input->Horizontal() : 0.0f;
        v = input != nullptr ? input->Vertical() : 0.0f;
        const Common::CameraAxes axes = Common::CameraAxesOf(cam.get());
        camForward = axes.forward;
        desiredVelocity = Common::CameraRelative(axes, h, v) * distance;
        // The lead applies to x and z only; the height stays the player's own.
        pos = Engine::Vector3{at.x + desiredVelocity.x, at.y, at.z + desiredVelocity.z};
    }
    if (Engine::Transform* lead = LeadTarget.get()) lead->SetPosition(pos);
    Ease(aheadTarget.get(), pos, fraction);

    Engine::Vector3 destination = at;
    const Engine::Transform* center = distanceLockCenterTarget.get();
    if (center != nullptr && std::fabs(center->position().z - at.z) > LockBand) {
        Engine::Transform* dummy = distanceLockDummyTarget.get();
        // The dummy is placed once, on the first step outside the band, and is armed again only in
        // the other branch. Until then followTarget heads for the spot where the player crossed
        // the limit.
        if (setAbleDummy && dummy != nullptr) {
            dummy->SetPosition(at);
            setAbleDummy = false;
        }
        if (dummy != nullptr) destination = dummy->position();
    } else {
        setAbleDummy = true;
    }
    Ease(followTarget.get(), destination, fraction);

    if (Engine::Transform* between = Between.get()) {
        if (bLookAt) {
            if (const Engine::Transform* look = LookAtTarget.get()) {
                const Engine::Vector3 l = look->position();
                // A margin of 0 gives the look-at target and 1 the player: with the target at z 0,
                // the player at z 8 and margin 0.25, z becomes 2.
                between->SetPosition(l + (at - l) * Engine::Mathf::Clamp01(margin));
            }
        } else {
            between->SetPosition(at);
        }
    }
}

void FollowCameraTarget::Reposition() {
    for (Engine::Transform* t : {LeadTarget.get(), aheadTarget.get(), followTarget.get(), distanceLockCenterTarget.get(),
                                 distanceLockDummyTarget.get()}) {
        // Clearing the local position puts each helper back on its parent's origin at once,
        // without easing.
        if (t != nullptr) t->SetLocalPosition(Engine::Vector3{});
    }
}

}  // namespace VeldmarkStudio::Brannock
