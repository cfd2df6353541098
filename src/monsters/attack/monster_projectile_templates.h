#pragma once
// The monsters' thrown projectiles as object templates: a small tumbling body on a rigidbody
// with the exploding-projectile component, and its impact effect "<projectile>_Impact" carrying
// the grenade that hurts the player.
#include <string>
#include <string_view>

namespace Engine {
class World;
}

namespace VeldmarkStudio::Brannock {

class ProjectileSettings;

namespace MonsterProjectileTemplates {

// The impact template of a projectile template made here.
[[nodiscard]] std::string ImpactOf(std::string_view bombTemplate);
// Registers the projectile and impact templates of `settings` that the world does not have yet.
void Register(Engine::World& world, const ProjectileSettings& settings);

}  // namespace MonsterProjectileTemplates

}  // namespace VeldmarkStudio::Brannock
