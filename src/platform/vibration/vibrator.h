#pragma once
// The device's vibration: buzz for a number of milliseconds, play a pattern, cancel. On the
// desktop a connected game controller rumbles (through SDL, when the game-controller subsystem is
// up); without one there is no vibrator and every call quietly does nothing. Nothing here fails
// loudly: vibration is a nicety.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace Engine {

// Something that can rumble: the controller backend, or a stand-in in tests.
class IRumbleDevice {
public:
    virtual ~IRumbleDevice() = default;
    // Whether a rumble would be felt now (a device is there and can rumble).
    [[nodiscard]] virtual bool Available() = 0;
    // Rumbles for `milliseconds`, replacing any rumble in progress; false when it could not.
    virtual bool Rumble(std::int64_t milliseconds) = 0;
    virtual void Stop() = 0;
};

// The first connected game controller with rumble, through SDL; none when SDL's game-controller
// subsystem is not initialised (headless runs).
[[nodiscard]] std::unique_ptr<IRumbleDevice> MakeControllerRumble();

class Vibrator {
public:
    static constexpr std::int64_t kDefaultMilliseconds = 400;
    static constexpr std::size_t kMaxPattern = 32;

    explicit Vibrator(std::unique_ptr<IRumbleDevice> device);
    Vibrator(const Vibrator&) = delete;
    Vibrator& operator=(const Vibrator&) = delete;

    [[nodiscard]] bool HasVibrator();
    // Buzzes for `milliseconds` (ends a running pattern).
    void Vibrate(std::int64_t milliseconds = kDefaultMilliseconds);
    // A pattern of durations in milliseconds: wait, buzz, wait, buzz, ... After the last entry it
    // starts again at index `repeat`, or ends with -1. Entries past kMaxPattern are ignored, as is
    // a repeat index outside the pattern.
    void Vibrate(std::span<const std::int64_t> pattern, int repeat);
    void Cancel();
    [[nodiscard]] bool isPlayingPattern() const { return patternLength_ > 0; }

    // Moves a pattern on by real time (the owner calls this every frame).
    void Tick(float realSeconds);

private:
    void EnterSegment();

    std::unique_ptr<IRumbleDevice> device_;
    std::array<std::int64_t, kMaxPattern> pattern_{};
    std::size_t patternLength_ = 0;
    std::size_t segment_ = 0;
    int repeat_ = -1;
    double segmentLeftMs_ = 0.0;
};

}  // namespace Engine
