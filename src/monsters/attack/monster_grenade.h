#pragma once
// On the impact effect of a monster projectile: each time the effect appears, the player within
// Radius takes Damage through the player's damage operation (a monster gun hit that also shows
// the player's hit reaction). The impact template is shared content, so its damage is set per
// template name by the last thrower assembled with that projectile.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "monsters/damage_interfaces.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
}

namespace VeldmarkStudio::Brannock {

// The player controller's damage operation until the controller exists: fires the player's
// damaged event with the monster gun kind and tells the player it was hit.
struct PlayerDamageHooks {
    std::function<void(Engine::GameObject& player, int damage, Engine::Vector3 at)> Damage;
    [[nodiscard]] static PlayerDamageHooks& Current();
    // What the hook does when it is empty.
    static void DefaultDamage(Engine::GameObject& player, int damage, Engine::Vector3 at);
};

class MonsterGrenade final : public Engine::Component {
public:
    MonsterGrenade() = default;
    MonsterGrenade(const MonsterGrenade& other)
        : Engine::Component(other), Radius(other.Radius), Damage(other.Damage), impactTemplate_(other.impactTemplate_) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    float Radius = 4.0f;
    int Damage = -1;
    IHaveHealth* haveHealth = nullptr;
    IHaveHit* haveHit = nullptr;
    Engine::Ref<Engine::GameObject> player;

    // Forgets the player.
    void Reset();

    // The template this grenade was made from (its damage is that template's).
    void SetImpactTemplate(std::string name) { impactTemplate_ = std::move(name); }
    // The damage of every grenade made from `impactTemplate` from now on (-1 until set).
    static void SetTemplateDamage(std::string_view impactTemplate, int damage);
    [[nodiscard]] static int TemplateDamage(std::string_view impactTemplate);

protected:
    // The blast comes in the frame the effect appears, after it is placed: a pool makes its
    // copies enabled and puts them away at once, and those must not go off.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Explode();
    // Some enabled collider of `target` reaches within Radius of `at`.
    [[nodiscard]] bool WithinBlast(const Engine::GameObject& target, Engine::Vector3 at) const;
    bool pending_ = false;
    std::string impactTemplate_;
};

}  // namespace VeldmarkStudio::Brannock
