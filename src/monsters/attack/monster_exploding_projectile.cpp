/*
 * Flies a thrown projectile until its sweep meets something or its flight time runs out, then
 * retires it. Awake and Start prepare the mask, the physics parts and the attached effects;
 * FixedUpdate looks one step ahead and, on a hit, places the impact effect before calling End. The
 * pool state decides how End retires the object, and Spwan resets what a reused copy carries over
 * from its last flight.
 */
#include "monsters/attack/monster_exploding_projectile.h"

#include "platform/effects/particle_system.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"
#include "pooling/pool_manager.h"

namespace VeldmarkStudio::Brannock {

void MonsterExplodingProjectile::Awake() {
    // Built by exclusion, so a newly added layer stops projectiles unless it is listed here. This
    // replaces whatever mask the field held before.
    layerMask = ~(Engine::MaskOf(Engine::Layers::DoNotEnterSign) | Engine::MaskOf(Engine::Layers::Monster));
    body_ = GetComponent<Engine::Rigidbody>();
    sphere_ = GetComponent<Engine::SphereCollider>();
}

void MonsterExplodingProjectile::Start() {
    Engine::Transform* t = transform();
    if (projectileParticleClone.get() == nullptr && !projectileParticle.empty()) {
        if (Engine::GameObject* p = Engine::Instantiate(projectileParticle, t)) {
            p->transform()->SetPositionAndRotation(t->position(), t->rotation());
            projectileParticleClone = p;
        }
    }
    // Made without a parent, unlike the projectile effect above, so it stays at the launch point
    // while the projectile flies on.
    if (!muzzleParticle.empty() && muzzleParticleClone.get() == nullptr) {
        if (Engine::GameObject* m = Engine::Instantiate(muzzleParticle)) {
            m->transform()->SetPositionAndRotation(t->position(), t->rotation());
            muzzleParticleClone = m;
        }
    }
}

void MonsterExplodingProjectile::FixedUpdate() {
    // The destroying check keeps a projectile that End has already given to Destroy from landing a
    // second time.
    if (body_ == nullptr || gameObject()->IsDestroying()) return;
    // A throw that never lands (off the stage) ends quietly.
    life_ += Engine::Time::deltaTime();
    if (life_ > kLongestFlight) {
        End();
        return;
    }
    Engine::Transform* t = transform();
    Engine::Vector3 velocity = body_->velocity();
    // A body almost at rest keeps its last facing, because a zero vector gives LookRotation no
    // direction.
    if (velocity.sqrMagnitude() > 1e-8f) t->SetRotation(Engine::Quaternion::LookRotation(velocity));
    const float step = Engine::Time::deltaTime();
    // Gravity for this step is added first so the sweep covers the path about to be flown; at 14
    // units a second and a step of 0.02 it reaches 0.28 ahead.
    if (body_->useGravity()) velocity += Engine::Physics::gravity() * step;
    const float travel = velocity.magnitude() * step;
    if (travel <= 0.0f) return;
    const float radius = sphere_ != nullptr ? sphere_->radius() : colliderRadius;
    if (!Engine::Physics::SphereCast(t->position(), radius, velocity.normalized(), hit, travel, layerMask)) return;

    // Lifted off the surface along its normal, by 0.15 unless the template says otherwise. On a
    // level floor the normal is already up, so the effect is not turned at all.
    const Engine::Vector3 at = hit.point + hit.normal * collideOffset;
    t->SetPosition(at);
    const Engine::Quaternion facing = Engine::Quaternion::FromToRotation(Engine::Vector3::up(), hit.normal);
    if (impactParticleClone.get() == nullptr && !impactParticle.empty()) {
        impactParticleClone = MakeImpact(at, facing);
    }
    End();
}

// Only Spwan sets the spawned state, so an instantiated copy takes the destroy path even when a
// pool manager exists. The pooled path forgets the impact effect because FixedUpdate makes a new
// one only while that reference is empty.
void MonsterExplodingProjectile::End() {
    if (PoolManager* pools = PoolManager::Instance; pools != nullptr && state_ == Brannock::PoolObjectState::Spwaned) {
        // Back to the pool with its trail; the next throw takes it again.
        impactParticleClone = nullptr;
        pools->Despawn(gameObject()->name());
        return;
    }
    if (Engine::GameObject* p = projectileParticleClone.get()) {
        // Detached before the projectile is destroyed, or the trail would vanish with its parent
        // instead of lingering for three seconds.
        p->transform()->SetParent(nullptr, true);
        Engine::Object::Destroy(p, 3.0f);
    }
    Engine::Object::Destroy(gameObject());
}

// Any failed pool step falls through to a plain copy, which gets its own timed destruction here.
// The cast goes from the pool interface to the component, since only the component leads to the
// game object.
Engine::GameObject* MonsterExplodingProjectile::MakeImpact(Engine::Vector3 at, Engine::Quaternion facing) {
    if (PoolManager* pools = PoolManager::Instance) {
        if (pools->MakePool(impactParticle, nullptr, kPooledImpacts) != PoolManager::MakePoolResult::Fail) {
            if (IPoolObject* pooled = pools->Spawn(impactParticle, at, facing)) {
                if (auto* c = dynamic_cast<Engine::Component*>(pooled)) return c->gameObject();
            }
        }
    }
    Engine::GameObject* impact = Engine::Instantiate(impactParticle);
    if (impact == nullptr) return nullptr;
    impact->transform()->SetPositionAndRotation(at, facing);
    Engine::Object::Destroy(impact, kImpactLife);
    return impact;
}

void MonsterExplodingProjectile::RestartParticles() {
    if (auto* particles = GetComponent<Engine::ParticleSystem>()) {
        // Particles left from the previous flight are cleared, then the system is run forward one
        // full duration so it appears already developed.
        particles->Clear();
        particles->Simulate(particles->main.duration);
        particles->Play();
    }
}

void MonsterExplodingProjectile::Spwan(Engine::Vector3) {
    state_ = Brannock::PoolObjectState::Spwaned;
    // Without this a copy that flew for 6 seconds would end its next throw after 4 more.
    life_ = 0.0f;
    RestartParticles();
}

void MonsterExplodingProjectile::Spwan() {
    state_ = Brannock::PoolObjectState::Spwaned;
    life_ = 0.0f;
    RestartParticles();
}

}  // namespace VeldmarkStudio::Brannock
