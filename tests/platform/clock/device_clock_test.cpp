/*
 * Tests the clock behind DateTime in three parts: a fake that is moved by hand, the scoped swap of
 * the current clock, and the system clock under chosen zones. With the fake, local time is UTC
 * plus the offset that was set. The zone tests change TZ for the whole process, so their fixture
 * saves it before each test and puts it back after.
 */
#include "platform/clock/device_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace Engine {
namespace {

TEST(FakeDeviceClock, AdvancesAndChangesZone) {
    FakeDeviceClock clock;
    EXPECT_EQ(clock.UtcNow(), DateTime(2026, 1, 1, 12, 0, 0));
    EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);
    clock.AdvanceSeconds(30.5);
    EXPECT_EQ(clock.UtcNow() - DateTime(2026, 1, 1, 12, 0, 0), TimeSpan::FromSeconds(30.5));
    clock.SetUtcOffset(TimeSpan(2, 0, 0));
    EXPECT_EQ(clock.LocalNow() - clock.UtcNow(), TimeSpan(2, 0, 0));
    EXPECT_EQ(clock.LocalNow().Kind(), DateTimeKind::Local);
    // A Local instant is converted with the offset in force, so the two hours must be set first:
    // 08:00 local reads back as 06:00 UTC.
    clock.SetNow(DateTime(2030, 6, 1, 8, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(clock.UtcNow(), DateTime(2030, 6, 1, 6, 0, 0));
}

TEST(DeviceClockCurrent, ScopedReplacementRestoresThePrevious) {
    FakeDeviceClock outer, inner(DateTime(2000, 1, 1));
    {
        ScopedDeviceClock useOuter(outer);
        {
            ScopedDeviceClock useInner(inner);
            EXPECT_EQ(DateTime::UtcNow(), DateTime(2000, 1, 1));
        }
        // Addresses are compared because the inner scope must bring back the outer object itself.
        EXPECT_EQ(&DeviceClock::Current(), &outer);
    }
    EXPECT_NE(dynamic_cast<SystemDeviceClock*>(&DeviceClock::Current()), nullptr);
}

// Runs the system clock under a POSIX zone string (no zone database needed), restoring TZ after.
class SystemClockZone : public ::testing::Test {
protected:
    void SetUp() override {
        // The text is copied because a later setenv may invalidate the pointer from getenv. An
        // unset TZ leaves saved_ empty, and TearDown then unsets it again.
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
    }
    void TearDown() override {
        if (saved_) setenv("TZ", saved_->c_str(), 1); else unsetenv("TZ");
        tzset();
    }
    static void Zone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(SystemClockZone, OffsetFollowsTheZoneAndItsSummerTime) {
    const SystemDeviceClock clock;
    // POSIX zone strings count hours west of Greenwich, so -9 means UTC+9.
    Zone("KST-9");
    EXPECT_EQ(clock.UtcOffset(DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc)), TimeSpan(9, 0, 0));
    // Summer time starts on the last Sunday of March, 29 March in 2026, and ends on the last
    // Sunday of October at 03:00.
    Zone("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(clock.UtcOffset(DateTime(2026, 1, 15, 12, 0, 0, DateTimeKind::Utc)), TimeSpan(1, 0, 0));
    EXPECT_EQ(clock.UtcOffset(DateTime(2026, 7, 15, 12, 0, 0, DateTimeKind::Utc)), TimeSpan(2, 0, 0));
    // Wall-clock instants are read as local time: 02:30 local on the morning after the spring change is summer time.
    EXPECT_EQ(clock.UtcOffset(DateTime(2026, 3, 30, 2, 30, 0, DateTimeKind::Local)), TimeSpan(2, 0, 0));
    EXPECT_EQ(clock.UtcOffset(DateTime(2026, 3, 28, 2, 30, 0, DateTimeKind::Local)), TimeSpan(1, 0, 0));
}

TEST_F(SystemClockZone, NowMatchesTheOperatingSystem) {
    Zone("KST-9");
    const SystemDeviceClock clock;
    const auto before = std::chrono::system_clock::now();
    const DateTime utc = clock.UtcNow();
    const auto after = std::chrono::system_clock::now();
    // Ten ticks make a microsecond. The cast drops fractions of one, hence the slack of 10 ticks
    // on both sides below.
    const auto toTicks = [](auto tp) {
        return std::chrono::duration_cast<std::chrono::microseconds>(tp.time_since_epoch()).count() * 10 +
               DateTime::UnixEpochTicks;
    };
    EXPECT_GE(utc.Ticks(), toTicks(before) - 10);
    EXPECT_LE(utc.Ticks(), toTicks(after) + 10);
    const DateTime local = clock.LocalNow();
    // The two readings are taken at different moments, so they may differ from nine hours by up to
    // 1e7 ticks, which is one second.
    EXPECT_NEAR(static_cast<double>((local - utc).Ticks()), static_cast<double>(TimeSpan(9, 0, 0).Ticks()), 1e7);
}

}  // namespace
}  // namespace Engine
