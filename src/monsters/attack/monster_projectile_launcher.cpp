/*
 * Launches a projectile at the target's current position and works out the velocity that should
 * bring it there. Fire takes a copy from the pool or instantiates one, then chooses by the
 * record's force bounds: with bounds it draws a speed and ThrowVelocity finds the angle, without
 * them it fixes a flight time and ArcVelocity finds the speed. The target's own movement is not
 * led.
 */
#include "monsters/attack/monster_projectile_launcher.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics.h"
#include "platform/random/random.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "player/projectile_settings.h"
#include "pooling/pool_manager.h"

namespace VeldmarkStudio::Brannock {

// The flight time must not be zero. For a target 14 units away on the level, 1 second and gravity
// of 9.8, the result is 14 across and 4.9 up.
Engine::Vector3 MonsterProjectileLauncher::ArcVelocity(Engine::Vector3 from, Engine::Vector3 to, float seconds,
                                                       Engine::Vector3 g) {
    // to = from + v t + g t^2 / 2
    return (to - from) / seconds - g * (0.5f * seconds);
}

Engine::Vector3 MonsterProjectileLauncher::ThrowVelocity(Engine::Vector3 from, Engine::Vector3 to, float speed,
                                                         Engine::Vector3 g) {
    const float gravity = g.magnitude();
    const Engine::Vector3 down = gravity > 0.0f ? g / gravity : Engine::Vector3{0.0f, -1.0f, 0.0f};
    const Engine::Vector3 delta = to - from;
    // Splits the offset into height against gravity and the level rest: an offset of (3, 2, 0)
    // gives a rise of 2 and an across of (3, 0, 0).
    const float rise = -Engine::Vector3::Dot(delta, down);
    const Engine::Vector3 across = delta + down * rise;
    const float x = across.magnitude();
    const Engine::Vector3 ahead = x > 1e-5f ? across / x : Engine::Vector3{};
    if (gravity <= 0.0f || x <= 1e-5f) {
        // Nothing bends it, or straight up or down: throw straight at it.
        const float d = delta.magnitude();
        return d > 1e-5f ? delta * (speed / d) : Engine::Vector3{};
    }
    // tan(a) = (v^2 -+ sqrt(v^4 - g (g x^2 + 2 y v^2))) / (g x)
    const float v2 = speed * speed;
    // Negative when the speed cannot reach the target. At speed 14 and gravity 9.8 a level target
    // 10 away gives the root's flatter angle of 15 degrees; one 25 away is past the reach of 20
    // and gets 45. A target out of reach and 10 below gets about 35 degrees, since a drop favours
    // a flatter throw.
    const float disc = v2 * v2 - gravity * (gravity * x * x + 2.0f * rise * v2);
    const float angle = disc >= 0.0f ? std::atan((v2 - std::sqrt(disc)) / (gravity * x))
                                     : std::atan(speed / std::sqrt(v2 + 2.0f * gravity * std::max(0.0f, -rise) + 1e-6f));
    return (ahead * std::cos(angle) - down * std::sin(angle)) * speed;
}

Engine::GameObject* MonsterProjectileLauncher::Fire() {
    Engine::Transform* const target = Target.get();
    if (projectileSettings == nullptr || projectileSettings->bombTemplate.empty() || target == nullptr) return nullptr;
    Engine::Transform* locator = transform()->Find("Locator");
    // The locator child is optional; the launcher's own place serves instead.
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
    // Reached when there is no pool manager or any pool step failed, so a throw does not depend on
    // the pool.
    if (projectile == nullptr) {
        projectile = Engine::Instantiate(bomb);
        if (projectile == nullptr) return nullptr;
        projectile->transform()->SetPositionAndRotation(from, locator->rotation());
    }
    if (auto* body = projectile->GetComponent<Engine::Rigidbody>()) {
        // A body that ignores gravity gets a zero vector here, which makes ThrowVelocity throw
        // straight at the target.
        const Engine::Vector3 g = body->useGravity() ? Engine::Physics::gravity() : Engine::Vector3{};
        if (projectileSettings->max > 0.0f && body->mass() > 0.0f) {
            const float force = Engine::Random::Range(projectileSettings->min, projectileSettings->max);
            // A force of 1400 on a mass of 2 gives 1400 * 0.02 / 2 = 14. The velocity is then set
            // outright, so a reused body keeps nothing of its last throw.
            lastSpeed_ = force * kForceToSpeed / body->mass();
            body->SetVelocity(ThrowVelocity(from, to, lastSpeed_, g));
        } else {
            const float distance = Engine::Vector3::Distance(from, to);
            // Aims for 14 units a second within the flight limits: 14 units take 1 second, 5 units
            // are raised to 0.6 and 28 units are cut to 1.4, so far throws fly faster.
            const float flight = std::clamp(distance / 14.0f, kMinFlight, kMaxFlight);
            const Engine::Vector3 v = ArcVelocity(from, to, flight, g);
            lastSpeed_ = v.magnitude();
            body->SetVelocity(v);
        }
    }
    return projectile;
}

}  // namespace VeldmarkStudio::Brannock
