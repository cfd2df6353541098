#pragma once
// A stand-in for the player while the real one is built elsewhere: an object tagged "Player" on
// the "Player" layer with a capsule (so rays and overlaps find it), a kinematic body, a health
// bar the monsters' blows go into, and this hit receiver counting the blows. Tests, the horde
// development scene and the benchmark move it by hand.
//
// The real player plugs in the same way: its root carries the "Player" tag and layer, an
// IHaveHit (its hit reaction) and an IHaveHealth (its HealthBar); the monsters find it by tag
// every 0.2 s and take both interfaces from that object when they assemble.
#include <memory>

#include "monsters/damage_interfaces.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"

namespace Engine {
class GameObject;
}

namespace VeldmarkStudio::Brannock {

class PlayerStandIn final : public Engine::Component, public IHaveHit {
public:
    PlayerStandIn() = default;
    PlayerStandIn(const PlayerStandIn& other) : Engine::Component(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    [[nodiscard]] Engine::GameObject* Me() const override { return gameObject(); }
    void Hit(Engine::Vector3) override { ++Hits; }
    void HitByGlobalDamage() override {}

    int Hits = 0;

    // Makes the stand-in at `position` with `health` and a visible blue body.
    static PlayerStandIn* Create(Engine::Vector3 position, int health = 500);
};

}  // namespace VeldmarkStudio::Brannock
