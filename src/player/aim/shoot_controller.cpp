/*
 * Fires projectiles on a timer: Start launches an endless coroutine that waits and then calls
 * ShootOnce, which takes a projectile from the pool and pushes its rigidbody.
 */
#include "player/aim/shoot_controller.h"

#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "player/projectiles/exploding_projectile.h"
#include "pooling/pool_manager.h"

namespace VeldmarkStudio::Brannock {

void ShootController::Start() {
    if (!spawnLocator) spawnLocator = transform();
    StartCoroutine(Repeat(), "Repeat");
}

Engine::Routine ShootController::Repeat() {
    while (true) {
        // `interval` is read anew on each pass, so a change takes effect from the next wait.
        co_await Engine::Wait::Seconds(interval);
        ShootOnce();
    }
}

void ShootController::ShootOnce() {
    PoolManager* pools = PoolManager::Instance;
    Engine::Transform* at = spawnLocator.get();
    if (pools == nullptr || at == nullptr) return;
    pools->MakePool(projectileTemplate, nullptr, 3);
    IPoolObject* spawned = pools->Spawn(projectileTemplate, at->position(), at->rotation());
    auto* projectile = dynamic_cast<ExplodingProjectile*>(spawned);
    // Only an ExplodingProjectile is pushed; a null or another pooled type ends the shot here.
    if (projectile == nullptr) return;
    if (Engine::Rigidbody* body = projectile->thisRigidbody.get()) body->AddForce(at->forward() * speed);
}

}  // namespace VeldmarkStudio::Brannock
