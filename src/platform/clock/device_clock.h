#pragma once
// The device clock the game reads for wall-clock time (research timers, energy regeneration),
// replaceable so that tests and tools can move time at will.
#include "platform/clock/date_time.h"

namespace Engine {

class DeviceClock {
public:
    virtual ~DeviceClock() = default;

    // The current instant, kind Utc.
    [[nodiscard]] virtual DateTime UtcNow() const = 0;
    // Local time minus UTC at the given instant; a Local (or Unspecified) instant is read as
    // local wall-clock time, a Utc instant as UTC.
    [[nodiscard]] virtual TimeSpan UtcOffset(const DateTime& instant) const = 0;

    // The current local time, kind Local.
    [[nodiscard]] DateTime LocalNow() const;
    // The offset in force now.
    [[nodiscard]] TimeSpan UtcOffsetNow() const { return UtcOffset(UtcNow()); }

    // The clock everything reads; the system clock unless replaced.
    [[nodiscard]] static DeviceClock& Current();
    // Replaces the current clock (nullptr restores the system clock). The clock must outlive its use.
    static void SetCurrent(DeviceClock* clock);
};

// The operating system's clock and time zone (the zone as the C library last read it: a change
// of TZ while running is seen after tzset()).
class SystemDeviceClock final : public DeviceClock {
public:
    [[nodiscard]] DateTime UtcNow() const override;
    [[nodiscard]] TimeSpan UtcOffset(const DateTime& instant) const override;
};

// A clock that stands still until told otherwise, with a fixed UTC offset.
class FakeDeviceClock final : public DeviceClock {
public:
    // Starts at 2026-01-01 12:00:00 UTC with offset 0 unless told otherwise; the start instant's
    // ticks are taken as UTC whatever its kind.
    FakeDeviceClock();
    explicit FakeDeviceClock(DateTime utcNow, TimeSpan utcOffset = TimeSpan());

    [[nodiscard]] DateTime UtcNow() const override { return utcNow_; }
    [[nodiscard]] TimeSpan UtcOffset(const DateTime&) const override { return offset_; }

    // Moves the clock forward (or back, for a negative span).
    void Advance(TimeSpan span);
    void AdvanceSeconds(double seconds) { Advance(TimeSpan::FromSeconds(seconds)); }
    // Sets the current instant (a Local instant is converted with the current offset).
    void SetNow(const DateTime& instant);
    // Changes the time zone; the UTC instant stays, the local time moves.
    void SetUtcOffset(TimeSpan offset) { offset_ = offset; }

private:
    DateTime utcNow_;
    TimeSpan offset_;
};

// Installs a clock for the lifetime of this object, restoring the previous one afterwards.
class ScopedDeviceClock {
public:
    explicit ScopedDeviceClock(DeviceClock& clock) : previous_(&DeviceClock::Current()) { DeviceClock::SetCurrent(&clock); }
    ~ScopedDeviceClock() { DeviceClock::SetCurrent(previous_); }
    ScopedDeviceClock(const ScopedDeviceClock&) = delete;
    ScopedDeviceClock& operator=(const ScopedDeviceClock&) = delete;

private:
    DeviceClock* previous_;
};

}  // namespace Engine
