/*
 * Drives the rigid body from the stick. Awake and Start fill in the body and the camera if they
 * were left unset, and each physics step then writes the whole velocity anew instead of adding to
 * it.
 */
#include "player/movement/move.h"

#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/transform.h"
#include "player/input/joystick_input.h"
#include "player/movement/camera_relative.h"

namespace VeldmarkStudio::Player {

void Move::Awake() {
    if (rigidbody.get() == nullptr) rigidbody = GetComponent<Engine::Rigidbody>();
}

void Move::Start() {
    if (camera.get() == nullptr) {
        if (Engine::GameObject* main = Engine::GameObject::FindWithTag(Engine::Tags::MainCamera)) camera = main->transform();
    }
}

void Move::FixedUpdate() {
    // Returns before any write, so switching off leaves the body's last velocity in place.
    if (!activate) return;
    const Common::JoystickInput* input = Common::JoystickInput::Instance;
    // A missing stick reads as 0, which stops the body.
    h = input != nullptr ? input->Horizontal() : 0.0f;
    v = input != nullptr ? input->Vertical() : 0.0f;
    const Common::CameraAxes axes = Common::CameraAxesOf(camera.get());
    camForward = axes.forward;
    desiredVelocity = Common::CameraRelative(axes, h, v) * power;
    if (Engine::Rigidbody* body = rigidbody.get()) body->SetVelocity(desiredVelocity);
}

}  // namespace VeldmarkStudio::Player
