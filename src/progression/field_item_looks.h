#pragma once
// How the field pick-ups look when the content has no models for them: the templates named by
// the item settings (model, glows, collect burst) built from procedural shapes, coloured by kind.
#include <memory>
#include <vector>

#include "platform/runtime/component.h"
#include "progression/item_setting.h"

namespace Engine {
class World;
}

namespace VeldmarkStudio::Brannock {

// Turns the model about the vertical axis and lets it float a little above the ground.
class PickUpSpin final : public Engine::Component {
public:
    float DegreesPerSecond = 120.0f;
    float BobHeight = 0.12f;
    float BobSpeed = 3.0f;
    float BaseHeight = 0.6f;

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Update() override;
};

// A collect burst: grows and goes.
class GainBurst final : public Engine::Component {
public:
    static constexpr float kSeconds = 0.45f;
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Start() override;
};

// Registers, once per world, a template for every model and effect name the settings use that
// the world does not know yet.
void RegisterFieldItemTemplates(Engine::World& world, const std::vector<ItemSetting>& settings);

}  // namespace VeldmarkStudio::Brannock
