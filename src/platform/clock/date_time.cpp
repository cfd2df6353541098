/*
 * Implements tick-based durations and calendar instants. Calendar fields are turned into a day
 * number counted from 1970 and shifted to year 1, and back again the same way, while time of day
 * is plain tick arithmetic. Local and UTC values are converted with offsets from the current
 * device clock, so those results depend on the device's time zone. Shifted or decoded ticks are
 * clamped or rejected when they leave the valid range, before a DateTime is constructed from them.
 */
#include "platform/clock/date_time.h"

#include <cassert>
#include <cmath>
#include <cstdint>

#include "platform/clock/device_clock.h"
#include "platform/text/text.h"

namespace Engine {

namespace {

// Days from 0001-01-01 to 1970-01-01; times TicksPerDay it equals UnixEpochTicks.
constexpr std::int64_t kDaysTo1970 = 719'162;
constexpr std::uint64_t kLocalMask = 0x8000'0000'0000'0000ull;
constexpr std::uint64_t kUtcMask = 0x4000'0000'0000'0000ull;
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;

std::int64_t Clamp(std::int64_t ticks) {
    if (ticks < 0) return 0;
    if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
    return ticks;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day comes last and month lengths follow one
    // formula. For 2000-03-01, era is 5 while yoe and doy are 0, giving 5 * 146097 - 719468 =
    // 11017.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// Inverse of DaysFromCivil, also on March-based years. Day 0 becomes 719468: era 4, yoe 369, doy
// 306, mp 10, which is day 1 of month 1. January and February belong to the next calendar year, so
// 1969 becomes 1970.
Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return Civil{static_cast<int>(y + (m <= 2 ? 1 : 0)), static_cast<int>(m), static_cast<int>(d)};
}

Civil CivilOfTicks(std::int64_t ticks) { return CivilFromDays(ticks / TimeSpan::TicksPerDay - kDaysTo1970); }

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    const double ticks = std::round(seconds * static_cast<double>(TicksPerSecond));
    // NaN and out-of-range values are caught first because casting them to an integer is
    // undefined; NaN gives a zero span, the others saturate.
    if (std::isnan(ticks)) return TimeSpan();
    if (ticks <= -9.2e18) return TimeSpan(INT64_MIN);
    if (ticks >= 9.2e18) return TimeSpan(INT64_MAX);
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return FromSeconds(milliseconds / 1000.0); }

std::string TimeSpan::ToString() const {
    // Negated as unsigned, since the magnitude of INT64_MIN does not fit in a signed 64-bit value.
    const std::uint64_t magnitude =
        ticks_ < 0 ? 0u - static_cast<std::uint64_t>(ticks_) : static_cast<std::uint64_t>(ticks_);
    const auto perDay = static_cast<std::uint64_t>(TicksPerDay);
    const std::uint64_t days = magnitude / perDay;
    const std::uint64_t inDay = magnitude % perDay;
    const auto fraction = static_cast<std::int64_t>(inDay % static_cast<std::uint64_t>(TicksPerSecond));
    const auto seconds = static_cast<std::int64_t>(inDay / static_cast<std::uint64_t>(TicksPerSecond));

    std::string out = ticks_ < 0 ? "-" : "";
    if (days > 0) out += std::to_string(days) + ".";
    out += Text::ZeroPadded(seconds / 3600, 2) + ":" + Text::ZeroPadded(seconds / 60 % 60, 2) + ":" +
           Text::ZeroPadded(seconds % 60, 2);
    if (fraction > 0) out += "." + Text::ZeroPadded(fraction, 7);
    return out;
}

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    assert(ticks >= 0 && ticks <= MaxTicks);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) : kind_(kind) {
    assert(year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31);
    assert(hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60);
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
    ticks_ = days * TimeSpan::TicksPerDay + TimeSpan(hour, minute, second).Ticks();
}

DateTime DateTime::Now() { return DeviceClock::Current().LocalNow(); }

DateTime DateTime::UtcNow() { return DeviceClock::Current().UtcNow(); }

std::int64_t DateTime::ToBinary() const {
    switch (kind_) {
        case DateTimeKind::Unspecified: return ticks_;
        case DateTimeKind::Utc: return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks_) | kUtcMask);
        case DateTimeKind::Local: break;
    }
    std::int64_t utcTicks = ticks_ - DeviceClock::Current().UtcOffset(*this).Ticks();
    // Instants just before year 1 in UTC wrap into the top of the tick range.
    if (utcTicks < 0) utcTicks += kTicksCeiling;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(utcTicks) | kLocalMask);
}

DateTime DateTime::FromBinary(std::int64_t binary, bool* ok) {
    const auto bits = static_cast<std::uint64_t>(binary);
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if (ok != nullptr) *ok = true;
    // The top bit alone decides for Local, so a form with both kind bits set is read as Local too.
    if ((bits & kLocalMask) == 0) {
        if (ticks > MaxTicks) {
            if (ok != nullptr) *ok = false;
            return DateTime();
        }
        return DateTime(ticks, (bits & kUtcMask) != 0 ? DateTimeKind::Utc : DateTimeKind::Unspecified);
    }
    // Undoes the wrap made by ToBinary: no valid instant reaches the last day below the ceiling,
    // so such ticks stand for a time just before year 1.
    if (ticks > kTicksCeiling - TimeSpan::TicksPerDay) ticks -= kTicksCeiling;
    const DeviceClock& clock = DeviceClock::Current();
    // Only the offset lookup gets the clamped value, since a DateTime must not hold negative
    // ticks; the shift below uses the unclamped one.
    const DateTime utc(Clamp(ticks), DateTimeKind::Utc);
    ticks += clock.UtcOffset(utc).Ticks();
    // A local time still before year 1 moves on by a day and keeps its time of day: one hour
    // before the start becomes 23:00 on 0001-01-01.
    if (ticks < 0) ticks += TimeSpan::TicksPerDay;
    if (ticks < 0 || ticks > MaxTicks) {
        if (ok != nullptr) *ok = false;
        return DateTime();
    }
    return DateTime(ticks, DateTimeKind::Local);
}

int DateTime::Year() const { return CivilOfTicks(ticks_).year; }
int DateTime::Month() const { return CivilOfTicks(ticks_).month; }
int DateTime::Day() const { return CivilOfTicks(ticks_).day; }

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    const DateTime local(ticks_, DateTimeKind::Local);
    // Clamped because an instant within one offset of either end of the range could leave it.
    return DateTime(Clamp(ticks_ - DeviceClock::Current().UtcOffset(local).Ticks()), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    const DateTime utc(ticks_, DateTimeKind::Utc);
    return DateTime(Clamp(ticks_ + DeviceClock::Current().UtcOffset(utc).Ticks()), DateTimeKind::Local);
}

DateTime DateTime::Add(TimeSpan span) const {
    const std::int64_t s = span.Ticks();
    std::int64_t ticks;
    // Compares by subtraction, because ticks_ + s could overflow for a long span.
    if (s > 0 && ticks_ > MaxTicks - s) {
        ticks = MaxTicks;
    } else if (s < 0 && ticks_ < -s) {
        ticks = 0;
    } else {
        ticks = ticks_ + s;
    }
    return DateTime(ticks, kind_);
}

std::string DateTime::ToString() const {
    const Civil c = CivilOfTicks(ticks_);
    return Text::ZeroPadded(c.year, 4) + "-" + Text::ZeroPadded(c.month, 2) + "-" + Text::ZeroPadded(c.day, 2) + " " +
           Text::ZeroPadded(Hour(), 2) + ":" + Text::ZeroPadded(Minute(), 2) + ":" + Text::ZeroPadded(Second(), 2);
}

}  // namespace Engine
