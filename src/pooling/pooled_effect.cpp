/*
 * Runs the life of a pooled effect from hand-out to return. Spwan marks the copy in use and
 * restarts its particles and clock, Update adds up time, and EndOfLife normally sends the copy
 * back to its pool, which deactivates it and calls Despwan. PooledOneShot finds its own slot
 * instead of going by name. The free functions at the end connect callers to the stage's pools.
 */
#include "pooling/pooled_effect.h"

#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"
#include "pooling/pool_manager.h"

namespace VeldmarkStudio::Brannock {

void PooledEffect::Awake() { particle_ = FindParticleSystem(); }

Engine::ParticleSystem* PooledEffect::FindParticleSystem() const { return GetComponent<Engine::ParticleSystem>(); }

Engine::ParticleSystem* PooledEffect::particleSystem() {
    // A copy built under an inactive parent has not woken yet when it is first handed out.
    if (particle_ == nullptr) particle_ = FindParticleSystem();
    return particle_.get();
}

void PooledEffect::Restart() {
    if (Engine::ParticleSystem* ps = particleSystem()) RestartParticles(*ps);
    // Reset even without a particle system, so such a copy still ends on time.
    elapsed_ = 0.0f;
}

void PooledEffect::RestartParticles(Engine::ParticleSystem& particles) {
    particles.Clear();
    particles.Simulate(particles.main.duration);
    particles.Play();
}

void PooledEffect::Spwan(Engine::Vector3 /*position*/) {
    state_ = PoolObjectState::Spwaned;
    Restart();
}

void PooledEffect::Spwan() {
    state_ = PoolObjectState::Spwaned;
    Restart();
}

void PooledEffect::Despwan() { state_ = PoolObjectState::Despwaned; }

void PooledEffect::Update() {
    // A fountain stays active after its time is up, so this check is what stops its clock. With a
    // DeathTimer of 1.5 and frames of 0.5 seconds, the third update ends the life.
    if (state_ != PoolObjectState::Spwaned) return;
    elapsed_ += Engine::Time::deltaTime();
    if (DeathTimer <= elapsed_) EndOfLife();
}

void PooledEffect::EndOfLife() {
    if (PoolManager* manager = PoolManager::Instance) {
        manager->Despawn(gameObject()->name());
        return;
    }
    // No manager to take it back: park it here rather than keep showing and asking every frame.
    gameObject()->SetActive(false);
    Despwan();
}

Engine::ParticleSystem* GroundRockHit::FindParticleSystem() const {
    const Engine::Transform* self = transform();
    if (self->childCount() == 0) return nullptr;
    return self->GetChild(0)->gameObject()->GetComponent<Engine::ParticleSystem>();
}

void PooledOneShot::KeepTemplateName() {
    Engine::GameObject* self = gameObject();
    if (!TemplateName.empty() && self->name() != TemplateName) self->SetName(TemplateName);
}

void PooledOneShot::Spwan(Engine::Vector3 position) {
    KeepTemplateName();
    PooledEffect::Spwan(position);
}

void PooledOneShot::Spwan() {
    KeepTemplateName();
    PooledEffect::Spwan();
}

void PooledOneShot::RestartParticles(Engine::ParticleSystem& particles) {
    particles.Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    // An effect that does not play on awake stays stopped and empty here, whereas the base class
    // calls Play regardless.
    if (particles.main.playOnAwake) particles.Play();
}

// Copies of one template share its name, so a return by name would also take back those still
// playing; comparing object pointers picks out this one.
void PooledOneShot::EndOfLife() {
    PoolController* pool = PoolManager::Instance != nullptr ? PoolManager::Instance->FindPool(TemplateName) : nullptr;
    if (pool != nullptr) {
        const Engine::GameObject* self = gameObject();
        for (int i = 0; i < pool->Count(); ++i) {
            if (pool->ObjectPool[static_cast<std::size_t>(i)].get() != self) continue;
            // Whatever carried it may be destroyed before the copy is handed out again.
            if (Engine::GameObject* root = pool->rootObject.get()) transform()->SetParent(root->transform(), false);
            pool->Despawn(i);
            return;
        }
    }
    // Reached without a manager or pool, or when this copy is not in the pool found. With the
    // state changed, Update will not end it a second time.
    MarkDespwaned();
    Engine::Object::Destroy(gameObject());
}

void EnsureStagePool(std::string_view templateName, int count) {
    if (templateName.empty()) return;
    if (PoolManager* manager = PoolManager::Instance) manager->MakePool(templateName, nullptr, count);
}

Engine::GameObject* SpawnPooledEffect(std::string_view templateName, int count, Engine::Vector3 position,
                                      Engine::Quaternion rotation) {
    if (templateName.empty()) return nullptr;
    if (PoolManager* manager = PoolManager::Instance) {
        IPoolObject* pooled = manager->Spawn(templateName, position, rotation);
        // No copy can mean no pool, or one whose root is gone; MakePool puts a fresh pool in place
        // of either, and the retry draws from it.
        if (pooled == nullptr && manager->MakePool(templateName, nullptr, count) != PoolManager::MakePoolResult::Fail) {
            pooled = manager->Spawn(templateName, position, rotation);
        }
        if (auto* c = dynamic_cast<Engine::Component*>(pooled)) return c->gameObject();
    }
    Engine::GameObject* o = Engine::Instantiate(templateName);
    if (o == nullptr) return nullptr;
    o->transform()->SetPositionAndRotation(position, rotation);
    // Update ignores a copy not marked in use, so without this call a pooled effect made here
    // would never reach its end.
    if (auto* effect = o->GetComponent<IPoolObject>()) effect->Spwan(position);
    return o;
}

}  // namespace VeldmarkStudio::Brannock
