#include "platform/runtime/frame_clock.h"

#include <thread>

#include "platform/runtime/time.h"

namespace Engine {

RealFrameClock::RealFrameClock() : last_(std::chrono::steady_clock::now()) {}

double RealFrameClock::NextFrame() {
    using Clock = std::chrono::steady_clock;
    const int fps = Time::targetFrameRate();
    if (fps > 0) {
        const auto due = last_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        // Sleep most of the way, then spin briefly: sleeps overshoot by up to a millisecond.
        const auto now = Clock::now();
        if (due - now > std::chrono::milliseconds(2)) std::this_thread::sleep_until(due - std::chrono::milliseconds(1));
        while (Clock::now() < due) std::this_thread::yield();
    }
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return seconds;
}

}  // namespace Engine
