#include "monsters/attack/monster_projectile_launcher.h"

#include <algorithm>

#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "player/projectile_settings.h"
#include "pooling/pool_manager.h"

namespace VeldmarkStudio::Brannock {

Engine::Vector3 MonsterProjectileLauncher::ArcVelocity(Engine::Vector3 from, Engine::Vector3 to, float seconds,
                                                       Engine::Vector3 g) {
    // to = from + v t + g t^2 / 2
    return (to - from) / seconds - g * (0.5f * seconds);
}

Engine::GameObject* MonsterProjectileLauncher::Fire() {
    Engine::Transform* const target = Target.get();
    if (projectileSettings == nullptr || projectileSettings->bombTemplate.empty() || target == nullptr) return nullptr;
    Engine::Transform* locator = transform()->Find("Locator");
    if (locator == nullptr) locator = transform();
    const Engine::Vector3 from = locator->position();
    // Aim at the chest, not the feet.
    const Engine::Vector3 to = target->position() + Engine::Vector3{0.0f, 1.0f, 0.0f};
    // Thrown again and again: from the stage's pool when there is one.
    Engine::GameObject* projectile = nullptr;
    const std::string& bomb = projectileSettings->bombTemplate;
    if (PoolManager* pools = PoolManager::Instance) {
        if (pools->MakePool(bomb, nullptr, kPooledThrows) != PoolManager::MakePoolResult::Fail) {
            if (IPoolObject* pooled = pools->Spawn(bomb, from, locator->rotation())) {
                if (auto* c = dynamic_cast<Engine::Component*>(pooled)) projectile = c->gameObject();
            }
        }
    }
    if (projectile == nullptr) {
        projectile = Engine::Instantiate(bomb);
        if (projectile == nullptr) return nullptr;
        projectile->transform()->SetPositionAndRotation(from, locator->rotation());
    }
    const float distance = Engine::Vector3::Distance(from, to);
    const float flight = std::clamp(distance / 14.0f, kMinFlight, kMaxFlight);
    if (auto* body = projectile->GetComponent<Engine::Rigidbody>()) {
        const Engine::Vector3 g = body->useGravity() ? Engine::Physics::gravity() : Engine::Vector3{};
        body->SetVelocity(ArcVelocity(from, to, flight, g));
    }
    return projectile;
}

}  // namespace VeldmarkStudio::Brannock
