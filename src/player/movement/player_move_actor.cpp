/*
 * Chooses each frame which way the player's body faces and hands that direction to the body
 * driver. The stick is read first and made relative to the camera; the aim flag then decides
 * whether that direction or the one to the fire target is used. The input is searched for in Start
 * and again in Update for as long as none is found.
 */
#include "player/movement/player_move_actor.h"

#include <string>

#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"
#include "player/input/joystick_input.h"
#include "player/movement/camera_relative.h"
#include "player/movement/my_third_person_character.h"

namespace VeldmarkStudio::Brannock {

void PlayerMoveActor::Awake() {
    if (thirdPersonCharacter.get() == nullptr) thirdPersonCharacter = GetComponent<MyThirdPersonCharacter>();
    if (myRigidbody.get() == nullptr) myRigidbody = GetComponent<Engine::Rigidbody>();
}

void PlayerMoveActor::Start() {
    if (cam.get() == nullptr) {
        if (Engine::GameObject* main = Engine::GameObject::FindWithTag(Engine::Tags::MainCamera)) cam = main->transform();
    }
    FindInput();
    // Gravity is switched on and the position freed 0.2 s after Start.
    StartCoroutine(WaitAndDo(0.2f, [this] { RigidbodyContol(true); }), "WaitAndDo");
}

void PlayerMoveActor::FindInput() {
    if (JoystickInput.get() == nullptr && Common::JoystickInput::Instance != nullptr) {
        JoystickInput = Common::JoystickInput::Instance->transform();
    }
    if (Engine::Transform* t = JoystickInput.get()) MoveInput = t->gameObject()->GetComponent<Common::IInput>();
}

void PlayerMoveActor::Update() {
    if (MoveInput == nullptr) FindInput();
    horizon = MoveInput != nullptr ? MoveInput->Horizontal() : 0.0f;
    vertical = MoveInput != nullptr ? MoveInput->Vertical() : 0.0f;
    const Common::CameraAxes axes = Common::CameraAxesOf(cam.get());
    camForward = axes.forward;
    desiredVelocity = Common::CameraRelative(axes, horizon, vertical);

    MyThirdPersonCharacter* body = thirdPersonCharacter.get();
    if (aimed) {
        Engine::Transform* target = fireTarget.get();
        if (target == nullptr) {
            std::string line = "[";
            line.append(gameObject()->name()).append("] fireTarget 널!!");
            Engine::Debug::Log(line);
            return;
        }
        const Engine::Vector3 toTarget = (target->position() - transform()->position()).normalized();
        if (body != nullptr) {
            // Only a stick at exactly 0 on both axes counts as standing, where the walk animation
            // settles while the body still turns.
            if (horizon == 0.0f && vertical == 0.0f) {
                body->OnlyTurn(toTarget, false, false);
            } else {
                // The forward amount comes from the target's direction, not the stick's, so the
                // legs play a forward walk even when the player backs away.
                body->Move(toTarget, false, false);
            }
        }
    } else if (body != nullptr) {
        // With the stick at rest this is zero, which keeps the heading and plays the standing
        // pose.
        body->Move(desiredVelocity, false, false);
    }
    if (Engine::Rigidbody* rb = myRigidbody.get()) rb->SetVelocity(Engine::Vector3{});
}

void PlayerMoveActor::RigidbodyContol(bool value) {
    Engine::Rigidbody* rb = myRigidbody.get();
    if (rb == nullptr) return;
    rb->SetUseGravity(value);
    rb->SetConstraints(value ? Engine::RigidbodyConstraints::FreezeRotation : Engine::RigidbodyConstraints::FreezeAll);
}

void PlayerMoveActor::OnLookStart() {
    // Set before the event, so listeners already see the new state; SetAimed changes the flag
    // without raising an event.
    aimed = true;
    mLookStart.Invoke();
}

void PlayerMoveActor::OnLookRelease() {
    aimed = false;
    mLookRelease.Invoke();
}

// The action is taken by value so that it lives in the coroutine across the wait.
Engine::Routine PlayerMoveActor::WaitAndDo(float time, std::function<void()> action) {
    co_await Engine::Wait::Seconds(time);
    if (action) action();
}

}  // namespace VeldmarkStudio::Brannock
