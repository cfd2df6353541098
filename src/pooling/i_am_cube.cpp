/*
 * Times a spawned cube in Update and gives it back when its life is over, with Despwan bringing it
 * to rest and both Spwan forms restarting the clock.
 */
#include "pooling/i_am_cube.h"

#include "platform/math/quaternion.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"
#include "pooling/pool_manager.h"

namespace VeldmarkStudio::Brannock {

void IAmCube::Awake() { body_ = GetComponent<Engine::Rigidbody>(); }

void IAmCube::Spwan(Engine::Vector3 /*position*/) {
    state_ = PoolObjectState::Spwaned;
    elapsed_ = 0.0f;
}

void IAmCube::Spwan() {
    state_ = PoolObjectState::Spwaned;
    elapsed_ = 0.0f;
}

void IAmCube::Despwan() {
    state_ = PoolObjectState::Despwaned;
    // Covers a return that comes before Awake has filled body_, so the speed and spin are still
    // cleared.
    if (body_ == nullptr) body_ = GetComponent<Engine::Rigidbody>();
    if (Engine::Rigidbody* body = body_.get()) {
        body->SetVelocity(Engine::Vector3::zero());
        body->SetAngularVelocity(Engine::Vector3::zero());
    }
    transform()->SetLocalPosition(Engine::Vector3::zero());
    transform()->SetLocalRotation(Engine::Quaternion::identity());
}

void IAmCube::Update() {
    if (state_ != PoolObjectState::Spwaned) return;
    elapsed_ += Engine::Time::deltaTime();
    if (DeathTimer > elapsed_) return;
    if (PoolManager* manager = PoolManager::Instance) {
        manager->Despawn(gameObject()->name());
        return;
    }
    // With no pool manager the cube retires itself; Despwan also changes the state, so the guard
    // at the top of Update stops further counting.
    gameObject()->SetActive(false);
    Despwan();
}

}  // namespace VeldmarkStudio::Brannock
