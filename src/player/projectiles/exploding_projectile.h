#pragma once
// A pooled projectile. Every physics step it casts a ray along the path it travelled since the
// previous step, so a fast shot cannot pass through a monster between two steps. A player shot
// that reaches something with health prices the hit through the damage calculator, fires that
// target's damaged event once (damage, hit point, key, gun type), shows the damage number, tells
// the target it was hit, and leaves an impact (and blood) effect; then it goes back to its pool.
// A shot that meets nothing goes back after DeadTime.
#include <string>

#include "platform/math/quaternion.h"
#include "platform/math/ray.h"
#include "platform/math/vector.h"
#include "platform/physics/physics.h"
#include "platform/runtime/component.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"
#include "player/projectile_settings.h"
#include "pooling/pool_object.h"

namespace VeldmarkStudio::Brannock {

class MonsterSettings;

class ExplodingProjectile final : public Engine::Component, public IPoolObject {
public:
    using Engine::Component::GetComponent;

    class CalculatorInfo {
    public:
        CalculatorInfo(int damage, std::string keyValue) : Damage(damage), KeyValue(std::move(keyValue)) {}
        int Damage = 0;
        std::string KeyValue;  // "critical" or "default"
    };

    // Fields in declaration order.
    std::string impactTemplate;       // pooled, size 3
    std::string bloodImpactTemplate;  // pooled, size 6; only for hits on something with health
    Engine::Ref<Engine::Rigidbody> thisRigidbody;
    Engine::Vector3 Force{};
    bool playerShoted = true;
    ProjectileSettings::GunType GunType = ProjectileSettings::GunType::Pistol;
    Engine::Vector3 previousPosition{};
    float autoDieTime = 1.0f;
    Engine::LayerMask playerShotedLayerMask = 0;
    Engine::LayerMask monsterShotedLayerMask = 0;
    float DeadTime = 1.5f;  // life in seconds
    float deltaTime = 0.0f;  // life so far
    Engine::RaycastHit hit{};
    Engine::Vector3 direction{};
    Engine::Ray ray{};
    float dieTimer = 0.0f;
    int layerMask = 0;  // the mask of the last cast
    float dist = 0.0f;  // the length of the last cast
    Engine::Quaternion rot = Engine::Quaternion::identity();
    Engine::Vector3 pos{};
    Engine::RoutineHandle moveRoutine{};  // never started
    int _damage = 40;
    Brannock::PoolObjectState poolObjectState = PoolObjectState::Despwaned;

    ExplodingProjectile() = default;
    ExplodingProjectile(const ExplodingProjectile&) = default;
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    [[nodiscard]] int Damage() const { return _damage; }
    [[nodiscard]] Brannock::PoolObjectState PoolObjectState() const override { return poolObjectState; }
    void Spwan(Engine::Vector3 position) override;
    void Spwan() override;
    void Despwan() override;
    // Parks the projectile: still, kinematic, no collisions, at (0, 100, 0).
    void Initialize();
    // Prices a hit on that monster: hit damage, maybe critical, less its resistances, at least 1.
    [[nodiscard]] CalculatorInfo DamageCalculator(const MonsterSettings& monsterSettings);
    // The hit test of one step, from prevPos to where the projectile is now.
    void CheckCollision(Engine::Vector3 prevPos);

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void SetLayerMasks();
    void ReturnToPool();
};

}  // namespace VeldmarkStudio::Brannock
