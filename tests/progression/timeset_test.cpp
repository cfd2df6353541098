/*
 * Exercises Timeset, a countdown kept as a start instant, an end instant, a length in seconds and
 * a saved flag. Time comes from the fixture's clock, which moves when a test advances it, so a
 * boundary such as the exact end can be hit. The tests follow a timer through its JSON form, its
 * running and complete states, its progress value and its texts. IsUpgrading and the
 * minute-and-second countdown refresh bUpgrading, while GetRemainValue leaves it as it was.
 */
#include "progression/timeset.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/store/record_json.h"
#include "support/store_fixture.h"

namespace VeldmarkStudio::Brannock {
namespace {

using Engine::TimeSpan;

class TimesetTest : public ::Brannock::Testing::StoreTest {};

TEST_F(TimesetTest, NinetySecondTimerIsStoredInTheAgreedBinaryForm) {
    // The same JSON is expected at both offsets, so the stored instants must not depend on the
    // device's time zone.
    for (const int offsetHours : {0, 9}) {
        clock().SetUtcOffset(TimeSpan(offsetHours, 0, 0));
        Timeset timer(90);
        EXPECT_TRUE(timer.IsUpgrading());
        // The two instants differ by 900000000 ticks of 100 ns, which is 90 seconds.
        EXPECT_EQ(Engine::Json::ToText(timer),
                  R"({"endDateTime":-8584343379954775808,"startDateTime":-8584343380854775808,)"
                  R"("totalSeconds":90,"bUpgrading":true})")
            << offsetHours;
    }
}

// A record that nests a timer, as the card and boost records do.
struct Holder {
    int Level = 0;
    Timeset Timer;
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("Level", self.Level);
        v("Timer", self.Timer);
    }
};

TEST_F(TimesetTest, NeverSetTimerIsAllZerosAndNeitherRunningNorComplete) {
    Timeset never;
    EXPECT_EQ(Engine::Json::ToText(never), R"({"endDateTime":0,"startDateTime":0,"totalSeconds":0,"bUpgrading":false})");
    Holder read;
    read.Timer = Timeset(30);
    ASSERT_TRUE(Engine::Json::FromText(R"({"Level":3})", read).ok);
    // The two timers have equal text because the clock has not moved between their construction.
    EXPECT_EQ(Engine::Json::ToText(read.Timer), Engine::Json::ToText(Timeset(30)));  // a missing object keeps the default
    Holder fresh;
    ASSERT_TRUE(Engine::Json::FromText(R"({"Level":3})", fresh).ok);
    EXPECT_FALSE(fresh.Timer.IsUpgrading());
    EXPECT_FALSE(fresh.Timer.IsUpgradeComplate());
    // With its end at tick 0, the remaining time is minus everything since year 1. 6e10 seconds is
    // about 1900 years, so any present-day clock passes.
    EXPECT_LT(fresh.Timer.GetRemainTime().TotalSeconds(), -6e10);
}

TEST_F(TimesetTest, RunsThenCompletesAndResetIsNeverComplete) {
    Timeset timer(30);
    EXPECT_TRUE(timer.IsUpgrading());
    EXPECT_FALSE(timer.IsUpgradeComplate());
    clock().AdvanceSeconds(30);  // exactly at the end: no longer running, not yet complete
    EXPECT_FALSE(timer.IsUpgrading());
    EXPECT_FALSE(timer.IsUpgradeComplate());
    clock().AdvanceSeconds(1);
    EXPECT_FALSE(timer.IsUpgrading());
    // The IsUpgrading call just above stored its answer in the field.
    EXPECT_FALSE(timer.bUpgrading);
    EXPECT_TRUE(timer.IsUpgradeComplate());
    timer.Reset();
    EXPECT_EQ(timer.endDateTime, 0);
    EXPECT_EQ(timer.totalSeconds, 0);
    EXPECT_FALSE(timer.IsUpgradeComplate());  // tick 0 is long past, yet a reset timer never completes
}

TEST_F(TimesetTest, SavedTimerFollowsTheDeviceClockAcrossALoad) {
    Timeset timer(7530);
    const std::string saved = Engine::Json::ToText(timer);
    clock().Advance(TimeSpan(1, 0, 0));
    clock().SetUtcOffset(TimeSpan(-5, 0, 0));  // a change of time zone alone changes nothing
    Timeset loaded;
    ASSERT_TRUE(Engine::Json::FromText(saved, loaded).ok);
    // One of the 7530 seconds' hours has passed between saving and loading, leaving 3930 seconds,
    // or 1:05:30. The end instant is what counts, not the time at which the record was loaded.
    EXPECT_EQ(loaded.GetRemainTime(), TimeSpan::FromSeconds(7530 - 3600));
    EXPECT_TRUE(loaded.bUpgrading);
    EXPECT_EQ(loaded.GetRemainTimeToString(), "01:05:30");  // whole seconds: the text is one piece
}

TEST_F(TimesetTest, ResearchTimerByLevel) {
    Timeset timer;
    timer.MakeTimesetUsingLevel(2, 25);
    // 510 seconds is the calculator's upgrade time for level 2 of 25, 30 + 60·8.
    EXPECT_EQ(timer.totalSeconds, 510);
    EXPECT_EQ(Engine::DateTime::FromBinary(timer.endDateTime) - Engine::DateTime::FromBinary(timer.startDateTime),
              TimeSpan::FromSeconds(510));
}

// Progress moves in whole seconds, as if the remaining time were rounded down: 89.5 s left counts
// as 89, giving 1/90, and 44.5 s left counts as 44, giving 46/90. The value is not clamped, so it
// passes 1 once the timer has run out.
TEST_F(TimesetTest, ProgressValue) {
    Timeset timer(90);
    clock().AdvanceSeconds(0.5);
    EXPECT_NEAR(timer.GetRemainValue(), 1.0 / 90.0, 1e-6);
    clock().AdvanceSeconds(45);
    EXPECT_NEAR(timer.GetRemainValue(), 46.0 / 90.0, 1e-6);
    clock().AdvanceSeconds(44);  // 0.5 s left
    // Progress reaches 1 during the last second, while the timer still has half a second to run,
    // so a value of 1 does not mean complete.
    EXPECT_EQ(timer.GetRemainValue(), 1.0f);
    clock().AdvanceSeconds(1);  // 0.5 s past the end
    // Half a second past the end rounds down to -1 second, not to 0, hence 91/90.
    EXPECT_NEAR(timer.GetRemainValue(), 91.0 / 90.0, 1e-6);
    // No IsUpgrading call has been made on this timer, and asking for progress does not set the
    // flag.
    EXPECT_FALSE(timer.bUpgrading);
}

TEST_F(TimesetTest, ProgressIsNotACheckOfTheSavedFlag) {
    Timeset timer(90);
    ASSERT_TRUE(timer.IsUpgrading());
    clock().AdvanceSeconds(100);
    EXPECT_GT(timer.GetRemainValue(), 1.0f);
    EXPECT_TRUE(timer.bUpgrading);  // still what the last check found, and what gets saved
    EXPECT_FALSE(timer.IsUpgrading());
    // Turning the clock back puts the timer inside its span again, yet the flag keeps the false
    // that the last IsUpgrading call stored.
    clock().AdvanceSeconds(-100);
    EXPECT_LT(timer.GetRemainValue(), 1.0f);
    EXPECT_FALSE(timer.bUpgrading);
}

TEST(TimesetText, DurationsAsDaysAndTimeOfDay) {
    const std::pair<int, const char*> seconds[] = {
        {30, "00:00:30"}, {90, "00:01:30"}, {7530, "02:05:30"}, {829470, "9d 14:24:30"}, {86400, "1d 00:00:00"},
    };
    for (const auto& [s, text] : seconds) EXPECT_EQ(Timeset::SecondsToTimeToString(s), text) << s;
    // A whole number of days prints as "1.00:00:00". Its one dot sets off the day, but the text is
    // read as if it set off a fraction, so the part before it comes back alone. With a millisecond
    // added there are two dots and the day is recognised, as in "1d 00:00:00" above.
    EXPECT_EQ(Timeset::TimeToString(TimeSpan(1, 0, 0, 0)), "1");  // why the millisecond is added
    EXPECT_EQ(Timeset::TimeToString(TimeSpan::FromSeconds(-5)), "-00:00:05");
    // The fraction is cut off and not rounded, and the sign is kept.
    EXPECT_EQ(Timeset::TimeToString(TimeSpan::FromSeconds(-5.25)), "-00:00:05");
    EXPECT_EQ(Timeset::TimeToString(TimeSpan::FromSeconds(90.5)), "00:01:30");
}

// Cuts the minutes and seconds out of a span's text. Spans under a day give "mm:ss" with hours,
// sign and fraction dropped: 3899.5 s is 1:04:59.5 and shows as "04:59". A span with days gives
// the error text and logs the span.
TEST(TimesetText, MinutesAndSecondsOrTheErrorText) {
    Engine::LogCapture log;
    EXPECT_EQ(Timeset::TimeToStringOnlyMinuteAndSeconds(TimeSpan::FromSeconds(299.5)), "04:59");
    EXPECT_EQ(Timeset::TimeToStringOnlyMinuteAndSeconds(TimeSpan::FromSeconds(3899.5)), "04:59");  // hours dropped
    EXPECT_EQ(Timeset::TimeToStringOnlyMinuteAndSeconds(TimeSpan::FromSeconds(-5.5)), "00:05");
    // Whole seconds print without a fraction; they are still a time, not a fault.
    EXPECT_EQ(Timeset::TimeToStringOnlyMinuteAndSeconds(TimeSpan::FromSeconds(299)), "04:59");
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_EQ(Timeset::TimeToStringOnlyMinuteAndSeconds(TimeSpan(1, 2, 0, 0)), "E --:--:--");
    EXPECT_EQ(Timeset::TimeToStringOnlyMinuteAndSeconds(TimeSpan(1, 2, 0, 0, 500)), "E --:--:--");
    // The logged span shows the two text forms, with and without a fraction. Both start with a day
    // part, which is what leads to the error here.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "시간 파싱 에러 발생!!1.02:00:00"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "시간 파싱 에러 발생!!1.02:00:00.5000000"));
}

TEST_F(TimesetTest, BoostCountdownText) {
    Timeset boost(300);
    clock().AdvanceSeconds(0.5);
    EXPECT_EQ(boost.GetRemainTimeToStringOnlyMinuteAndSeconds(), "04:59");
    // The countdown text refreshes the flag by itself: it reads true here and false after the end,
    // with no direct IsUpgrading call in this test.
    EXPECT_TRUE(boost.bUpgrading);
    clock().AdvanceSeconds(300);
    EXPECT_EQ(boost.GetRemainTimeToStringOnlyMinuteAndSeconds(), "00:00");  // -00:00:00.5
    EXPECT_FALSE(boost.bUpgrading);
}

TEST_F(TimesetTest, InstantTextIsItsLocalTimeOfDay) {
    clock().SetUtcOffset(TimeSpan(9, 0, 0));
    Engine::LogCapture log;
    // The test clock starts at 12:00 UTC, which is 21:00 at an offset of nine hours.
    EXPECT_EQ(Timeset::TimeToString(Timeset(90).startDateTime), "21:00:00");
    Timeset(90).Print();
    EXPECT_TRUE(log.ContainsFragment("totalSeconds = 90"));
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
