#pragma once
// A stand-in monster for tests, benchmarks and the development scene until the monsters land: a
// capsule body on the "Monster" layer with health, an "AimPivot" child, a hit flash count, and a
// record to price hits with. It joins the aim's target list while it lives and stands; at zero
// health it leaves the list and tips over.
#include <string>

#include "monsters/damage_interfaces.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "player/projectiles/monster_settings_holder.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class MonsterSettings;

class TargetBody final : public Engine::Component, public IHaveHealth, public IHaveHit, public IHaveMonsterSettings {
public:
    // A ready body under `parent` at `position`: collider on "Monster", "AimPivot" child at
    // `pivotHeight`, `health` points, priced with `settings` (kept by the caller).
    static TargetBody* Create(Engine::Transform* parent, Engine::Vector3 position, int health,
                              const MonsterSettings* settings, const std::string& name = "TargetBody");

    const MonsterSettings* Settings = nullptr;
    // Seconds the fall takes once health reaches 0.
    float FallTime = 0.6f;

    // IHaveHealth
    [[nodiscard]] int Health() const override { return health_; }
    void SetHealthValue(int value) override { health_ = value; }
    [[nodiscard]] int MaxHealth() const override { return maxHealth_; }
    void SetMaxHealth(int value) override { maxHealth_ = value; }
    void DamagedListener(int damage, Engine::Vector3 hit, std::string keyValue,
                         ProjectileSettings::GunType gunType) override;
    void ResetHealth(int health) override;
    void SetHealth(int health) override { health_ = health; }
    [[nodiscard]] Engine::GameObject* MyObject() const override { return gameObject(); }
    [[nodiscard]] DamagedEvent& GetDamagedEvent() override { return damagedEvent_; }
    [[nodiscard]] ZeroHealthEvent& GetZeroHealthEvent() override { return zeroHealthEvent_; }
    // IHaveHit
    [[nodiscard]] Engine::GameObject* Me() const override { return gameObject(); }
    void Hit(Engine::Vector3 hitPositon) override;
    void HitByGlobalDamage() override { ++globalHits_; }
    // IHaveMonsterSettings
    [[nodiscard]] const MonsterSettings* GetMonsterSettings() const override { return Settings; }

    [[nodiscard]] bool IsDead() const { return dead_; }
    [[nodiscard]] int HitCount() const { return hits_; }
    [[nodiscard]] int GlobalHitCount() const { return globalHits_; }
    [[nodiscard]] int DamageCount() const { return damages_; }
    [[nodiscard]] Engine::Vector3 LastHitPosition() const { return lastHit_; }
    // Stands again with full health (the development scene's reset key).
    void Revive();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    DamagedEvent damagedEvent_;
    ZeroHealthEvent zeroHealthEvent_;
    int health_ = 100;
    int maxHealth_ = 100;
    int hits_ = 0;
    int globalHits_ = 0;
    int damages_ = 0;
    Engine::Vector3 lastHit_{};
    bool dead_ = false;
    float fallElapsed_ = 0.0f;
    float standingYaw_ = 0.0f;
};

}  // namespace VeldmarkStudio::Brannock
