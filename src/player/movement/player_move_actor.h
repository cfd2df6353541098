#pragma once
// Turns the player's body every frame: toward where the stick walks it, or, while aiming, toward
// the aim target (even while walking, so the gun keeps pointing at the monster). After the turn
// the rigid body's velocity is zeroed: Move's push acts only within the physics steps.
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"
#include "player/aim/aim_hooks.h"

namespace Engine {
class Rigidbody;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Common {
class IInput;
}

namespace VeldmarkStudio::Brannock {

class MyThirdPersonCharacter;

class PlayerMoveActor final : public Engine::Component, public IAimedMover {
public:
    Engine::Ref<MyThirdPersonCharacter> thirdPersonCharacter;
    float horizon = 0.0f;
    float vertical = 0.0f;
    Engine::Vector3 desiredVelocity{};
    Engine::Ref<Engine::Transform> cam;
    Engine::Vector3 camForward{};
    // Set by the aim decision.
    bool aimed = false;
    std::vector<Engine::Transform*> targets;  // kept for the content; unused
    // The aiming solvers' target object.
    Engine::Ref<Engine::Transform> fireTarget;
    // The object carrying the stick input (the scene's JoystickInput when not set).
    Engine::Ref<Engine::Transform> JoystickInput;
    Common::IInput* MoveInput = nullptr;
    Engine::Ref<Engine::Rigidbody> myRigidbody;

    [[nodiscard]] Engine::Event<>& LookStart() { return mLookStart; }
    [[nodiscard]] Engine::Event<>& LookRelease() { return mLookRelease; }

    // The aim decision's switches.
    void SetAimed(bool value) override { aimed = value; }
    void SetFireTarget(Engine::Transform* target) override { fireTarget = target; }

    // true: falls with gravity and only its rotation is frozen; false: floats, frozen in place.
    void RigidbodyContol(bool value);
    void OnLookStart();
    void OnLookRelease();
    // Runs `action` after `time` seconds of game time.
    Engine::Routine WaitAndDo(float time, std::function<void()> action);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void FindInput();

    Engine::Event<> mLookStart;
    Engine::Event<> mLookRelease;
};

}  // namespace VeldmarkStudio::Brannock
