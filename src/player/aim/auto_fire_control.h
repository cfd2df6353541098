#pragma once
// Automatic fire on the player. Aiming starts a sight check that raises "start firing" as soon as
// the sight ray meets something aimable; releasing the aim stops firing. An empty magazine holds
// fire for the gun's reload time, then checks sight again and resumes on its own.
//
//   Stoped -> (aim) sight check -> firing -> (empty magazine) Reloading for ReloadTime -> Stoped
//   -> sight check -> ...
//
// The stage driver calls AllStop while the player is immortal before play and RestartNoReload
// when play starts; the death handler calls AllStop at death and Restart at resurrection.
#include <functional>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/routine.h"
#include "player/weapons/weapon_interfaces.h"

namespace VeldmarkStudio::Brannock {

class AutoFireControlInputBasedOnGunSetting final : public Engine::Component, public IStart, public IStop, public IReload {
public:
    enum class FireState { Firing = 0, Reloading = 1, Stoped = 2 };

    // Fields in declaration order.
    Engine::Event<> aimEvent;      // the character starts aiming (relayed by the player controller)
    Engine::Event<> releaseEvent;  // it stops aiming
    Engine::Event<> _startEvent;
    Engine::Event<> _stopEvent;
    Engine::Event<> startReloadEvent;
    Engine::Event<> endReloadEvent;
    // Handed to the gun as its empty-magazine listener (calls Reloading).
    std::function<void()> ReloadAction;
    FireState fireState = FireState::Stoped;
    float ReloadTime = 2.0f;  // the gun's base reload time, set at each weapon build
    bool IsSightAlimentComplete = false;  // the latest sight-ray result, written every physics step
    Engine::RoutineHandle sightAlimentCheckRoutine{};
    Engine::RoutineHandle refireCheckRoutine{};

    AutoFireControlInputBasedOnGunSetting();

    // Starts the sight check, only when stopped (not while reloading).
    void FireControl();
    void StopFire();
    // The magazine is empty: raise the reload start and hold fire for ReloadTime.
    void Reloading();
    void AllStop();
    void Restart();
    void RestartNoReload();
    void ConnectAllListener();
    void DisconnectAllListener();
    void ReloadEnd() {}

    [[nodiscard]] bool IsSightCheckRunning() const { return IsCoroutineRunning(sightAlimentCheckRoutine); }
    [[nodiscard]] bool IsRefireCheckRunning() const { return IsCoroutineRunning(refireCheckRoutine); }

    [[nodiscard]] Engine::Event<>& AimEvent() { return aimEvent; }
    [[nodiscard]] Engine::Event<>& ReleaseEvent() { return releaseEvent; }
    [[nodiscard]] Engine::Event<>& StartEvent() override { return _startEvent; }
    [[nodiscard]] Engine::Event<>& StopEvent() override { return _stopEvent; }
    [[nodiscard]] Engine::Event<>& StartReloadEvent() override { return startReloadEvent; }
    [[nodiscard]] Engine::Event<>& EndReloadEvent() override { return endReloadEvent; }

protected:
    void Awake() override;

private:
    Engine::Routine SightAlimentCheckRoutine();
    Engine::Routine RefireCheckRoutine(float reloadDelay);

    Engine::Wait::EndOfFrameWait WEF{};
    bool connected_ = false;
    Engine::ListenerId aimListener_ = 0;
    Engine::ListenerId releaseListener_ = 0;
};

}  // namespace VeldmarkStudio::Brannock
