/*
 * Turns the body toward a wanted direction and feeds the result to the animator. Both public calls
 * first reduce the direction to a turn angle and a forward share in the body's own space, then
 * rotate by them. Move passes the same two amounts to the animation, while OnlyTurn lets them fade
 * out. Parameter indices are looked up again when the animator's controller changes.
 */
#include "player/movement/my_third_person_character.h"

#include <cmath>

#include "platform/animation/animator.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"

namespace VeldmarkStudio::Brannock {

namespace {
constexpr float kDampTime = 0.1f;
}

void MyThirdPersonCharacter::Awake() {
    if (animator.get() == nullptr) animator = GetComponentInChildren<Engine::Animator>(true);
    rigidbody_ = GetComponent<Engine::Rigidbody>();
}

void MyThirdPersonCharacter::BindParameters() {
    Engine::Animator* a = animator.get();
    const void* controller = a != nullptr ? a->controller() : nullptr;
    // The lookups by name run only when the controller differs from the last one bound; losing it
    // resets the indices to -1.
    if (controller == boundController_) return;
    boundController_ = controller;
    if (a == nullptr || controller == nullptr) {
        forward_ = turn_ = crouch_ = onGround_ = jump_ = jumpLeg_ = -1;
        return;
    }
    forward_ = a->GetParameterIndex("Forward");
    turn_ = a->GetParameterIndex("Turn");
    crouch_ = a->GetParameterIndex("Crouch");
    onGround_ = a->GetParameterIndex("OnGround");
    jump_ = a->GetParameterIndex("Jump");
    jumpLeg_ = a->GetParameterIndex("JumpLeg");
}

void MyThirdPersonCharacter::TakeDirection(Engine::Vector3 move) {
    // Shorter vectors keep their length, so a half-pushed stick gives about half the forward
    // amount.
    if (move.sqrMagnitude() > 1.0f) move = move.normalized();
    Engine::Vector3 local = transform()->InverseTransformDirection(move);
    // On the ground plane of the body.
    local = local - m_GroundNormal * Engine::Vector3::Dot(local, m_GroundNormal);
    // Radians, positive to the right: a direction straight to the body's right gives about 1.57
    // with a forward amount of 0. A zero direction gives 0, so the body keeps its heading.
    m_TurnAmount = std::atan2(local.x, local.z);
    m_ForwardAmount = local.z;
}

void MyThirdPersonCharacter::ApplyExtraTurnRotation() {
    const float turnSpeed = Engine::Mathf::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
    // Never past the wanted heading in one frame.
    float degrees = m_TurnAmount * turnSpeed * Engine::Time::deltaTime();
    const float wanted = m_TurnAmount * Engine::Mathf::Rad2Deg;
    // The step grows with the angle left, so the turn slows as it closes in. With 90 degrees to go
    // at 180 per second and a 0.02 s frame it is 1.57 * 180 * 0.02, about 5.7 degrees; only a long
    // frame reaches this cap.
    if (std::fabs(degrees) > std::fabs(wanted)) degrees = wanted;
    transform()->Rotate(Engine::Vector3{0.0f, degrees, 0.0f});
}

void MyThirdPersonCharacter::HandleAirborneMovement() {
    Engine::Rigidbody* body = rigidbody_.get();
    if (body == nullptr || !body->useGravity()) return;
    // The physics already applies gravity once, so only the excess is added: a multiplier of 2
    // adds one more gravity.
    const Engine::Vector3 extra = Engine::Physics::gravity() * m_GravityMultiplier - Engine::Physics::gravity();
    body->AddForce(extra, Engine::ForceMode::Acceleration);
}

void MyThirdPersonCharacter::Move(Engine::Vector3 move, bool crouch, bool jump) {
    (void)jump;  // the player never jumps with the body driver
    m_Crouching = crouch;
    // Must come first, as the turn and the animator both read the amounts it sets.
    TakeDirection(move);
    ApplyExtraTurnRotation();
    if (!m_IsGrounded) HandleAirborneMovement();
    UpdateAnimator(move);
}

void MyThirdPersonCharacter::OnlyTurn(Engine::Vector3 move, bool crouch, bool jump) {
    (void)jump;
    m_Crouching = crouch;
    TakeDirection(move);
    ApplyExtraTurnRotation();
    BindParameters();
    Engine::Animator* a = animator.get();
    if (a == nullptr) return;
    const float dt = Engine::Time::deltaTime();
    a->SetFloat(forward_, 0.0f, kDampTime, dt);
    a->SetFloat(turn_, 0.0f, kDampTime, dt);
}

void MyThirdPersonCharacter::UpdateAnimator(Engine::Vector3 move) {
    BindParameters();
    Engine::Animator* a = animator.get();
    if (a == nullptr) return;
    a->SetFloat(forward_, m_ForwardAmount);
    a->SetFloat(turn_, m_TurnAmount);
    a->SetBool(crouch_, m_Crouching);
    a->SetBool(onGround_, m_IsGrounded);
    if (!m_IsGrounded) {
        const Engine::Rigidbody* body = rigidbody_.get();
        a->SetFloat(jump_, body != nullptr ? body->velocity().y : 0.0f);
    } else {
        // Which leg leads, from where the run cycle is, so a jump would start on the right foot.
        const Engine::AnimatorStateInfo state = a->GetCurrentAnimatorStateInfo(0);
        // normalizedTime counts whole loops too, so only the fraction is kept: 3.4 + 0.2 gives
        // 0.6, the second half, and the sign is -1.
        const float cycle = Engine::Mathf::Repeat(state.normalizedTime + m_RunCycleLegOffset, 1.0f);
        const float jumpLeg = (cycle < 0.5f ? 1.0f : -1.0f) * m_ForwardAmount;
        a->SetFloat(jumpLeg_, jumpLeg);
    }
    // Walking plays at the tuned speed; standing and airborne at normal speed.
    a->SetSpeed(m_IsGrounded && move.sqrMagnitude() > 0.0f ? m_AnimSpeedMultiplier : 1.0f);
}

}  // namespace VeldmarkStudio::Brannock
