#pragma once
// Floating damage numbers over anything with health: the bridge listens to its own health's
// damaged event and shows each hit's number rising from the object ("CRIT" above it on a
// critical hit) through a manager it takes from the stage's pool. The player's bridge is also
// the stage's switch for the player's numbers (immortality, reconnection after a resurrection).
#include <memory>
#include <string>

#include "monsters/damage_interfaces.h"
#include "monsters/monster_parts.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "state/stage_parts.h"

namespace Engine {
class DamageTextManager;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

// A monster cuts its connections before it goes (to its pool or for good): this one gives the
// manager back.
class TextDamageBridge final : public Engine::Component, public IPlayerDamageNumbers, public IConnect {
public:
    static constexpr float kStartDelay = 0.1f;

    TextDamageBridge() { stringBuilder.reserve(32); }
    TextDamageBridge(const TextDamageBridge& other)
        : Engine::Component(other), overrideTransform(other.overrideTransform), IsImmortal(other.IsImmortal),
          ServesStage(other.ServesStage) {
        stringBuilder.reserve(32);
    }
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<Engine::DamageTextManager> textManager;
    Engine::Ref<Engine::Transform> overrideTransform;  // where the numbers rise from; the own object if unset
    std::string stringBuilder;
    IHaveHealth* haveHealth = nullptr;
    bool IsImmortal = false;
    // The player's bridge: registers itself as the stage's player damage numbers.
    bool ServesStage = false;
    void SetServesStage(bool value);

    // (Re)subscribes to the health's damaged event (once: a second call does not double it) and,
    // once started, takes a manager from the pool if it holds none.
    void Connect() override;
    // Unsubscribes and gives the manager back to the pool (the bridge keeps no hold on it).
    void Disconnect() override;
    void SetImmortal(bool value) override { IsImmortal = value; }
    void DamagedEventHandler(int damage, Engine::Vector3 hit, std::string keyValue, ProjectileSettings::GunType gunType);
    void PopText(const std::string& value, const std::string& key);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine StartUp();
    void TakeManager();
    void ReleaseManager();
    bool started_ = false;  // past the start-up wait: the pool hands managers out from then on
    DamagedEvent* subscribed_ = nullptr;  // the event listener_ was added to
    Engine::ListenerId listener_{};
};

// Gives the manager on its own object the main camera to face.
class TextDamageManagerInitializer final : public Engine::Component {
public:
    TextDamageManagerInitializer() = default;
    TextDamageManagerInitializer(const TextDamageManagerInitializer& other) : Engine::Component(other), manager(other.manager) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<Engine::DamageTextManager> manager;

protected:
    void Start() override;
};

// Marks an object whose damage shows as floating numbers.
class HaveTextDamage final : public Engine::Component {
public:
    HaveTextDamage() = default;
    HaveTextDamage(const HaveTextDamage& other) : Engine::Component(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

}  // namespace VeldmarkStudio::Brannock
