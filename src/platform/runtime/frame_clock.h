#pragma once
// Drivers of the frame loop: how much real time each frame advances. Headless runs use the
// virtual clock (a fixed frame time, as fast as the machine allows, deterministic); windowed
// runs use the real clock, which also waits out the rest of a frame to honour the target rate.
#include <chrono>

namespace Engine {

class IFrameClock {
public:
    virtual ~IFrameClock() = default;
    // Seconds of real time the next frame advances; blocks when a frame cap asks for it.
    virtual double NextFrame() = 0;
};

class VirtualFrameClock final : public IFrameClock {
public:
    explicit VirtualFrameClock(double frameSeconds = 1.0 / 60.0) : frame_(frameSeconds) {}
    double NextFrame() override { return frame_; }

private:
    double frame_;
};

class RealFrameClock final : public IFrameClock {
public:
    RealFrameClock();
    // Measures the time since the previous call; with Time::targetFrameRate() > 0 it first sleeps
    // until a full frame of that rate has passed.
    double NextFrame() override;

private:
    std::chrono::steady_clock::time_point last_;
};

}  // namespace Engine
