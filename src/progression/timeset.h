#pragma once
// A persistent countdown on the device's local clock (card research, boost recharge): start and
// end instants in the 64-bit date-time binary form, and the length in seconds. It lives as a
// nested object inside other saved records; all zeros means "never set".
#include <cstdint>
#include <string>

#include "platform/clock/date_time.h"

namespace VeldmarkStudio::Brannock {

class Timeset {
public:
    std::int64_t endDateTime = 0;
    std::int64_t startDateTime = 0;
    std::int32_t totalSeconds = 0;
    bool bUpgrading = false;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("endDateTime", self.endDateTime);
        v("startDateTime", self.startDateTime);
        v("totalSeconds", self.totalSeconds);
        v("bUpgrading", self.bUpgrading);
    }

    // Never set: every field zero.
    Timeset() = default;
    // Starts now and ends `seconds` later.
    explicit Timeset(int seconds);

    // Restarts with the research time of `level` (60 level^3 + 30 s); requires 0 <= level < maxLevel.
    void MakeTimesetUsingLevel(int level, int maxLevel);
    // Back to never set.
    void Reset();

    // The end lies in the future; caches the answer in bUpgrading.
    bool IsUpgrading();
    // The end has passed and the timer had a length (a reset or never-set timer is never complete).
    [[nodiscard]] bool IsUpgradeComplate() const;
    // End minus now, negative once the end has passed; refreshes bUpgrading.
    Engine::TimeSpan GetRemainTime();
    // The remaining time as "9d 14:24:30" / "00:01:30" / "-00:00:05"; refreshes bUpgrading.
    std::string GetRemainTimeToString();
    // The remaining time as "mm:ss", or "E --:--:--" (logged) for spans it cannot show; refreshes bUpgrading.
    std::string GetRemainTimeToStringOnlyMinuteAndSeconds();
    // Progress 1 - floor(remaining seconds) / totalSeconds: 1/totalSeconds at the start, 1 in the
    // last second, above 1 after the end. Only meaningful when totalSeconds > 0. Not a check:
    // bUpgrading keeps what the last check found.
    [[nodiscard]] float GetRemainValue() const;
    // Logs the four fields.
    void Print() const;

    // A duration as days and time of day without sub-seconds: "9d 14:24:30", "00:01:30", "-00:00:05";
    // a span of whole days without a sub-second part comes out as the day count alone ("1").
    [[nodiscard]] static std::string TimeToString(Engine::TimeSpan span);
    // A duration as "mm:ss" (hours dropped); spans with whole days log "시간 파싱 에러 발생!!" with
    // the span's text and give "E --:--:--".
    [[nodiscard]] static std::string TimeToStringOnlyMinuteAndSeconds(Engine::TimeSpan span);
    // TimeToString of the time of day of a stored instant (logs the pieces of its text).
    [[nodiscard]] static std::string TimeToString(std::int64_t binary);
    // TimeToString of `seconds` plus one millisecond, so whole days still show their hours: 86400 -> "1d 00:00:00".
    [[nodiscard]] static std::string SecondsToTimeToString(int seconds);

private:
    void Make(int seconds);
};

}  // namespace VeldmarkStudio::Brannock
