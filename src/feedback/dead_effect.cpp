/*
 * Spawns up to two effect objects at the component's position, independently of each other: an
 * empty template name or a failed instantiation skips just that one.
 */
#include "feedback/dead_effect.h"

#include "platform/runtime/engine.h"

namespace VeldmarkStudio::Brannock::Player {

void DeadEffect::Run() {
    const Engine::Vector3 at = transform()->position();
    Engine::World& world = Engine::World::Current();
    if (!DeathSkull.empty()) {
        if (Engine::GameObject* skull = world.Instantiate(DeathSkull)) skull->transform()->SetPosition(at);
    }
    if (!RockHit.empty()) {
        if (Engine::GameObject* rock = world.Instantiate(RockHit)) rock->transform()->SetPosition(at + Engine::Vector3{0.0f, 1.0f, 0.0f});
    }
}

}  // namespace VeldmarkStudio::Brannock::Player
