#pragma once
// A thrown monster projectile: it flies on its rigidbody, faces along its velocity and sweeps a
// sphere ahead of itself every physics step; where the sweep touches anything but monsters and
// "Do Not Enter" signs it leaves its impact effect (which carries the grenade) and is gone.
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/runtime/component.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/object.h"
#include "pooling/pool_object.h"

namespace VeldmarkStudio::Brannock {

class MonsterExplodingProjectile final : public Engine::Component, public IPoolObject {
public:
    using Engine::Component::GetComponent;

    MonsterExplodingProjectile() = default;
    MonsterExplodingProjectile(const MonsterExplodingProjectile& other)
        : Engine::Component(other), impactParticle(other.impactParticle), projectileParticle(other.projectileParticle),
          muzzleParticle(other.muzzleParticle), colliderRadius(other.colliderRadius),
          collideOffset(other.collideOffset) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    // Fields in declaration order (effect templates by name).
    std::string impactParticle;
    std::string projectileParticle;
    std::string muzzleParticle;
    float colliderRadius = 1.0f;
    float collideOffset = 0.15f;
    Engine::LayerMask layerMask = Engine::AllLayers;
    Engine::Ref<Engine::GameObject> impactParticleClone;
    Engine::Ref<Engine::GameObject> projectileParticleClone;
    Engine::Ref<Engine::GameObject> muzzleParticleClone;
    std::vector<Engine::Ref<Engine::GameObject>> trails;
    Engine::RaycastHit hit;
    float DeathTimer = 2.0f;  // kept for the content; nothing reads it

    [[nodiscard]] Brannock::PoolObjectState PoolObjectState() const override { return state_; }
    void Spwan(Engine::Vector3 position) override;
    void Spwan() override;
    void Despwan() override { state_ = Brannock::PoolObjectState::Despwaned; }

    // Copies of an impact effect kept in the stage's pool: an impact shows for four seconds and a
    // group of throwers lands several in that while.
    static constexpr int kPooledImpacts = 32;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    static constexpr float kImpactLife = 3.0f;
    static constexpr float kLongestFlight = 10.0f;
    // Gone: back to its pool, or destroyed when it was not taken from one.
    void End();
    float life_ = 0.0f;
    void RestartParticles();
    // The impact effect at the hit: from the stage's pool when there is one.
    Engine::GameObject* MakeImpact(Engine::Vector3 at, Engine::Quaternion facing);
    Brannock::PoolObjectState state_ = Brannock::PoolObjectState::Despwaned;
    Engine::Rigidbody* body_ = nullptr;
    Engine::SphereCollider* sphere_ = nullptr;
};

}  // namespace VeldmarkStudio::Brannock
