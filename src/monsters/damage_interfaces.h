#pragma once
// How damage reaches anything that can take it. Whoever deals damage fires the target's damaged
// event with the amount, the hit position, a key ("critical" for a critical player hit, "default"
// otherwise) and the kind of weapon; the target's health bar subtracts it and fires the
// zero-health event when nothing is left. Monsters and the player take damage the same way.
#include <string>

#include "platform/math/vector.h"
#include "platform/runtime/event.h"
#include "player/projectile_settings.h"

namespace Engine {
class GameObject;
}

namespace VeldmarkStudio::Brannock {

// The key of a damage: "critical" or "default". Passed by value so that a listener may keep it.
using DamagedEvent = Engine::Event<int, Engine::Vector3, std::string, ProjectileSettings::GunType>;
using ZeroHealthEvent = Engine::Event<>;

class IHaveHealth {
public:
    virtual ~IHaveHealth() = default;
    [[nodiscard]] virtual int Health() const = 0;
    virtual void SetHealthValue(int value) = 0;  // the property's setter
    [[nodiscard]] virtual int MaxHealth() const = 0;
    virtual void SetMaxHealth(int value) = 0;
    // Takes one damage; connected to the damaged event when the health bar is created.
    virtual void DamagedListener(int damage, Engine::Vector3 hit, std::string keyValue,
                                 ProjectileSettings::GunType gunType) = 0;
    // Sets both the maximum and the current health.
    virtual void ResetHealth(int health) = 0;
    // Sets the current health only.
    virtual void SetHealth(int health) = 0;
    [[nodiscard]] virtual Engine::GameObject* MyObject() const = 0;
    [[nodiscard]] virtual DamagedEvent& GetDamagedEvent() = 0;
    [[nodiscard]] virtual ZeroHealthEvent& GetZeroHealthEvent() = 0;
};

class IHaveHit {
public:
    virtual ~IHaveHit() = default;
    [[nodiscard]] virtual Engine::GameObject* Me() const = 0;
    // The visible reaction to a hit at that position (flash, animation); no health is taken here.
    virtual void Hit(Engine::Vector3 hitPositon) = 0;
    virtual void HitByGlobalDamage() = 0;
};

class ICanDestory {
public:
    virtual ~ICanDestory() = default;
    // Destroys the object after `deley` seconds of game time.
    virtual void Destory(float deley) = 0;
};

}  // namespace VeldmarkStudio::Brannock
