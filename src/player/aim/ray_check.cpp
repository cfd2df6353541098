/*
 * Casts one ray against both masks and sorts the first hit by its layer, so a single cast settles
 * both range and blocking; RayHitEvent is raised on every check, misses included.
 */
#include "player/aim/ray_check.h"

#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Brannock {

bool RayCheck::Check() {
    const Engine::Transform* t = transform();
    bool reached = false;
    if (Engine::Physics::Raycast(t->position(), t->forward(), hit, MaxDistance, UseLayerMask | BlockingLayerMask)) {
        const Engine::GameObject* struck = hit.collider != nullptr ? hit.collider->gameObject() : nullptr;
        reached = struck != nullptr && Engine::MaskHas(UseLayerMask, struck->layer());
    }
    RayHitEvent.Invoke(reached);
    return reached;
}

}  // namespace VeldmarkStudio::Brannock
