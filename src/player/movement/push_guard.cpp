#include "player/movement/push_guard.h"

#include <algorithm>
#include <array>

#include "platform/runtime/game_object.h"

namespace VeldmarkStudio::Brannock {

void PushGuard::Awake() { body_ = GetComponent<Engine::Rigidbody>(); }

std::optional<Engine::RaycastHit> PushGuard::Underfoot(Engine::Vector3 at, float fromHeight) const {
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(Engine::Vector3{at.x, fromHeight, at.z}, Engine::Vector3{0.0f, -1.0f, 0.0f}, hit, centreHeight + 1.0f,
                                  kWalls | kGround, Engine::QueryTriggerInteraction::Ignore)) {
        return std::nullopt;
    }
    return hit;
}

bool PushGuard::InWall(Engine::Vector3 at) const {
    std::array<Engine::Collider*, 1> found{};
    return Engine::Physics::OverlapSphereNonAlloc(at + Engine::Vector3{0.0f, centreHeight, 0.0f}, radius * 0.5f, found, kWalls,
                                                  Engine::QueryTriggerInteraction::Ignore) > 0;
}

bool PushGuard::InOrThroughWall(Engine::Vector3 safe, Engine::Vector3 at) const {
    if (InWall(at)) return true;
    // A hard push can carry the centre clean across a thin fence within one step. The last safe
    // centre is at least half a radius from any wall, so the look starts well outside the fence.
    const Engine::Vector3 travel = at - safe;
    const float distance = travel.magnitude();
    return distance > 1e-4f && Engine::Physics::Raycast(safe + Engine::Vector3{0.0f, centreHeight, 0.0f}, travel / distance, distance, kWalls,
                                                        Engine::QueryTriggerInteraction::Ignore);
}

void PushGuard::Guard() {
    Engine::Rigidbody* body = body_.get();
    if (body == nullptr) return;
    const bool placedByTheStage = body->isKinematic() || !body->detectCollisions() ||
                                  Engine::HasAll(body->constraints(), Engine::RigidbodyConstraints::FreezePosition);
    Engine::Vector3 now = body->position();
    if (placedByTheStage || !lastSafe_ || (now - *lastSafe_).magnitude() > kTeleport) {
        lastSafe_ = now;
        return;
    }
    const Engine::Vector3 safe = *lastSafe_;
    if ((now - safe).magnitude() < 1e-4f) return;

    // Looked at from the higher of the two centres: a centre pushed below the ground's top would
    // start the look inside the tile and miss it, and the last safe one may be beside a fence the
    // body now stands on.
    const std::optional<Engine::RaycastHit> underfoot = Underfoot(now, std::max(safe.y, now.y) + centreHeight);
    const bool onAWall = underfoot && underfoot->collider != nullptr && Engine::MaskHas(kWalls, underfoot->collider->gameObject()->layer());
    // A body the stage placed in a wall's edge is let go rather than held there for good.
    if ((onAWall || InOrThroughWall(safe, now)) && !InWall(safe)) {
        body->MovePosition(safe);
        body->SetVelocity(Engine::Vector3{});
        ++wallCrossingsUndone_;
        return;
    }
    if (underfoot && !onAWall && now.y < underfoot->point.y - kSinkTolerance) {
        now.y = underfoot->point.y;
        body->MovePosition(now);
        Engine::Vector3 v = body->velocity();
        if (v.y < 0.0f) v.y = 0.0f;
        body->SetVelocity(v);
        ++sinksLifted_;
    }
    lastSafe_ = now;
}

}  // namespace VeldmarkStudio::Brannock
