#pragma once
// The device clock of a run played on fixed frames (the bot's, a recorded one, a replay): it
// starts at an instant and moves on exactly one frame's time per frame, so research timers,
// energy and the boost follow the frames played, not how fast the machine played them.
#include <cstdint>
#include <map>
#include <string>

#include "platform/clock/device_clock.h"

namespace Brannock::App::Autoplay {

class RunClock {
public:
    // Installs itself as the device clock until destroyed.
    RunClock(Engine::DateTime utcStart, Engine::TimeSpan utcOffset, int framesPerSecond);
    RunClock(const RunClock&) = delete;
    RunClock& operator=(const RunClock&) = delete;

    // The next frame's instant.
    void NextFrame();
    [[nodiscard]] Engine::DateTime utcStart() const { return start_; }
    [[nodiscard]] Engine::TimeSpan utcOffset() const { return offset_; }

private:
    Engine::DateTime start_;
    Engine::TimeSpan offset_;
    int framesPerSecond_;
    std::int64_t frames_ = 0;
    Engine::FakeDeviceClock clock_;
    Engine::ScopedDeviceClock installed_;
};

// Where a run's clock starts: `utcNow`, or the latest instant the saves were stamped at when that
// is later (a run ahead of the wall clock saved them: starting before it would look like the clock
// was set back, and energy would be taken away).
[[nodiscard]] Engine::DateTime RunClockStart(const std::map<std::string, std::string>& saves, Engine::DateTime utcNow);

}  // namespace Brannock::App::Autoplay
