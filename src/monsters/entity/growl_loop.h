#pragma once
// A named monster's growl: every 2 to 3 s of game time "SFX_NamedMonsterGrowl" at the player,
// until the monster's health runs out.
#include <memory>

#include "platform/runtime/component.h"
#include "platform/runtime/routine.h"

namespace VeldmarkStudio::Brannock {

class GrowlLoop final : public Engine::Component {
public:
    GrowlLoop() = default;
    GrowlLoop(const GrowlLoop& other) : Engine::Component(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    [[nodiscard]] int Growls() const { return growls_; }
    // Connected to the monster's zero-health event.
    void StopGrowl();

protected:
    void Start() override;

private:
    Engine::Routine Growl();
    int growls_ = 0;
};

}  // namespace VeldmarkStudio::Brannock
