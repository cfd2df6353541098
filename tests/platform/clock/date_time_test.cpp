/*
 * Pins down the text, calendar and 64-bit binary forms of TimeSpan and DateTime, counted in ticks
 * of 100 ns. A local time is stored as its UTC instant and converted with the offset in force when
 * it is read, so those tests install a fake device clock first. The clock is declared before the
 * scope object that installs it, so it outlives its use. The other tests need no clock.
 */
#include "platform/clock/date_time.h"

#include <gtest/gtest.h>

#include "platform/clock/device_clock.h"

namespace Engine {
namespace {

constexpr std::int64_t kStartBinary = -8584343380854775808;  // 2026-01-01 12:00:00 UTC, stored as local
// Greater than the start by 900,000,000 ticks, which is 90 s at 10,000,000 ticks a second.
constexpr std::int64_t kEndBinary = -8584343379954775808;    // 90 s later

TEST(TimeSpanText, StandardForm) {
    // Days appear only when they are not zero, and a fraction appears only when there is one, then
    // with seven digits, one per tick. For example, 829470 s is 9 days and 51870 s, which gives
    // 9.14:24:30. A negative span has one sign in front of the whole text.
    const struct {
        TimeSpan span;
        const char* expected;
    } cases[] = {
        {TimeSpan(), "00:00:00"},
        {TimeSpan::FromSeconds(90), "00:01:30"},
        {TimeSpan::FromSeconds(7530), "02:05:30"},
        {TimeSpan(1, 0, 0, 0), "1.00:00:00"},
        {TimeSpan(1, 0, 0, 0, 1), "1.00:00:00.0010000"},
        {TimeSpan::FromSeconds(829470) + TimeSpan::FromMilliseconds(1), "9.14:24:30.0010000"},
        {TimeSpan(1), "00:00:00.0000001"},
        {TimeSpan::FromSeconds(-5), "-00:00:05"},
        {TimeSpan::FromSeconds(-5.5), "-00:00:05.5000000"},
        {-TimeSpan(1, 2, 3, 4), "-1.02:03:04"},
        {TimeSpan::FromSeconds(299.5), "00:04:59.5000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.span.ToString(), c.expected);
}

TEST(TimeSpanParts, ComponentsCarryTheSign) {
    // Negating the span negates each component, unlike the text form with its single leading sign.
    const TimeSpan span = -TimeSpan(1, 2, 3, 4, 5);
    EXPECT_EQ(span.Days(), -1);
    EXPECT_EQ(span.Hours(), -2);
    EXPECT_EQ(span.Minutes(), -3);
    EXPECT_EQ(span.Seconds(), -4);
    EXPECT_EQ(span.Milliseconds(), -5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromSeconds(1.5).TotalSeconds(), 1.5);
    EXPECT_EQ(TimeSpan::FromMilliseconds(1).Ticks(), 10'000);
}

TEST(DateTimeCalendar, TicksOfKnownDates) {
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // MaxTicks is the last tick of the year 9999. The last whole second begins 9,999,999 ticks
    // before it.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59).Ticks(), DateTime::MaxTicks - 9'999'999);
    const DateTime leap(2024, 2, 29, 13, 14, 15);
    EXPECT_EQ(leap.Year(), 2024);
    EXPECT_EQ(leap.Month(), 2);
    EXPECT_EQ(leap.Day(), 29);
    EXPECT_EQ(leap.Hour(), 13);
    EXPECT_EQ(leap.Minute(), 14);
    EXPECT_EQ(leap.Second(), 15);
    // One day after 29 February is 1 March, which only works if 2024 is treated as a leap year.
    EXPECT_EQ(leap.AddSeconds(86400).Month(), 3);
    EXPECT_EQ(leap.ToString(), "2024-02-29 13:14:15");
    EXPECT_EQ(leap.TimeOfDay().ToString(), "13:14:15");
}

TEST(DateTimeBinary, WorkedExampleIsIndependentOfTheTimeZone) {
    for (const int offsetHours : {0, 9, -5}) {
        // The first argument is the UTC time and the second the offset, so Now() reads 21:00 at +9
        // and 07:00 at -5.
        FakeDeviceClock clock(DateTime(2026, 1, 1, 12, 0, 0), TimeSpan(offsetHours, 0, 0));
        ScopedDeviceClock use(clock);
        const DateTime start = DateTime::Now();
        EXPECT_EQ(start.Kind(), DateTimeKind::Local);
        // Adding 24 keeps the left side of % from going negative for offsets below -12.
        EXPECT_EQ(start.Hour(), (12 + offsetHours + 24) % 24);
        // The same number for each offset, because the stored form holds the instant and not the
        // wall clock.
        EXPECT_EQ(start.ToBinary(), kStartBinary) << offsetHours;
        EXPECT_EQ(start.AddSeconds(90).ToBinary(), kEndBinary) << offsetHours;
    }
}

TEST(DateTimeBinary, ReadingConvertsToTheOffsetInForceNow) {
    FakeDeviceClock clock(DateTime(2026, 1, 1, 12, 0, 0), TimeSpan(9, 0, 0));
    ScopedDeviceClock use(clock);
    const DateTime seoul = DateTime::FromBinary(kStartBinary);
    EXPECT_EQ(seoul.Kind(), DateTimeKind::Local);
    EXPECT_EQ(seoul, DateTime(2026, 1, 1, 21, 0, 0));

    // Changes the clock while it is installed, so the same stored number now reads as 07:00
    // instead of 21:00.
    clock.SetUtcOffset(TimeSpan(-5, 0, 0));  // the player flew to New York
    EXPECT_EQ(DateTime::FromBinary(kStartBinary), DateTime(2026, 1, 1, 7, 0, 0));
    // Both sides use the new offset, 07:01:30 minus 07:00:00, so the time remaining does not
    // depend on the move.
    EXPECT_EQ(DateTime::FromBinary(kEndBinary) - DateTime::Now(), TimeSpan::FromSeconds(90));
}

TEST(DateTimeBinary, UtcUnspecifiedAndNeverSetForms) {
    const DateTime utc(2026, 1, 1, 12, 0, 0, DateTimeKind::Utc);
    const std::int64_t utcForm = utc.ToBinary();
    // The top two bits hold the kind, and 01 marks UTC. The cast to unsigned keeps the shift from
    // copying a sign bit down.
    EXPECT_EQ(static_cast<std::uint64_t>(utcForm) >> 62, 1u);
    EXPECT_EQ(DateTime::FromBinary(utcForm).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromBinary(utcForm), utc);

    const DateTime plain(2026, 1, 1);
    // An unspecified kind has both top bits clear, so the binary form is simply the tick count.
    EXPECT_EQ(plain.ToBinary(), plain.Ticks());
    EXPECT_EQ(DateTime::FromBinary(plain.Ticks()).Kind(), DateTimeKind::Unspecified);

    // Starts as false, so the check below proves that a successful read writes true.
    bool ok = false;
    // Zero is a valid value, read as the very first instant with no kind, and not an error.
    const DateTime never = DateTime::FromBinary(0, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(never.Ticks(), 0);
    EXPECT_EQ(never.Kind(), DateTimeKind::Unspecified);
}

TEST(DateTimeBinary, LocalInstantBeforeUtcYearOneWrapsAndReadsBack) {
    FakeDeviceClock clock(DateTime(2026, 1, 1), TimeSpan(9, 0, 0));
    ScopedDeviceClock use(clock);
    // Three hours into year 1 at +9 is six hours before the first UTC tick, so the instant is
    // negative. It must wrap when stored and be undone when read.
    const DateTime early(1, 1, 1, 3, 0, 0, DateTimeKind::Local);  // 0000-12-31 18:00 UTC
    const DateTime back = DateTime::FromBinary(early.ToBinary());
    EXPECT_EQ(back, early);
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
}

TEST(DateTimeBinary, OutOfRangeTicksAreRejected) {
    bool ok = true;
    // The top two bits are clear, so this reads as an unspecified time, but its tick count is
    // beyond MaxTicks. The result is a zero date with ok set to false.
    const DateTime bad = DateTime::FromBinary(0x3FFF'FFFF'FFFF'0000, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(bad.Ticks(), 0);
}

TEST(DateTimeArithmetic, AddClampsAndDifferencesIgnoreKind) {
    // Sums that leave the calendar stop at its ends, 0 and MaxTicks, instead of wrapping or
    // failing.
    EXPECT_EQ(DateTime(1, 1, 1).Add(TimeSpan::FromSeconds(-10)).Ticks(), 0);
    EXPECT_EQ(DateTime(9999, 12, 31).Add(TimeSpan(10, 0, 0, 0)).Ticks(), DateTime::MaxTicks);
    // Subtraction and ordering compare raw ticks, so 100 - 40 is 60 although one value is local
    // and the other UTC. No offset is applied.
    const DateTime a(100, DateTimeKind::Local), b(40, DateTimeKind::Utc);
    EXPECT_EQ((a - b).Ticks(), 60);
    EXPECT_LT(b, a);
}

}  // namespace
}  // namespace Engine
