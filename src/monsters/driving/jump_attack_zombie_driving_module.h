#pragma once
// Monsters that leap at the player from between their stopping and jumping distances, at most
// once every 4 s of game time (counted from when they are made, too).
#include "monsters/driving/walk_zombie_driving_module.h"
#include "platform/physics/physics.h"

namespace VeldmarkStudio::Brannock {

class JumpController;

class JumpAttackZombieDrivingModule : public WalkZombieDrivingModule {
public:
    static constexpr float kMaxDeltaTime = 4.0f;

    // Adds a JumpController to the monster.
    JumpAttackZombieDrivingModule(Engine::NavMeshAgent* agent, Engine::Transform* transform,
                                  Engine::Transform* destination, const MonsterSettings& settings);
    ~JumpAttackZombieDrivingModule() override;

    void UpdateDistanceToDestination() override;
    void JumpToDestination() override;
    [[nodiscard]] bool CheckJumpArea() override;
    [[nodiscard]] bool Recharge() const override { return recharge; }
    [[nodiscard]] Brannock::JumpState JumpState() const override { return jumpState; }
    [[nodiscard]] Engine::Event<>& JumpEvent() override { return jumpEvent; }
    [[nodiscard]] float SinceLastLeap() const { return daltaTime; }

protected:
    // Within the distances (stopping distance < distance <= jumping distance).
    [[nodiscard]] bool InJumpDistance() const;
    // Starts the leap itself.
    virtual void Leap();

    Engine::Event<> jumpEvent;
    Brannock::JumpState jumpState = Brannock::JumpState::None;
    bool recharge = false;
    float jumpDistance = -1.0f;
    Engine::Ref<JumpController> jumpController;
    float daltaTime = 0.0f;
    float maxDeltaTime = kMaxDeltaTime;

private:
    Engine::ListenerId doneListener_ = 0;
};

class RushAttackZombieDrivingModule final : public JumpAttackZombieDrivingModule {
public:
    RushAttackZombieDrivingModule(Engine::NavMeshAgent* agent, Engine::Transform* transform,
                                  Engine::Transform* destination, const MonsterSettings& settings);

    // In the jump distance and one of two rays along the monster's front finds the player.
    [[nodiscard]] bool CheckJumpArea() override;

protected:
    void Leap() override;

private:
    Engine::RaycastHit hit;
    Engine::LayerMask layerMask;
    Engine::Vector3 originL{};
    Engine::Vector3 originR{};
    bool returnValue = false;
};

}  // namespace VeldmarkStudio::Brannock
