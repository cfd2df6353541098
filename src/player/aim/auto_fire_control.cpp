#include "player/aim/auto_fire_control.h"

#include <cstdint>

#include "platform/runtime/time.h"

namespace VeldmarkStudio::Brannock {

AutoFireControlInputBasedOnGunSetting::AutoFireControlInputBasedOnGunSetting() {
    ReloadAction = [this] { Reloading(); };
}

void AutoFireControlInputBasedOnGunSetting::Awake() { ConnectAllListener(); }

void AutoFireControlInputBasedOnGunSetting::ConnectAllListener() {
    // Connecting twice (a restart without a stop before it) must not double the listeners.
    if (connected_) return;
    connected_ = true;
    aimListener_ = aimEvent.AddListener(this, &AutoFireControlInputBasedOnGunSetting::FireControl);
    releaseListener_ = releaseEvent.AddListener(this, &AutoFireControlInputBasedOnGunSetting::StopFire);
    // ReloadAction calls Reloading from the moment it is made; the flag below gates it instead of
    // re-combining the action, so the gun's copy of it follows a disconnect too.
}

void AutoFireControlInputBasedOnGunSetting::DisconnectAllListener() {
    if (!connected_) return;
    connected_ = false;
    aimEvent.RemoveListener(aimListener_);
    releaseEvent.RemoveListener(releaseListener_);
}

void AutoFireControlInputBasedOnGunSetting::FireControl() {
    if (fireState != FireState::Stoped) return;
    StopCoroutine(sightAlimentCheckRoutine);
    sightAlimentCheckRoutine = StartCoroutine(SightAlimentCheckRoutine(), "SightAlimentCheckRoutine");
}

Engine::Routine AutoFireControlInputBasedOnGunSetting::SightAlimentCheckRoutine() {
    while (true) {
        if (IsSightAlimentComplete) {
            _startEvent.Invoke();
            co_return;
        }
        co_await WEF;
    }
}

void AutoFireControlInputBasedOnGunSetting::StopFire() { _stopEvent.Invoke(); }

void AutoFireControlInputBasedOnGunSetting::Reloading() {
    if (!connected_) return;  // stopped by AllStop: an empty magazine must not restart the cycle
    startReloadEvent.Invoke();
    StopCoroutine(refireCheckRoutine);
    refireCheckRoutine = StartCoroutine(RefireCheckRoutine(ReloadTime), "RefireCheckRoutine");
}

Engine::Routine AutoFireControlInputBasedOnGunSetting::RefireCheckRoutine(float reloadDelay) {
    fireState = FireState::Reloading;
    float t = 0.0f;
    std::int64_t lastPass = Engine::Time::frameCount();
    while (t < reloadDelay) {
        t += Engine::Time::deltaTime();
        // One pass per frame: a reload begun in a frame's updates would otherwise resume at that
        // same frame's end and count its time twice, ending a frame early.
        do {
            co_await WEF;
        } while (Engine::Time::frameCount() == lastPass);
        lastPass = Engine::Time::frameCount();
    }
    endReloadEvent.Invoke();
    fireState = FireState::Stoped;
    FireControl();
}

void AutoFireControlInputBasedOnGunSetting::AllStop() {
    _stopEvent.Invoke();
    StopAllCoroutines();
    sightAlimentCheckRoutine = {};
    refireCheckRoutine = {};
    DisconnectAllListener();
}

void AutoFireControlInputBasedOnGunSetting::Restart() {
    ConnectAllListener();
    Reloading();
}

void AutoFireControlInputBasedOnGunSetting::RestartNoReload() {
    ConnectAllListener();
    StopCoroutine(refireCheckRoutine);
    refireCheckRoutine = StartCoroutine(RefireCheckRoutine(ReloadTime), "RefireCheckRoutine");
}

}  // namespace VeldmarkStudio::Brannock
