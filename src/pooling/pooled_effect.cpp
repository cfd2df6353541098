#include "pooling/pooled_effect.h"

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
    if (Engine::ParticleSystem* ps = particleSystem()) {
        ps->Clear();
        ps->Simulate(ps->main.duration);
        ps->Play();
    }
    elapsed_ = 0.0f;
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

}  // namespace VeldmarkStudio::Brannock
