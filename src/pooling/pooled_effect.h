#pragma once
// Short-lived pooled effects. Each one, handed out, restarts its particle system from the top and
// counts its life in game time; when DeathTimer has passed it hands itself back to the stage's
// PoolManager by its own object name. The classes differ only in their default life, where their
// particles sit, and (BloodFountain) in what the end of life does.
#include <memory>
#include <string>
#include <string_view>

#include "platform/effects/particle_system.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "pooling/pool_object.h"

namespace VeldmarkStudio::Brannock {

class PooledEffect : public Engine::Component, public IPoolObject {
public:
    using Engine::Component::GetComponent;

    // Seconds of game time from hand-out until the effect goes back.
    float DeathTimer;

    [[nodiscard]] Brannock::PoolObjectState PoolObjectState() const override { return state_; }
    void Spwan(Engine::Vector3 position) override;
    void Spwan() override;
    void Despwan() override;

    [[nodiscard]] float elapsed() const { return elapsed_; }
    // The particle system the effect restarts (nullptr when the object has none).
    [[nodiscard]] Engine::ParticleSystem* particleSystem();

protected:
    explicit PooledEffect(float deathTimer) : DeathTimer(deathTimer) {}
    PooledEffect(const PooledEffect& other) : Component(other), IPoolObject(other), DeathTimer(other.DeathTimer) {}

    void Awake() override;
    void Update() override;

    // Where this effect's particles are; its own object's system unless a class says otherwise.
    [[nodiscard]] virtual Engine::ParticleSystem* FindParticleSystem() const;
    // Hands the copy back to the pool by name.
    virtual void EndOfLife();
    void MarkDespwaned() { state_ = PoolObjectState::Despwaned; }
    // Starts the particles again at hand-out.
    virtual void RestartParticles(Engine::ParticleSystem& particles);

private:
    void Restart();

    Engine::Ref<Engine::ParticleSystem> particle_;
    float elapsed_ = 0.0f;
    Brannock::PoolObjectState state_ = PoolObjectState::Despwaned;
};

class MuzzleFlare final : public PooledEffect {
public:
    MuzzleFlare() : PooledEffect(1.5f) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

class BulletShell final : public PooledEffect {
public:
    BulletShell() : PooledEffect(1.5f) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

class DespwanMe final : public PooledEffect {
public:
    DespwanMe() : PooledEffect(1.5f) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

// Footstep dust.
class Walk final : public PooledEffect {
public:
    Walk() : PooledEffect(1.1f) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

class SparkExplosion final : public PooledEffect {
public:
    SparkExplosion() : PooledEffect(2.0f) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

// Its particles live on its first child (the rock chips), not on the object itself.
class GroundRockHit final : public PooledEffect {
public:
    GroundRockHit() : PooledEffect(3.0f) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    [[nodiscard]] Engine::ParticleSystem* FindParticleSystem() const override;
};

class BloodDropImpact final : public PooledEffect {
public:
    BloodDropImpact() : PooledEffect(4.0f) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

class Impact final : public PooledEffect {
public:
    Impact() : PooledEffect(4.0f) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

// A fountain only says it is free when its time is up; it keeps showing (active, in place) until
// the pool hands it out again.
class BloodFountain final : public PooledEffect {
public:
    BloodFountain() : PooledEffect(8.0f) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void EndOfLife() override { MarkDespwaned(); }
};

// A short effect that used to be made and destroyed at every use (blood on a ragdoll, a bite),
// kept in a pool instead. A copy answers to its template's name while it shows, as the one-shot it
// stands for did (taken when the pool makes it, so a hand-out in play never renames and allocates),
// so each copy goes back by its place in the pool rather than by name; it may ride
// on something that goes before the next hand-out (a ragdoll bone), so it goes back under its
// pool's root. A copy made outside any pool is destroyed at the end of its life.
class PooledOneShot final : public PooledEffect {
public:
    PooledOneShot() : PooledEffect(1.5f) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    // The template (and pool) this effect is made from.
    std::string TemplateName;

    void Spwan(Engine::Vector3 position) override;
    void Spwan() override;
    void Pooled() override { KeepTemplateName(); }

protected:
    void EndOfLife() override;
    // From its first frame, as a freshly made one plays.
    void RestartParticles(Engine::ParticleSystem& particles) override;

private:
    void KeepTemplateName();
};

// A copy of the effect `templateName` from the stage's pool, handed out at `position`; the pool is
// made with `count` copies when the stage has none yet. Without a pool manager, or for a template
// that cannot be pooled, a fresh instance there (started, so a pooled one-shot still ends). nullptr
// for an unknown template.
Engine::GameObject* SpawnPooledEffect(std::string_view templateName, int count, Engine::Vector3 position,
                                      Engine::Quaternion rotation);
// Makes the stage's pool of `templateName` (any poolable template) with `count` copies unless it
// stands; nothing without a pool manager or for an empty name.
void EnsureStagePool(std::string_view templateName, int count);

}  // namespace VeldmarkStudio::Brannock
