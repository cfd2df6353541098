#pragma once
// Camera shakes played as animation triggers: on every shot by the gun's power, and when the
// player is hit (up and down or side to side, at random).
#include <memory>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "player/weapons/weapon_interfaces.h"

namespace Engine {
class Animator;
}

namespace VeldmarkStudio::Brannock {

// Power 2 plays the big shake, 1 the medium, 0 the small; every shot then also sets the small one.
class CameraShakeForProjectile final : public Engine::Component, public ICameraShaker {
public:
    Engine::Ref<Engine::Animator> CamerShakeAnimator;
    int powerType = 0;

    void Shake() override;
    [[nodiscard]] int PowerType() const override { return powerType; }
    void SetPowerType(int value) override { powerType = value; }

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

// The plain shake: only the trigger "CameraShakeTrigger".
class CameraShaker final : public Engine::Component, public ICameraShaker {
public:
    Engine::Ref<Engine::Animator> CamerShakeAnimator;
    int powerType = 0;

    void Shake() override;
    [[nodiscard]] int PowerType() const override { return powerType; }
    void SetPowerType(int value) override { powerType = value; }

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

namespace Camera {

class CameraHit final : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> animator;

    // VerticalShake or HorizontalShake, even odds (the game's seeded random).
    void RandomShake();
    void VerticalShake();
    void HorizontalShake();

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

}  // namespace Camera
}  // namespace VeldmarkStudio::Brannock
