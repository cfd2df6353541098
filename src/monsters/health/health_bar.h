#pragma once
// The health of a monster or of the player. It listens to its own damaged event first (it is
// created before the death component and the bars), subtracts each hit and fires the zero-health
// event on every hit that leaves nothing. A monster that has not finished assembling ignores
// damage, and so does an immortal player.
#include <memory>

#include "monsters/damage_interfaces.h"
#include "platform/runtime/component.h"

namespace VeldmarkStudio::Brannock {

class Monster;

class HealthBar final : public Engine::Component, public IHaveHealth {
public:
    static constexpr const char* kNotSpawnedLog = "스폰이 완료되지 않은 상태에서 데미지 발생 => 데미지 무효 처리";

    HealthBar() = default;
    HealthBar(const HealthBar& other)
        : Engine::Component(other), maxHealth(other.maxHealth), health(other.health), reload(other.reload),
          IsImmortal(other.IsImmortal) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    // Fields in declaration order.
    int maxHealth = 200;
    int health = 200;
    int reload = 30;  // kept for the content; nothing reads it
    DamagedEvent _damagedEvent;
    ZeroHealthEvent _zeroHealthEvent;
    Monster* monster = nullptr;  // none on the player
    bool IsImmortal = false;

    [[nodiscard]] int Health() const override { return health; }
    void SetHealthValue(int value) override { health = value; }
    [[nodiscard]] int MaxHealth() const override { return maxHealth; }
    void SetMaxHealth(int value) override { maxHealth = value; }
    void DamagedListener(int damage, Engine::Vector3 hit, std::string keyValue,
                         ProjectileSettings::GunType gunType) override;
    void ResetHealth(int value) override;
    void SetHealth(int value) override { health = value; }
    [[nodiscard]] Engine::GameObject* MyObject() const override { return gameObject(); }
    [[nodiscard]] DamagedEvent& GetDamagedEvent() override { return _damagedEvent; }
    [[nodiscard]] ZeroHealthEvent& GetZeroHealthEvent() override { return _zeroHealthEvent; }
    // The events are the bar's own: replacing them is not supported (NotImplementedException).
    void SetDamagedEvent(const DamagedEvent& value);
    void SetZeroHealthEvent(const ZeroHealthEvent& value);

    // Back to full health.
    void Initialize() { health = maxHealth; }
    // Listens to the damaged event again (after the player's resurrection cut every listener).
    void ReconnectListenter();

protected:
    void Awake() override;
};

}  // namespace VeldmarkStudio::Brannock
