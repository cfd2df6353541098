/*
 * Turns the state machine's requests into writes on the animator: each sets the speed parameter
 * and plays the idle state, and attacks and jumps fire a trigger on top. When Live() gives null, a
 * request changes neither the animator nor the reported state.
 */
#include "monsters/fsm/zombie_animator_module.h"

#include "platform/animation/animator.h"

namespace VeldmarkStudio::Brannock {

namespace {
constexpr const char* kIdleState = "Idle";
}

ZombieAnimatorModule::ZombieAnimatorModule(Engine::Animator* animator) : _animator(animator) {}

Engine::Animator* ZombieAnimatorModule::Live() {
    Engine::Animator* a = _animator.get();
    if (a == nullptr || !a->hasController()) return nullptr;
    // Reached only with a controller present, so one that arrives late is still resolved. An index
    // left below zero makes the callers skip that parameter.
    if (!resolved_) {
        resolved_ = true;
        speed_ = a->GetParameterIndex("Speed");
        multiply_ = a->GetParameterIndex("MultiplyValueForAttack");
        attack_ = a->GetParameterIndex("Attack");
        jump_ = a->GetParameterIndex("Jump");
    }
    return a;
}

void ZombieAnimatorModule::Idle() {
    Engine::Animator* a = Live();
    if (a == nullptr) return;
    if (speed_ >= 0) a->SetFloat(speed_, 0.0f);
    a->Play(kIdleState);
    state = AnimatorState::Idle;
}

// The speed passed in is not used; 1 simply selects walking.
void ZombieAnimatorModule::Move(float) {
    Engine::Animator* a = Live();
    if (a == nullptr) return;
    a->Play(kIdleState, -1, 0.0f);
    if (speed_ >= 0) a->SetFloat(speed_, 1.0f);
    state = AnimatorState::Move;
}

void ZombieAnimatorModule::Attack() {
    Engine::Animator* a = Live();
    if (a == nullptr) return;
    if (speed_ >= 0) a->SetFloat(speed_, 0.0f);
    a->Play(kIdleState);
    if (attack_ >= 0) a->SetTrigger(attack_);
    // Attack2X() leaves the multiplier at 2, so a normal attack after an angry one has to put it
    // back.
    if (multiply_ >= 0) a->SetFloat(multiply_, 1.0f);
    state = AnimatorState::Attack;
}

void ZombieAnimatorModule::Attack2X() {
    Engine::Animator* a = Live();
    if (a == nullptr) return;
    if (multiply_ >= 0) a->SetFloat(multiply_, 2.0f);
    if (speed_ >= 0) a->SetFloat(speed_, 0.0f);
    a->Play(kIdleState);
    if (attack_ >= 0) a->SetTrigger(attack_);
    state = AnimatorState::Attack;
}

void ZombieAnimatorModule::Jump() {
    Engine::Animator* a = Live();
    if (a == nullptr) return;
    if (speed_ >= 0) a->SetFloat(speed_, 0.0f);
    a->Play(kIdleState, -1, 0.0f);
    if (jump_ >= 0) a->SetTrigger(jump_);
    state = AnimatorState::Jump;
}

}  // namespace VeldmarkStudio::Brannock
