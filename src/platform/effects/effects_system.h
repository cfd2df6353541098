#pragma once
// Steps every enabled particle system on an active object once per frame (systems' Update,
// order 25) and lists them for drawing. Created on first use.
#include <vector>

#include "platform/runtime/world.h"

namespace Engine {

class ParticleSystem;

class EffectsSystem final : public IWorldSystem {
public:
    static constexpr int kOrder = 25;

    explicit EffectsSystem(World& world);
    EffectsSystem(const EffectsSystem&) = delete;
    EffectsSystem& operator=(const EffectsSystem&) = delete;

    // The world's effects system, created and attached on first use.
    static EffectsSystem& Of(World& world);

    void Register(ParticleSystem* system);
    void Unregister(ParticleSystem* system);
    // The enabled systems on active objects, for the renderer (outside the update pass).
    [[nodiscard]] const std::vector<ParticleSystem*>& activeSystems() const { return systems_; }
    // Live particles across all systems.
    [[nodiscard]] int liveParticleCount() const;

    void Update(float dt, float unscaledDt) override;

private:
    std::vector<ParticleSystem*> systems_;
    bool inPass_ = false;
    bool dirty_ = false;
};

}  // namespace Engine
