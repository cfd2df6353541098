#pragma once
// Slows game time for dramatic moments: a monster's death now and then, the player's death
// camera. Time scale and physics step are engine-wide, so every routine here ends by restoring
// normal speed; a new request restarts the running one instead of stacking.
#include <memory>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/routine.h"

namespace VeldmarkStudio::Brannock {

class SlowMotionTimeManager final : public Engine::Component {
public:
    static inline SlowMotionTimeManager* Instance = nullptr;
    // The physics step at normal speed; it shrinks with the time scale so bodies keep moving smoothly.
    static constexpr float kNormalFixedStep = 0.02f;
    static constexpr float kDeathSlowSeconds = 0.65f;

    SlowMotionTimeManager() = default;
    SlowMotionTimeManager(const SlowMotionTimeManager& other)
        : Engine::Component(other), defaultFixedDeltaTime(other.defaultFixedDeltaTime), UseDevelopmentKeys(other.UseDevelopmentKeys) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    [[nodiscard]] float slowdownFactor() const { return slowdownFactor_; }
    float defaultFixedDeltaTime = 1.0f;  // not used
    bool isSlow = false;
    Engine::RoutineHandle slowRoutine;
    Engine::RoutineHandle shortSlowRoutine;
    // Space slows, C restores (development keys; off where those keys mean something else).
    bool UseDevelopmentKeys = true;

    void DoSlowMotion();
    void Rollback();
    // Slow motion for 0.65 s of game time; the position is not used.
    void DoSlow(Engine::Vector3 position);
    // DoSlow with a chance of 1 in 3 (every monster death asks).
    void RandomDoSlow(Engine::Vector3 position);
    void DoSlowByShort(float seconds);
    // Time stands still (the in-game bags); Rollback ends it.
    void DoStopMotion();
    void Swap();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Routine SlowFor(float seconds);
    float slowdownFactor_ = 0.5f;
};

}  // namespace VeldmarkStudio::Brannock
