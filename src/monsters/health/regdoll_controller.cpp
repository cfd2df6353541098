/*
 * Switches a ragdoll object on or off, and halts a monster through components looked up once in
 * Awake; whatever is absent is skipped.
 */
#include "monsters/health/regdoll_controller.h"

#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"

namespace VeldmarkStudio::Brannock {

void RegdollController::SetActive(bool value) {
    if (Engine::GameObject* model = Model.get()) model->SetActive(value);
}

void NavMeshController::Awake() {
    // Stop relies on these pointers; until Awake has run they are null and it does nothing.
    agent_ = GetComponent<Engine::NavMeshAgent>();
    body_ = GetComponent<Engine::Rigidbody>();
    collider_ = GetComponent<Engine::CapsuleCollider>();
}

void NavMeshController::Stop() {
    if (body_ != nullptr) body_->SetVelocity({0.0f, 0.0f, 0.0f});
    if (agent_ != nullptr) agent_->SetEnabled(false);
    if (collider_ != nullptr) collider_->SetEnabled(false);
}

}  // namespace VeldmarkStudio::Brannock
