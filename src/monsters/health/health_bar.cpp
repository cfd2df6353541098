/*
 * Applies damage that arrives through the bar's own event: Awake subscribes the listener, and each
 * hit then has to pass the immortal and spawn checks before it lowers health.
 */
#include "monsters/health/health_bar.h"

#include "monsters/entity/monster.h"
#include "monsters/not_implemented.h"
#include "platform/log/log.h"

namespace VeldmarkStudio::Brannock {

void HealthBar::Awake() {
    _damagedEvent.AddListener(this, &HealthBar::DamagedListener);
    monster = GetComponent<Monster>();
    health = maxHealth;
}

void HealthBar::DamagedListener(int damage, Engine::Vector3, std::string, ProjectileSettings::GunType) {
    if (IsImmortal) return;
    if (monster != nullptr && !monster->SpawnComplete) {
        Engine::Debug::Log(kNotSpawnedLog);
        return;
    }
    // There is no clamp at zero: 10 health and a hit of 25 leave -15.
    health -= damage;
    if (health <= 0) _zeroHealthEvent.Invoke();
}

void HealthBar::ResetHealth(int value) {
    maxHealth = value;
    health = value;
}

void HealthBar::SetDamagedEvent(const DamagedEvent&) { throw NotImplementedException("HealthBar.DamagedEvent set"); }

void HealthBar::SetZeroHealthEvent(const ZeroHealthEvent&) {
    throw NotImplementedException("HealthBar.ZeroHealthEvent set");
}

void HealthBar::ReconnectListenter() {
    // Removed first, so a bar that is still connected does not listen twice and lose double
    // health.
    _damagedEvent.RemoveListener(this, &HealthBar::DamagedListener);
    _damagedEvent.AddListener(this, &HealthBar::DamagedListener);
}

}  // namespace VeldmarkStudio::Brannock
