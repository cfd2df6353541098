/*
 * Runs a projectile through two states, in flight and parked, and tests for hits only in flight.
 * Spwan sets where the first ray starts and wakes the body; each FixedUpdate then casts from
 * previousPosition to the present position and moves that point forward. A hit or the end of its
 * life leads to ReturnToPool, and Despwan parks the object and clears what the next flight must
 * not inherit. Damage is worked out and reported before the return, while effects are spawned
 * after it from saved values.
 */
#include "player/projectiles/exploding_projectile.h"

#include <algorithm>
#include <cmath>

#include "cards/damage_calculator.h"
#include "monsters/damage_interfaces.h"
#include "monsters/monster_settings.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"
#include "player/projectiles/monster_settings_holder.h"
#include "player/weapons/weapon_hooks.h"
#include "pooling/pool_manager.h"

namespace VeldmarkStudio::Brannock {

namespace {
const Engine::Vector3 kParkingPlace{0.0f, 100.0f, 0.0f};
constexpr int kImpactPoolSize = 3;
constexpr int kBloodPoolSize = 6;
}  // namespace

void ExplodingProjectile::Awake() {
    thisRigidbody = GetComponent<Engine::Rigidbody>();
    SetLayerMasks();
}

void ExplodingProjectile::Start() { SetLayerMasks(); }

void ExplodingProjectile::SetLayerMasks() {
    using Engine::Layers::DoNotEnterSign;
    using Engine::Layers::Noting;
    using Engine::Layers::Player;
    using Engine::Layers::PlayerProjectile;
    // A player's shot passes through the player and other player projectiles. A monster's shot
    // skips only the Monster layer, so it can still strike the player.
    playerShotedLayerMask = Engine::AllLayers & ~(Engine::MaskOf(DoNotEnterSign) | Engine::MaskOf(PlayerProjectile) |
                                                  Engine::MaskOf(Player) | Engine::MaskOf(Noting));
    monsterShotedLayerMask = Engine::AllLayers & ~Engine::MaskOf(Engine::Layers::Monster);
}

void ExplodingProjectile::Spwan(Engine::Vector3 position) {
    poolObjectState = PoolObjectState::Spwaned;
    // Parking left this at (0, 100, 0); without the reset the first ray would run from there to
    // the muzzle and could hit anything between.
    previousPosition = position;
    if (Engine::Rigidbody* body = thisRigidbody.get()) {
        body->SetIsKinematic(false);
        body->SetDetectCollisions(true);
    }
}

void ExplodingProjectile::Spwan() { Spwan(transform()->position()); }

void ExplodingProjectile::Despwan() {
    // The state changes first, and FixedUpdate reads it after a hit to learn that the flight is
    // over.
    poolObjectState = PoolObjectState::Despwaned;
    Initialize();
}

void ExplodingProjectile::Initialize() {
    StopCoroutine(moveRoutine);
    if (Engine::Rigidbody* body = thisRigidbody.get()) {
        // Speed left over from this flight would otherwise carry into the next launch.
        body->SetVelocity(Engine::Vector3{});
        body->SetAngularVelocity(Engine::Vector3{});
        body->SetIsKinematic(true);
        body->SetDetectCollisions(false);
    }
    transform()->SetPositionAndRotation(kParkingPlace, Engine::Quaternion::identity());
    previousPosition = kParkingPlace;
    // Spwan does not reset the life clock, so a reused projectile relies on passing through here.
    deltaTime = 0.0f;
}

void ExplodingProjectile::FixedUpdate() {
    if (poolObjectState != PoolObjectState::Spwaned) return;
    CheckCollision(previousPosition);
    // Going on would only add time to the clock that parking has just cleared. In flight, with a
    // 0.02 s step and DeadTime 1.5, a shot lasts about 75 steps.
    if (poolObjectState != PoolObjectState::Spwaned) return;  // it hit something and went back
    previousPosition = transform()->position();
    deltaTime += Engine::Time::fixedDeltaTime();
    if (DeadTime <= deltaTime) ReturnToPool();
}

void ExplodingProjectile::ReturnToPool() {
    if (PoolManager* pools = PoolManager::Instance) {
        pools->Despawn(gameObject()->name());
    }
    if (poolObjectState == PoolObjectState::Spwaned) {
        // Not from a pool (or its pool is gone): park it all the same, so it never hits twice.
        gameObject()->SetActive(false);
        Despwan();
    }
}

ExplodingProjectile::CalculatorInfo ExplodingProjectile::DamageCalculator(const MonsterSettings& monsterSettings) {
    Brannock::DamageCalculator* calculator = Brannock::DamageCalculator::Instance;
    // Without a calculator the hit still counts, for 1 point.
    if (calculator == nullptr) return {1, "default"};
    float d = calculator->GetHitDamageFromPlayer(monsterSettings);
    const char* key = "default";
    // Asked once per hit, so the amount and the key always agree. The critical bonus goes in
    // before resistance is taken off.
    if (calculator->IsCriticalDamage()) {
        d = calculator->GetCriticalDamage(d);
        key = "critical";
    }
    d = calculator->GetDamageThatReflectsMonsterResistance(d, monsterSettings.Propertys(), monsterSettings.Level());
    // The lower bound comes before rounding down: 0.4 becomes 1 and 7.9 becomes 7.
    return {static_cast<int>(std::floor(std::max(d, 1.0f))), key};
}

void ExplodingProjectile::CheckCollision(Engine::Vector3 prevPos) {
    const Engine::Vector3 now = transform()->position();
    direction = now - prevPos;
    dist = Engine::Vector3::Distance(now, prevPos);
    // A projectile that has not moved gives the ray no direction.
    if (dist <= 0.0f) return;
    layerMask = static_cast<int>(playerShoted ? playerShotedLayerMask : monsterShotedLayerMask);
    ray = Engine::Ray(prevPos, direction);
    // The ray is only as long as this step's travel, so nothing ahead of the projectile is hit
    // early.
    if (!Engine::Physics::Raycast(prevPos, direction, hit, dist, static_cast<Engine::LayerMask>(layerMask))) return;

    transform()->SetPosition(hit.point);
    // Bodies whose colliders sit on child bones carry their health on the root.
    Engine::Transform* struck = hit.transform;
    IHaveHealth* health = struck != nullptr ? struck->GetComponentInParent<IHaveHealth>() : nullptr;
    IHaveHit* hitHandler = struck != nullptr ? struck->GetComponentInParent<IHaveHit>() : nullptr;

    if (playerShoted) {
        // Turns the effect's forward axis onto the surface normal, so it faces away from what was
        // struck.
        rot = Engine::Quaternion::FromToRotation(Engine::Vector3::forward(), hit.normal);
        pos = hit.point;
        if (health != nullptr) {
            const auto* holder = struck->GetComponentInParent<IHaveMonsterSettings>();
            const MonsterSettings* settings = holder != nullptr ? holder->GetMonsterSettings() : nullptr;
            if (settings != nullptr) {
                const CalculatorInfo info = DamageCalculator(*settings);
                health->GetDamagedEvent().Invoke(info.Damage, hit.point, info.KeyValue, GunType);
                const bool critical = info.KeyValue == "critical";
                if (IDamageMessage* messages = WeaponSceneHooks::TextMessages) {
                    messages->Show(info.Damage, critical, critical ? 2.0f : 1.5f);
                }
            } else {
                // Shared by all projectiles, so the warning appears once per run, not once per
                // shot.
                static bool warned = false;
                if (!warned) {
                    warned = true;
                    Engine::Debug::LogWarning("[ExplodingProjectile] hit \"" + struck->gameObject()->name() +
                                              "\": it has health but no monster record, so the hit is not priced");
                }
            }
        }
        // Also reached when the target has no health or no record. It receives the start of the
        // step, which lies on the side the shot came from.
        if (hitHandler != nullptr) hitHandler->Hit(prevPos);
    } else {
        rot = Engine::Quaternion::identity();
        pos = hit.point;
    }

    // From here the transform may already be at the parking place, so the effects below use pos
    // and rot. The health pointer is only compared with null after this point.
    ReturnToPool();

    PoolManager* pools = PoolManager::Instance;
    if (pools == nullptr) return;
    if (!impactTemplate.empty()) {
        pools->MakePool(impactTemplate, nullptr, kImpactPoolSize);
        pools->Spawn(impactTemplate, pos, rot);
    }
    if (health != nullptr && !bloodImpactTemplate.empty()) {
        // Turns the blood about the impact's own up axis in 15 degree steps, so k = 2 gives 30
        // degrees and repeated hits do not all look alike.
        const int k = Engine::Random::Range(-1, 5);
        rot = rot * Engine::Quaternion::AngleAxis(15.0f * static_cast<float>(k), Engine::Vector3::up());
        pools->MakePool(bloodImpactTemplate, nullptr, kBloodPoolSize);
        pools->Spawn(bloodImpactTemplate, pos, rot);
    }
}

}  // namespace VeldmarkStudio::Brannock
