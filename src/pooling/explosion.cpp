/*
 * Turns a burst at the object's position into damage through a sphere overlap query. The pooled
 * version deals its damage as it is spawned, then counts down in Update until it asks the pool
 * manager to take it back; Despwan resets the effect and the timer for the next use. The plain
 * version has no pool or timer and applies a fixed amount instead of asking the damage calculator.
 */
#include "pooling/explosion.h"

#include <cmath>

#include "cards/damage_calculator.h"
#include "monsters/damage_interfaces.h"
#include "platform/effects/effect_presets.h"
#include "platform/effects/particle_system.h"
#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"
#include "player/projectiles/monster_settings_holder.h"
#include "player/weapons/weapon_hooks.h"
#include "pooling/pool_manager.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

namespace ObjectPool {

void Explosion::Awake() { particle_ = GetComponentInChildren<Engine::ParticleSystem>(true); }

// The position argument is ignored: Boom measures from the transform, so the object must already
// stand at the blast point when this is called.
void Explosion::Spwan(Engine::Vector3) {
    state_ = PoolObjectState::Spwaned;
    Boom();
}

void Explosion::Spwan() {
    state_ = PoolObjectState::Spwaned;
    Boom();
}

void Explosion::Despwan() {
    state_ = PoolObjectState::Despwaned;
    Reset();
}

void Explosion::Reset() {
    if (Engine::ParticleSystem* ps = particle_.get()) {
        ps->Clear();
        ps->Simulate(ps->main.duration);
        ps->Play();
    }
    elapsed_ = 0.0f;
}

// Components are looked up on the collider's own object. The buffer holds 64 colliders, and
// overlaps beyond that are not considered.
void Explosion::Boom() {
    const Engine::Vector3 here = transform()->position();
    const int n = Engine::Physics::OverlapSphereNonAlloc(here, radius, colliders_);
    for (int i = 0; i < n; ++i) {
        Engine::Collider* c = colliders_[static_cast<std::size_t>(i)];
        Engine::GameObject* o = c != nullptr ? c->gameObject() : nullptr;
        if (o == nullptr || o->CompareTag(Engine::Tags::Player)) continue;
        lastHealth_ = o->GetComponent<IHaveHealth>();
        if (lastHealth_ != nullptr) {
            const auto* holder = o->GetComponent<IHaveMonsterSettings>();
            const MonsterSettings* settings = holder != nullptr ? holder->GetMonsterSettings() : nullptr;
            // Damage needs both the monster's settings and the calculator; if either is absent the
            // health event is skipped, yet the hit reaction below still runs.
            if (settings != nullptr && DamageCalculator::Instance != nullptr) {
                const int damage =
                    DamageCalculator::Instance->GetAirStrikeDamageDealt(*settings, GlobalDataController::AirStrikeDamage);
                lastHealth_->GetDamagedEvent().Invoke(damage, c->transform()->position(), "default",
                                                      ProjectileSettings::GunType::Global_0);
                if (IDamageMessage* messages = WeaponSceneHooks::TextMessages) messages->Show(damage, false, 1.5f);
            }
        }
        lastHit_ = o->GetComponent<IHaveHit>();
        if (lastHit_ != nullptr) lastHit_->HitByGlobalDamage();
    }
}

void Explosion::Update() {
    if (state_ != PoolObjectState::Spwaned) return;
    // The count starts from zero because Reset cleared it on the last return. With DeathTimer at 4
    // and frames of 0.5 s, the eighth frame asks for the return; with no pool manager the request
    // is retried every frame.
    elapsed_ += Engine::Time::deltaTime();
    if (elapsed_ >= DeathTimer) {
        if (PoolManager* pools = PoolManager::Instance) pools->Despawn(gameObject()->name());
    }
}

// The lambda holds its own copies of name and radius, so the template can build objects after the
// arguments are gone. The object is created under the template's name, and Update hands the
// object's name to Despawn.
Engine::ObjectTemplate MakeAirStrikeExplosionTemplate(std::string name, float radius) {
    return Engine::ObjectTemplate{name, [name, radius](Engine::Transform* parent) {
                                      Engine::GameObject* o = Engine::GameObject::Create(name, parent);
                                      Engine::ConfigureEffect(*o->AddComponent<Engine::ParticleSystem>(), Engine::EffectPreset::Explosion);
                                      o->AddComponent<Explosion>()->radius = radius;
                                      return o;
                                  }};
}

}  // namespace ObjectPool

namespace Boom {

void Explosion::Boom() {
    constexpr float kRadius = 3.0f;
    std::array<Engine::Collider*, 64> found{};
    const int n = Engine::Physics::OverlapSphereNonAlloc(transform()->position(), kRadius, found);
    for (int i = 0; i < n; ++i) {
        Engine::GameObject* o = found[static_cast<std::size_t>(i)] != nullptr ? found[static_cast<std::size_t>(i)]->gameObject() : nullptr;
        // Selects by the Monster tag instead of excluding the player, and reports the explosion's
        // own position, not the victim's, with the damage.
        if (o == nullptr || !o->CompareTag("Monster")) continue;
        if (auto* health = o->GetComponent<IHaveHealth>()) {
            health->GetDamagedEvent().Invoke(damage, transform()->position(), "default", ProjectileSettings::GunType::Explosion_0);
        }
    }
}

}  // namespace Boom

}  // namespace VeldmarkStudio::Brannock
