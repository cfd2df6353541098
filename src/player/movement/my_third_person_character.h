#pragma once
// The body driver: turns a wanted direction into turning the body and the locomotion
// parameters of its animation controller ("Forward", "Turn", "Crouch", "OnGround", "Jump",
// "JumpLeg"). The player never crouches or jumps, and the walking itself is the rigid body's
// (Move); this only turns and animates. There is no ground check: the body counts as grounded.
#include <memory>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class Animator;
class Rigidbody;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class MyThirdPersonCharacter final : public Engine::Component {
public:
    // Tuning (content).
    float m_MovingTurnSpeed = 360.0f;      // degrees per second at full forward
    float m_StationaryTurnSpeed = 180.0f;  // degrees per second standing
    float m_JumpPower = 12.0f;
    float m_GravityMultiplier = 2.0f;
    float m_RunCycleLegOffset = 0.2f;
    float m_MoveSpeedMultiplier = 1.0f;
    float m_AnimSpeedMultiplier = 1.0f;
    float m_GroundCheckDistance = 0.1f;

    // Working state.
    float m_TurnAmount = 0.0f;
    float m_ForwardAmount = 0.0f;
    Engine::Vector3 m_GroundNormal{0.0f, 1.0f, 0.0f};
    bool m_IsGrounded = true;
    bool m_Crouching = false;
    float m_CapsuleHeight = 1.8f;
    Engine::Vector3 m_CapsuleCenter{0.0f, 0.9f, 0.0f};

    // The animation controller driven (the one on this object or below it when not set).
    Engine::Ref<Engine::Animator> animator;

    // Turns toward `move` (a world direction; longer than 1 is normalised) and animates walking.
    void Move(Engine::Vector3 move, bool crouch, bool jump);
    // Turns the same way but lets "Forward" and "Turn" settle to 0 over 0.1 s: facing a target
    // while standing.
    void OnlyTurn(Engine::Vector3 move, bool crouch, bool jump);

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;

private:
    void TakeDirection(Engine::Vector3 move);
    void ApplyExtraTurnRotation();
    void HandleAirborneMovement();
    void UpdateAnimator(Engine::Vector3 move);
    void BindParameters();

    Engine::Ref<Engine::Rigidbody> rigidbody_;
    const void* boundController_ = nullptr;
    int forward_ = -1, turn_ = -1, crouch_ = -1, onGround_ = -1, jump_ = -1, jumpLeg_ = -1;
};

}  // namespace VeldmarkStudio::Brannock
