/*
 * Changes the engine's time scale and physics step together: at the default factor of 0.5 the step
 * drops from 0.02 to 0.01. DoSlow and DoSlowByShort run SlowFor as a routine that restores normal
 * speed itself, while DoSlowMotion and DoStopMotion last until something calls Rollback.
 */
#include "state/slow_motion_time_manager.h"

#include "platform/input/input.h"
#include "platform/random/random.h"
#include "platform/runtime/time.h"

namespace VeldmarkStudio::Brannock {

void SlowMotionTimeManager::Awake() {
    Instance = this;
    Engine::Time::SetFixedDeltaTime(Engine::Time::timeScale() * kNormalFixedStep);
}

void SlowMotionTimeManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SlowMotionTimeManager::DoSlowMotion() {
    Engine::Time::SetTimeScale(slowdownFactor_);
    Engine::Time::SetFixedDeltaTime(slowdownFactor_ * kNormalFixedStep);
}

void SlowMotionTimeManager::Rollback() {
    Engine::Time::SetTimeScale(1.0f);
    Engine::Time::SetFixedDeltaTime(kNormalFixedStep);
}

// The wait counts game time, so at half speed 0.65 seconds last about 1.3 real seconds.
Engine::Routine SlowMotionTimeManager::SlowFor(float seconds) {
    DoSlowMotion();
    co_await Engine::Wait::Seconds(seconds);
    Rollback();
}

void SlowMotionTimeManager::DoSlow(Engine::Vector3 /*position*/) {
    // Stopping the old routine also drops its pending Rollback, which would otherwise cut the new
    // slowdown short.
    StopCoroutine(slowRoutine);
    slowRoutine = StartCoroutine(SlowFor(kDeathSlowSeconds), "DoSlow");
}

void SlowMotionTimeManager::RandomDoSlow(Engine::Vector3 position) {
    if (Engine::Random::Range(0, 3) == 0) DoSlow(position);
}

void SlowMotionTimeManager::DoSlowByShort(float seconds) {
    StopCoroutine(shortSlowRoutine);
    shortSlowRoutine = StartCoroutine(SlowFor(seconds), "DoSlowByShort");
}

void SlowMotionTimeManager::DoStopMotion() { Engine::Time::SetTimeScale(0.0f); }

void SlowMotionTimeManager::Swap() {
    isSlow = !isSlow;
    if (isSlow) {
        DoSlowMotion();
    } else {
        Rollback();
    }
}

void SlowMotionTimeManager::Update() {
    if (!UseDevelopmentKeys) return;
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Space)) DoSlowMotion();
    if (Engine::Input::GetKeyDown(Engine::KeyCode::C)) Rollback();
}

}  // namespace VeldmarkStudio::Brannock
