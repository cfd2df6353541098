/*
 * Builds the object templates behind a monster's throw and registers them with the world under
 * names derived from the projectile settings. Register gets the effect's name from the bomb's
 * through ImpactOf, then adds whichever of the two templates the world lacks. Both are factories
 * that can run after Register has returned, so they capture the names and the size choice by
 * value. Bomb and impact are tied by name alone: the bomb carries the impact's name, and
 * ThrowAttackModule derives the same one through ImpactOf.
 */
#include "monsters/attack/monster_projectile_templates.h"

#include "monsters/attack/monster_exploding_projectile.h"
#include "monsters/attack/monster_grenade.h"
#include "platform/effects/effect_presets.h"
#include "platform/effects/particle_system.h"
#include "platform/graphics/renderers.h"
#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/world.h"
#include "pooling/pooled_object_catalog.h"
#include "player/projectile_settings.h"

namespace VeldmarkStudio::Brannock {

namespace {
constexpr float kThrowMass = 0.4f;
constexpr float kBoulderMass = 0.5f;
}  // namespace

std::string MonsterProjectileTemplates::ImpactOf(std::string_view bombTemplate) {
    // An empty name stays empty instead of becoming a bare "_Impact", so callers can test the
    // result; "Boulder" gives "Boulder_Impact".
    return bombTemplate.empty() ? std::string{} : std::string(bombTemplate) + "_Impact";
}

void MonsterProjectileTemplates::Register(Engine::World& world, const ProjectileSettings& settings) {
    const std::string bomb = settings.bombTemplate;
    if (bomb.empty()) return;
    const std::string impact = ImpactOf(bomb);
    // Settings may share a bomb, so the first registration stays and a repeated call adds nothing.
    // Each template is looked up separately, so having one does not keep the other out.
    if (world.FindTemplate(impact) == nullptr) {
        world.RegisterTemplate({impact, [impact](Engine::Transform* parent) {
                                    Engine::GameObject* o = Engine::GameObject::Create(impact, parent);
                                    Engine::ConfigureEffect(*o->AddComponent<Engine::ParticleSystem>(),
                                                            Engine::EffectPreset::Explosion);
                                    o->AddComponent<MonsterGrenade>()->SetImpactTemplate(impact);
                                    // Poolable: it goes back to its pool when its particles are done.
                                    AddPooledObjectByName(*o, "Impact");
                                    return o;
                                }});
    }
    if (world.FindTemplate(bomb) == nullptr) {
        // The search is case-sensitive and matches anywhere in the name: "IceBoulder" gets size
        // 0.7 and mass 0.5, "boulder" gets 0.35 and 0.4.
        const bool big = bomb.find("Boulder") != std::string::npos;
        world.RegisterTemplate({bomb, [bomb, impact, big](Engine::Transform* parent) {
                                    Engine::GameObject* o = Engine::GameObject::Create(bomb, parent);
                                    const float size = big ? 0.7f : 0.35f;
                                    o->AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Sphere,
                                                                          Engine::Vector3{size, size, size});
                                    auto* body = o->AddComponent<Engine::Rigidbody>();
                                    // Light enough that the records' launch forces carry a throw
                                    // from the throwers' stopping distance to the player.
                                    body->SetMass(big ? kBoulderMass : kThrowMass);
                                    auto* sphere = o->AddComponent<Engine::SphereCollider>();
                                    sphere->SetIsTrigger(true);
                                    // The size is taken as a diameter, so 0.7 gives a radius of
                                    // 0.35. The projectile component receives the same radius
                                    // below; change both together.
                                    sphere->SetRadius(size * 0.5f);
                                    auto* projectile = o->AddComponent<MonsterExplodingProjectile>();
                                    projectile->impactParticle = impact;
                                    projectile->colliderRadius = size * 0.5f;
                                    return o;
                                }});
    }
}

}  // namespace VeldmarkStudio::Brannock
