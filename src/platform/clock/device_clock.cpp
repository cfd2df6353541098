#include "platform/clock/device_clock.h"

#include <chrono>
#include <ctime>

namespace Engine {

namespace {

SystemDeviceClock& SystemClock() {
    static SystemDeviceClock clock;
    return clock;
}

DeviceClock* g_current = nullptr;

// The local offset, in seconds, at a UTC instant given in ticks.
long OffsetSecondsAtUtc(std::int64_t utcTicks) {
    const std::int64_t unixTicks = utcTicks - DateTime::UnixEpochTicks;
    std::int64_t seconds = unixTicks / TimeSpan::TicksPerSecond;
    if (unixTicks % TimeSpan::TicksPerSecond < 0) --seconds;
    const auto t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

}  // namespace

DateTime DeviceClock::LocalNow() const {
    const DateTime utc = UtcNow();
    return DateTime(utc.Ticks(), DateTimeKind::Local).Add(UtcOffset(utc));
}

DeviceClock& DeviceClock::Current() { return g_current != nullptr ? *g_current : SystemClock(); }

void DeviceClock::SetCurrent(DeviceClock* clock) { g_current = clock; }

DateTime SystemDeviceClock::UtcNow() const {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch);
    return DateTime(ticks.count() + DateTime::UnixEpochTicks, DateTimeKind::Utc);
}

TimeSpan SystemDeviceClock::UtcOffset(const DateTime& instant) const {
    if (instant.Kind() == DateTimeKind::Utc) {
        return TimeSpan(OffsetSecondsAtUtc(instant.Ticks()) * TimeSpan::TicksPerSecond);
    }
    // A wall-clock time: guess the UTC instant with the offset at the same ticks read as UTC,
    // then take the offset in force at that guess (right except inside a clock change).
    const long first = OffsetSecondsAtUtc(instant.Ticks());
    const long second = OffsetSecondsAtUtc(instant.Ticks() - first * TimeSpan::TicksPerSecond);
    return TimeSpan(second * TimeSpan::TicksPerSecond);
}

FakeDeviceClock::FakeDeviceClock() : FakeDeviceClock(DateTime(2026, 1, 1, 12, 0, 0, DateTimeKind::Utc)) {}

FakeDeviceClock::FakeDeviceClock(DateTime utcNow, TimeSpan utcOffset)
    : utcNow_(utcNow.Ticks(), DateTimeKind::Utc), offset_(utcOffset) {}

void FakeDeviceClock::Advance(TimeSpan span) { utcNow_ = utcNow_.Add(span); }

void FakeDeviceClock::SetNow(const DateTime& instant) {
    const std::int64_t ticks = instant.Kind() == DateTimeKind::Utc ? instant.Ticks() : instant.Ticks() - offset_.Ticks();
    utcNow_ = DateTime(ticks < 0 ? 0 : ticks, DateTimeKind::Utc);
}

}  // namespace Engine
