/*
 * Measures a countdown by storing its start and end as binary dates and comparing the end with the
 * clock at each question, so nothing has to tick. bUpgrading is only the last answer, refreshed by
 * IsUpgrading and GetRemainTime, and may be out of date when read on its own. The text helpers cut
 * up the span's standard text at its dots and colons.
 */
#include "progression/timeset.h"

#include <cassert>
#include <cmath>

#include "platform/log/log.h"
#include "platform/text/text.h"
#include "progression/next_value_calculator.h"

namespace VeldmarkStudio::Brannock {

using Engine::DateTime;
using Engine::TimeSpan;

Timeset::Timeset(int seconds) { Make(seconds); }

void Timeset::Make(int seconds) {
    // One clock reading serves both ends, so they lie exactly `seconds` apart.
    const DateTime start = DateTime::Now();
    startDateTime = start.ToBinary();
    endDateTime = start.AddSeconds(seconds).ToBinary();
    totalSeconds = seconds;
}

void Timeset::MakeTimesetUsingLevel(int level, int maxLevel) {
    // The level indexes the table directly, so it has to be below maxLevel; level 2 gives 60 * 8 +
    // 30 = 510 seconds.
    assert(level >= 0 && level < maxLevel);
    Make(NextValueCalculator::GetUpgradeTimes(maxLevel)[static_cast<std::size_t>(level)]);
}

// Replaces the whole object, so a field added later is reset as well.
void Timeset::Reset() { *this = Timeset(); }

bool Timeset::IsUpgrading() {
    bUpgrading = (DateTime::FromBinary(endDateTime) - DateTime::Now()).Ticks() > 0;
    return bUpgrading;
}

bool Timeset::IsUpgradeComplate() const {
    // totalSeconds tells a finished countdown from one of zero length, whose end may also lie in
    // the past.
    return (DateTime::FromBinary(endDateTime) - DateTime::Now()).Ticks() < 0 && totalSeconds != 0;
}

TimeSpan Timeset::GetRemainTime() {
    const TimeSpan remain = DateTime::FromBinary(endDateTime) - DateTime::Now();
    bUpgrading = remain.Ticks() > 0;
    return remain;
}

std::string Timeset::GetRemainTimeToString() { return TimeToString(GetRemainTime()); }

std::string Timeset::GetRemainTimeToStringOnlyMinuteAndSeconds() {
    return TimeToStringOnlyMinuteAndSeconds(GetRemainTime());
}

float Timeset::GetRemainValue() const {
    const double whole = std::floor((DateTime::FromBinary(endDateTime) - DateTime::Now()).TotalSeconds());
    return 1.0f - static_cast<float>(whole / static_cast<double>(totalSeconds));
}

void Timeset::Print() const {
    Engine::Debug::Log("endDateTime = " + std::to_string(endDateTime) + " (" + TimeToString(endDateTime) +
                       ")  startDateTime = " + std::to_string(startDateTime) + " (" + TimeToString(startDateTime) +
                       ")  totalSeconds = " + std::to_string(totalSeconds) +
                       "  bUpgrading = " + (bUpgrading ? "true" : "false"));
}

std::string Timeset::TimeToString(TimeSpan span) {
    const std::string text = span.ToString();
    const auto pieces = Engine::Text::Split(text, '.');
    // Three pieces are days, clock time and fraction: "1.02:03:04.5" becomes "1d 02:03:04". With
    // two, the fraction is dropped.
    if (pieces.size() == 3) return pieces[0] + "d " + pieces[1];
    if (pieces.size() == 2) return pieces[0];
    return text;
}

std::string Timeset::TimeToStringOnlyMinuteAndSeconds(TimeSpan span) {
    const std::string text = span.ToString();
    const auto pieces = Engine::Text::Split(text, '.');
    // A span of whole seconds has no fraction in its text ("00:04:59"); it is as good a time as
    // "00:04:59.5". A clock that ticks in whole frames lands on one every second, and reading it as
    // a fault flashed the error text on the boost's countdown and logged it once a second.
    const bool timeOfDayOnly = pieces.size() == 2 || (pieces.size() == 1 && text.find(':') != std::string::npos);
    if (timeOfDayOnly) {
        const auto clock = Engine::Text::Split(pieces[0], ':');
        // Drops the hours, so "00:04:59.5" becomes "04:59". Text with a day part ends in the error
        // text below.
        if (clock.size() == 3) return clock[1] + ":" + clock[2];
    }
    Engine::Debug::LogError("시간 파싱 에러 발생!!" + text);
    return "E --:--:--";
}

std::string Timeset::TimeToString(std::int64_t binary) {
    const TimeSpan timeOfDay = DateTime::FromBinary(binary).TimeOfDay();
    // Writes each piece to the log as a side effect, so Print adds these lines for both of its
    // dates.
    for (const std::string& piece : Engine::Text::Split(timeOfDay.ToString(), '.')) Engine::Debug::Log(piece);
    return TimeToString(timeOfDay);
}

std::string Timeset::SecondsToTimeToString(int seconds) {
    // The extra millisecond makes sure the text has a fraction. Without it 86400 seconds would
    // read "1.00:00:00", split into two pieces and come out as "1" instead of "1d 00:00:00".
    return TimeToString(TimeSpan::FromSeconds(seconds) + TimeSpan::FromMilliseconds(1));
}

}  // namespace VeldmarkStudio::Brannock
