#pragma once
// Material blinks of things that are hit: a monster's or a prop's body swaps to its damaged
// material for a moment, a barrier for a second. The renderer is the first one among the
// object's children, found when the blink starts; a body built of several parts painted with
// that renderer's material swaps every such part, so the whole body blinks.
#include <memory>
#include <vector>

#include "monsters/monster_parts.h"
#include "platform/graphics/material.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
class Renderer;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class BlinkBase : public Engine::Component, public IBlink {
public:
    Engine::Ref<Engine::Renderer> _renderer;
    Engine::MaterialPtr defaultMaterial;
    Engine::MaterialPtr damagedMaterial;

    // Stops a running swap and puts the default material back.
    void Initialize();
    void ResetBlink() override { Initialize(); }
    [[nodiscard]] bool IsActive() const override { return isActiveAndEnabled(); }
    [[nodiscard]] Engine::GameObject* Me() const { return gameObject(); }
    // The blink's object is its own; replacing it is not supported (NotImplementedException).
    void SetMe(Engine::GameObject* value);

    [[nodiscard]] bool IsSwapped() const;

protected:
    BlinkBase() = default;
    BlinkBase(const BlinkBase& other)
        : Engine::Component(other), _renderer(other._renderer), defaultMaterial(other.defaultMaterial),
          damagedMaterial(other.damagedMaterial) {}
    void Start() override;
    // A body put away mid-blink would come back painted hot: its routine dies with it.
    void OnDisable() override;
    void Swap(float seconds);

private:
    Engine::Routine SwapFor(float seconds);
    void Use(const Engine::MaterialPtr& material);
    void FindRenderers();
    std::vector<Engine::Renderer*> parts_;  // found once; a swap walks them without allocating
    Engine::RoutineHandle swap_{};
};

// A prop's (and a monster's) hit: 0.15 s of the damaged material from each hit's start; a hit
// during a running swap starts another without stopping the first.
class PropBlink final : public BlinkBase {
public:
    static constexpr float kSeconds = 0.15f;
    PropBlink() = default;
    PropBlink(const PropBlink& other) : BlinkBase(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
    void Blink() override { Swap(kSeconds); }
};

// A barrier's hit: a second of the damaged material, counted from the latest hit.
class BarrierBlink final : public BlinkBase {
public:
    static constexpr float kSeconds = 1.0f;
    BarrierBlink() = default;
    BarrierBlink(const BarrierBlink& other) : BlinkBase(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
    void Blink() override {
        Initialize();
        Swap(kSeconds);
    }
};

}  // namespace VeldmarkStudio::Brannock
