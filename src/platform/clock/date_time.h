#pragma once
// Durations and calendar instants in ticks of 100 ns, counted from 0001-01-01 00:00:00, with the
// 64-bit binary form saved records use for instants.
#include <compare>
#include <cstdint>
#include <string>

namespace Engine {

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : ticks_(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : ticks_(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
                 milliseconds * TicksPerMillisecond) {}

    // Nearest tick to a number of seconds.
    [[nodiscard]] static TimeSpan FromSeconds(double seconds);
    [[nodiscard]] static TimeSpan FromMilliseconds(double milliseconds);
    [[nodiscard]] static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }

    [[nodiscard]] constexpr std::int64_t Ticks() const { return ticks_; }
    // Whole components, each carrying the sign of the span (as in -1.02:03:04 -> Days -1, Hours -2).
    [[nodiscard]] constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    [[nodiscard]] constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    [[nodiscard]] constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    [[nodiscard]] constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    [[nodiscard]] constexpr int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }
    [[nodiscard]] constexpr double TotalSeconds() const {
        return static_cast<double>(ticks_) / static_cast<double>(TicksPerSecond);
    }
    [[nodiscard]] constexpr double TotalMinutes() const {
        return static_cast<double>(ticks_) / static_cast<double>(TicksPerMinute);
    }
    [[nodiscard]] constexpr double TotalHours() const {
        return static_cast<double>(ticks_) / static_cast<double>(TicksPerHour);
    }

    // The standard text form: [-][d.]hh:mm:ss[.fffffff]; the day part only when there are whole
    // days, the seven tick digits only when there is a sub-second part. 90 s -> "00:01:30",
    // 1 day 2 h -> "1.02:00:00", -5.5 s -> "-00:00:05.5000000".
    [[nodiscard]] std::string ToString() const;

    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr TimeSpan& operator+=(TimeSpan o) { ticks_ += o.ticks_; return *this; }
    constexpr TimeSpan& operator-=(TimeSpan o) { ticks_ -= o.ticks_; return *this; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t ticks_ = 0;
};

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Ticks must lie in [0, MaxTicks].
    DateTime(std::int64_t ticks, DateTimeKind kind);
    // A calendar date and time of day (proleptic Gregorian); fields must be valid.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // The current local time, UTC time, from the current device clock.
    [[nodiscard]] static DateTime Now();
    [[nodiscard]] static DateTime UtcNow();

    // Instant of a 64-bit binary form. Local instants (top bit set) hold UTC ticks and are turned
    // into the device's local time with the offset then in force; 0 gives tick 0, Unspecified.
    // A form whose ticks are out of range gives tick 0, Unspecified (ok = false when asked).
    [[nodiscard]] static DateTime FromBinary(std::int64_t binary, bool* ok = nullptr);
    // The 64-bit binary form: kind in the top two bits, ticks below; Local instants are stored as
    // their UTC ticks with kind bits 10 (so the integer is negative).
    [[nodiscard]] std::int64_t ToBinary() const;

    [[nodiscard]] constexpr std::int64_t Ticks() const { return ticks_; }
    [[nodiscard]] constexpr DateTimeKind Kind() const { return kind_; }
    [[nodiscard]] int Year() const;
    [[nodiscard]] int Month() const;
    [[nodiscard]] int Day() const;
    [[nodiscard]] int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    [[nodiscard]] int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    [[nodiscard]] int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    [[nodiscard]] int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    // Time elapsed since midnight.
    [[nodiscard]] TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // The same instant as UTC / as device-local time (Unspecified counts as local / as UTC, as
    // the engine does). Utc stays Utc under ToUniversalTime, Local stays Local under ToLocalTime.
    [[nodiscard]] DateTime ToUniversalTime() const;
    [[nodiscard]] DateTime ToLocalTime() const;

    // Shifted copies, kind kept; results are clamped into the valid range.
    [[nodiscard]] DateTime Add(TimeSpan span) const;
    [[nodiscard]] DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }

    // "yyyy-MM-dd HH:mm:ss" (for logs).
    [[nodiscard]] std::string ToString() const;

    // Differences and comparisons look at the ticks only, not at the kind.
    [[nodiscard]] TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }
    [[nodiscard]] DateTime operator+(TimeSpan s) const { return Add(s); }
    [[nodiscard]] DateTime operator-(TimeSpan s) const { return Add(-s); }
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace Engine
