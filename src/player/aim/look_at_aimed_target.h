#pragma once
// The aim decision, every frame: aim while the nearest monster's pivot is within AimDistance,
// release otherwise. Aiming switches the solvers (arm and head) and the aim-target swapper on, sets
// the mover aimed and marks the monster; the aim and release events fire only on transitions.
#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "player/weapons/weapon_interfaces.h"

namespace Engine {
class AimIK;
class LookAtIK;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class FindAimTarget;
class FollowCameraTarget;
class IAimedMover;
class IAimTargetMover;

class LookAtAimedTarget final : public Engine::Component, public IAim {
public:
    enum class State { Aim = 0, Release = 1 };

    std::string TargetName = "Aim IK Target";
    IAimedMover* PlayerMoveActor = nullptr;
    Engine::Ref<Engine::AimIK> AimSolver;
    Engine::Ref<Engine::LookAtIK> LookAtSolver;
    IAimTargetMover* PlayerAimSwaper = nullptr;
    Engine::Ref<Brannock::FindAimTarget> FindAimTarget;
    Engine::Ref<Brannock::FollowCameraTarget> FollowCameraTarget;  // found in the scene; not used here
    float AimDistance = 10.0f;
    bool bReleased = true;
    Engine::Ref<Engine::Transform> AimSolverTargetAnchor;  // where the solvers' target rests
    State CurrentState = State::Release;
    State PriviousState = State::Release;
    Engine::Event<> aimEvent;
    Engine::Event<> releaseEvent;

    void Aim();
    void Release();
    // Both states back to Release without an event (resurrection, followed by Release()).
    void Reset();
    // Finds the object named TargetName and makes it the solvers' and the mover's target (the
    // argument is not read).
    void Initializ(Engine::Transform* aimTarget);
    // The object the solvers aim at (found by Initializ).
    [[nodiscard]] Engine::Transform* AimTargetObject() const { return aimTarget_.get(); }

    [[nodiscard]] Engine::Event<>& AimEvent() override { return aimEvent; }
    [[nodiscard]] Engine::Event<>& ReleaseEvent() override { return releaseEvent; }

protected:
    void Start() override;
    void Update() override;

private:
    void SwitchSolvers(bool on);
    Engine::Ref<Engine::Transform> aimTarget_;
};

}  // namespace VeldmarkStudio::Brannock
