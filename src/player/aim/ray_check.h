#pragma once
// The sight ray, every physics step, from this object along its forward axis. It reports a hit
// when the first thing the ray meets on UseLayerMask or BlockingLayerMask is on UseLayerMask, so a
// prop or barrier in front of a monster blocks the sight.
#include "platform/physics/physics.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/layers.h"

namespace VeldmarkStudio::Brannock {

class RayCheck final : public Engine::Component {
public:
    using HitEvent = Engine::Event<bool>;

    float MaxDistance = 100.0f;
    Engine::LayerMask UseLayerMask = Engine::MaskOf(Engine::Layers::Monster);
    // What stops the sight before it reaches anything aimable.
    Engine::LayerMask BlockingLayerMask = Engine::MaskOf(Engine::Layers::Props) | Engine::MaskOf(Engine::Layers::Barrier);
    HitEvent RayHitEvent;
    Engine::RaycastHit hit{};

    // Casts now and raises RayHitEvent; returns the result.
    bool Check();

protected:
    void FixedUpdate() override { Check(); }
};

}  // namespace VeldmarkStudio::Brannock
