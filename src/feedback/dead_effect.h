#pragma once
// The player's death burst: a skull where the player fell and a spray of rock a unit above it.
#include <memory>
#include <string>

#include "platform/runtime/component.h"

namespace VeldmarkStudio::Brannock::Player {

class DeadEffect final : public Engine::Component {
public:
    DeadEffect() = default;
    DeadEffect(const DeadEffect& other) : Engine::Component(other), DeathSkull(other.DeathSkull), RockHit(other.RockHit) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    std::string DeathSkull;  // object templates
    std::string RockHit;

    void Run();
};

}  // namespace VeldmarkStudio::Brannock::Player
