/*
 * Reads and writes the clock state of the current World; nothing is kept here, so a change made
 * through a setter shows in the next read.
 */
#include "platform/runtime/time.h"

#include "platform/runtime/world.h"

namespace Engine::Time {

namespace {
World::TimeState& T() { return World::Current().time(); }
}  // namespace

float deltaTime() { return T().deltaTime; }
float unscaledDeltaTime() { return T().unscaledDeltaTime; }
// Narrowing costs precision as the clock grows: past 16384 seconds neighbouring floats lie about
// 0.002 s apart, so long-running timing is better done with timeAsDouble.
float time() { return static_cast<float>(T().time); }
double timeAsDouble() { return T().time; }
float unscaledTime() { return static_cast<float>(T().unscaledTime); }
float realtimeSinceStartup() { return static_cast<float>(T().realtime); }
double realtimeSinceStartupAsDouble() { return T().realtime; }
float timeScale() { return T().timeScale; }
void SetTimeScale(float scale) { T().timeScale = scale < 0.0f ? 0.0f : scale; }
float fixedDeltaTime() { return T().fixedDeltaTime; }
// The floor keeps the step above zero; a step of 0 is stored as 0.0001.
void SetFixedDeltaTime(float step) { T().fixedDeltaTime = step > 0.0001f ? step : 0.0001f; }
float fixedTime() { return static_cast<float>(T().fixedTime); }
float maximumDeltaTime() { return T().maximumDeltaTime; }
void SetMaximumDeltaTime(float seconds) { T().maximumDeltaTime = seconds; }
std::int64_t frameCount() { return T().frameCount; }
bool inFixedTimeStep() { return T().inFixedStep; }
int targetFrameRate() { return T().targetFrameRate; }
void SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }

}  // namespace Engine::Time
