/*
 * Compares the body's position with the last accepted one each physics step and undoes a move
 * whose ray meets a wall. lastSafe_ carries the state: placements, long jumps and clear moves
 * update it, blocked moves leave it.
 */
#include "player/movement/keep_out_of_walls.h"

#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Brannock {

const Engine::LayerMask KeepOutOfWalls::kWalls = Engine::MaskOf(Engine::Layers::Props) | Engine::MaskOf(Engine::Layers::Barrier) |
                                                 Engine::MaskOf(Engine::Layers::DoNotEnterSign);

void KeepOutOfWalls::Awake() { body_ = GetComponent<Engine::Rigidbody>(); }

void KeepOutOfWalls::FixedUpdate() {
    Engine::Rigidbody* body = body_.get();
    if (body == nullptr) return;
    const bool placedByTheStage = body->isKinematic() || !body->detectCollisions() ||
                                  Engine::HasAll(body->constraints(), Engine::RigidbodyConstraints::FreezePosition);
    const Engine::Vector3 now = body->position();
    if (placedByTheStage || !lastSafe_) {
        lastSafe_ = now;
        return;
    }
    const Engine::Vector3 travel = now - *lastSafe_;
    const float distance = travel.magnitude();
    // Tiny travel gives no usable direction and does not update lastSafe_, so slow drift adds up
    // until it is checked: two steps of 0.00006 make 0.00012.
    if (distance < 1e-4f) return;
    if (distance > kTeleport) {
        lastSafe_ = now;
        return;
    }
    const Engine::Vector3 from = *lastSafe_ + Engine::Vector3{0.0f, centreHeight, 0.0f};
    if (Engine::Physics::Raycast(from, travel / distance, distance, kWalls, Engine::QueryTriggerInteraction::Ignore)) {
        body->MovePosition(*lastSafe_);
        // Without clearing the velocity, the push would carry the body at the wall again next
        // step.
        body->SetVelocity(Engine::Vector3{});
        ++undone_;
        return;
    }
    lastSafe_ = now;
}

}  // namespace VeldmarkStudio::Brannock
