/*
 * Start finds the body and camera once; each physics step then turns the input axes into a world
 * velocity and overwrites the body's own.
 */
#include "player/movement/common_move.h"

#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"
#include "player/input/i_input.h"
#include "player/movement/camera_relative.h"

namespace VeldmarkStudio::Common {

void Move::Start() {
    rigidbody = GetComponent<Engine::Rigidbody>();
    if (Engine::Rigidbody* body = rigidbody.get()) body->SetUseGravity(false);
    if (camera.get() == nullptr) {
        if (Engine::GameObject* main = Engine::GameObject::FindWithTag(Engine::Tags::MainCamera)) camera = main->transform();
    }
}

void Move::FixedUpdate() {
    // Without an input both axes are 0, which stops the body.
    h = userInput != nullptr ? userInput->Horizontal() : 0.0f;
    v = userInput != nullptr ? userInput->Vertical() : 0.0f;
    const CameraAxes axes = CameraAxesOf(camera.get());
    camForward = axes.forward;
    Engine::Vector3 velocity = CameraRelative(axes, h, v) * power;
    // Locks act on world axes, after the camera's turn, so xLock under a camera facing +x cancels
    // forward motion, not strafing.
    if (xLock) velocity.x = 0.0f;
    if (yLock) velocity.y = 0.0f;
    if (zLock) velocity.z = 0.0f;
    desiredVelocity = velocity;
    if (Engine::Rigidbody* body = rigidbody.get()) {
        body->SetVelocity(velocity);
        body->SetAngularVelocity(Engine::Vector3{});
    }
}

}  // namespace VeldmarkStudio::Common
