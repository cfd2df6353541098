#pragma once
// Explosions that hurt monsters: the pooled air-strike explosion, which damages every monster in
// its radius when it is handed out, and a simple one that deals fixed damage around it when it
// starts. Neither ever damages the player.
#include <array>
#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/world.h"
#include "platform/runtime/object.h"
#include "pooling/pool_object.h"

namespace Engine {
class Collider;
class ParticleSystem;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class IHaveHealth;
class IHaveHit;

namespace ObjectPool {

class Explosion final : public Engine::Component, public IPoolObject {
public:
    using Engine::Component::GetComponent;

    float DeathTimer = 4.0f;
    float radius = 1.0f;

    Explosion() = default;
    Explosion(const Explosion& other) : Component(other), IPoolObject(other), DeathTimer(other.DeathTimer), radius(other.radius) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    [[nodiscard]] Brannock::PoolObjectState PoolObjectState() const override { return state_; }
    void Spwan(Engine::Vector3 position) override;
    void Spwan() override;
    void Despwan() override;
    // Damages every monster within radius (not the player).
    void Boom();
    void Reset();

protected:
    void Awake() override;
    void Update() override;

private:
    static constexpr int kMaxColliders = 64;
    Engine::Ref<Engine::ParticleSystem> particle_;
    float elapsed_ = 0.0f;
    Brannock::PoolObjectState state_ = PoolObjectState::Despwaned;
    std::array<Engine::Collider*, kMaxColliders> colliders_{};
    IHaveHealth* lastHealth_ = nullptr;
    IHaveHit* lastHit_ = nullptr;
};

// A pooled air-strike explosion template: the explosion burst and the damage within `radius`.
[[nodiscard]] Engine::ObjectTemplate MakeAirStrikeExplosionTemplate(std::string name, float radius);

}  // namespace ObjectPool

namespace Boom {

class Explosion final : public Engine::Component {
public:
    int damage = 200;

    Explosion() = default;
    Explosion(const Explosion& other) : Component(other), damage(other.damage) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    void Boom();

protected:
    void Start() override { Boom(); }
};

}  // namespace Boom

}  // namespace VeldmarkStudio::Brannock
