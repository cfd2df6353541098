#pragma once
// Game time as the engine keeps it. Gameplay reads these; wall-clock dates come from the
// device clock instead. During a physics step deltaTime() is the physics step.
#include <cstdint>

namespace Engine::Time {

// Scaled seconds of the current frame (or the physics step inside FixedUpdate).
[[nodiscard]] float deltaTime();
// Unscaled seconds of the current frame.
[[nodiscard]] float unscaledDeltaTime();
// Scaled seconds since start, at the start of this frame (or of this physics step).
[[nodiscard]] float time();
[[nodiscard]] double timeAsDouble();
// Unscaled seconds since start, at the start of this frame.
[[nodiscard]] float unscaledTime();
// Real seconds since start (the frame driver's clock).
[[nodiscard]] float realtimeSinceStartup();
[[nodiscard]] double realtimeSinceStartupAsDouble();
[[nodiscard]] float timeScale();
// 0 stops game time; physics steps and scaled waits stop with it.
void SetTimeScale(float scale);
[[nodiscard]] float fixedDeltaTime();
// Length of one physics step, in scaled seconds (0.02 by default).
void SetFixedDeltaTime(float step);
[[nodiscard]] float fixedTime();
// Longest frame the game advances by; a slower frame runs in slow motion instead of snowballing.
[[nodiscard]] float maximumDeltaTime();
void SetMaximumDeltaTime(float seconds);
[[nodiscard]] std::int64_t frameCount();
[[nodiscard]] bool inFixedTimeStep();
// Frame-rate cap the real-time driver honours (-1: none).
[[nodiscard]] int targetFrameRate();
void SetTargetFrameRate(int fps);

}  // namespace Engine::Time
