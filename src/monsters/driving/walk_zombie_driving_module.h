#pragma once
// The driving modules. The walking one is the base of the others:
//   Walk:  approach boost (speed 30 beyond 40 units), never leaps;
//   Throw: as Walk without the boost;
//   JumpAttack: leaps (Jump) from between its stopping and jumping distances, every 4 s at most;
//   RushAttack: as JumpAttack, rushing instead, and only when a ray toward the front finds the player.
#include <memory>

#include "monsters/character_driving_module.h"
#include "platform/math/vector.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace Engine {
class NavMeshAgent;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class MonsterSettings;

class WalkZombieDrivingModule : public ICharacterDrivingModule {
public:
    static constexpr float kAccessSpeed = 30.0f;
    static constexpr float kAccessDistance = 40.0f;

    // Sets the agent's speed and stopping distance from the record.
    WalkZombieDrivingModule(Engine::NavMeshAgent* agent, Engine::Transform* transform, Engine::Transform* destination,
                            const MonsterSettings& settings);

    [[nodiscard]] DrivingState State() const override { return _state; }
    void Stop() override;
    void Run() override;
    void UpdateDistanceToDestination() override;
    void MoveToDestination() override;
    [[nodiscard]] bool CheckAttackArea() override;
    [[nodiscard]] float Speed() const override;
    [[nodiscard]] Engine::Transform* Destination() const override { return _destination.get(); }
    void SetDestination(Engine::Transform* destination) override { _destination = destination; }
    [[nodiscard]] Engine::Event<>& ReachDestinationEvent() override { return _reachDestinationEvent; }
    void JumpToDestination() override {}
    [[nodiscard]] bool CheckJumpArea() override { return false; }
    // Walkers never leap: these three throw NotImplementedException.
    [[nodiscard]] bool Recharge() const override;
    [[nodiscard]] Brannock::JumpState JumpState() const override;
    [[nodiscard]] Engine::Event<>& JumpEvent() override;

    // Straight-line distance to the destination; -1 without one.
    [[nodiscard]] float GetRemainingDistance() const;
    [[nodiscard]] float DistanceToDestination() const { return distanceToDestination; }
    [[nodiscard]] bool IsAccess() const { return isAccess; }
    [[nodiscard]] float DefaultSpeed() const { return defaultSpeed; }

protected:
    // Turns to face the destination without tilting.
    void LookAtDestination();
    [[nodiscard]] Engine::NavMeshAgent* Agent() const { return _agent.get(); }
    [[nodiscard]] Engine::Transform* Self() const { return _transform.get(); }
    bool useAccessSpeed_ = true;

    Engine::Ref<Engine::Transform> _transform;
    Engine::Ref<Engine::Transform> _destination;
    const MonsterSettings* _monsterSettings = nullptr;
    Engine::Ref<Engine::NavMeshAgent> _agent;
    Engine::Event<> _reachDestinationEvent;
    DrivingState _state = DrivingState::Move;
    Engine::Vector3 lookRot{};
    float distanceToDestination = -1.0f;
    float defaultSpeed = 0.0f;
    float accessSpeed = kAccessSpeed;
    float accessDistance = kAccessDistance;
    bool isAccess = false;

private:
    Engine::Vector3 lastRequested_{};
    bool requested_ = false;
};

class ThrowZombieDrivingModule final : public WalkZombieDrivingModule {
public:
    ThrowZombieDrivingModule(Engine::NavMeshAgent* agent, Engine::Transform* transform, Engine::Transform* destination,
                             const MonsterSettings& settings);
};

}  // namespace VeldmarkStudio::Brannock
