/*
 * Steps the registered particle systems once per update, with scaled or unscaled time as each one
 * asks. Systems register when enabled and unregister when disabled or destroyed. One that leaves
 * during the pass is only blanked, and the gaps are closed when the pass ends.
 */
#include "platform/effects/effects_system.h"

#include <algorithm>
#include <memory>

#include "platform/effects/particle_system.h"

namespace Engine {

EffectsSystem::EffectsSystem(World& world) {
    // A stage's pools hold a few hundred effects, most of them showing at some point of a fight.
    systems_.reserve(512);
    world.AddSystem(this, kOrder);
}

EffectsSystem& EffectsSystem::Of(World& world) {
    if (EffectsSystem* s = world.FindService<EffectsSystem>()) return *s;
    return world.AddService(std::make_unique<EffectsSystem>(world));
}

void EffectsSystem::Register(ParticleSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    systems_.push_back(system);
}

void EffectsSystem::Unregister(ParticleSystem* system) {
    auto it = std::find(systems_.begin(), systems_.end(), system);
    if (it == systems_.end()) return;
    // Erasing during the pass would shift the later pointers under Update's index, and one system
    // would miss its step.
    if (inPass_) {
        *it = nullptr;
        dirty_ = true;
    } else {
        systems_.erase(it);
    }
}

int EffectsSystem::liveParticleCount() const {
    int n = 0;
    for (const ParticleSystem* s : systems_) n += s != nullptr ? s->particleCount() : 0;
    return n;
}

void EffectsSystem::Update(float dt, float unscaledDt) {
    inPass_ = true;
    // A system registered during the pass waits for the next one. Indexing also keeps working if
    // the vector reallocates.
    const std::size_t count = systems_.size();
    for (std::size_t i = 0; i < count; ++i) {
        ParticleSystem* s = systems_[i];
        if (s == nullptr || s->IsDestroying()) continue;
        s->Step(s->useUnscaledTime ? unscaledDt : dt);
    }
    inPass_ = false;
    if (dirty_) {
        systems_.erase(std::remove(systems_.begin(), systems_.end(), nullptr), systems_.end());
        dirty_ = false;
    }
}

}  // namespace Engine
