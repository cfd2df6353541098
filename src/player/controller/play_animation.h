#pragma once
// The upper body's shoot and reload animations on the layers "Shoot" and "Reload".
#include <memory>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "player/weapons/weapon_hooks.h"

namespace Engine {
class Animator;
}

namespace VeldmarkStudio::Brannock {

class PlayAnimation final : public Engine::Component, public IShootAnimation {
public:
    int gunType = 0;  // the current gun's type, set at each weapon build
    Engine::Ref<Engine::Animator> animator;
    int shootLayer = -1;
    int reloadLayer = -1;

    // "Idle" on the shoot layer from its start, then the "Shoot" trigger (every shot).
    void Shoot() override;
    // The reload trigger of the gun type; nothing outside types 0-3.
    void Reload() override;
    // "Idle" on the reload layer from its start (at death).
    void Stop();
    void SetGunType(int type) override { gunType = type; }

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
};

// Small helpers bound to events in scene content.
class PlayerAnimatorActor final : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> animator;
    void AimTarget(bool value);
    void AimRelease(bool value);
    void Reload();

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
};

}  // namespace VeldmarkStudio::Brannock
