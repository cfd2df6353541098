#include "autoplay/run_clock.h"

#include <nlohmann/json.hpp>

namespace Brannock::App::Autoplay {

RunClock::RunClock(Engine::DateTime utcStart, Engine::TimeSpan utcOffset, int framesPerSecond)
    : start_(utcStart),
      offset_(utcOffset),
      framesPerSecond_(framesPerSecond),
      clock_(utcStart, utcOffset),
      installed_(clock_) {}

void RunClock::NextFrame() {
    ++frames_;
    // From the start each time, in whole ticks, so the frames add up without drift.
    const std::int64_t ticks = frames_ * Engine::TimeSpan::TicksPerSecond / framesPerSecond_;
    clock_.SetNow(Engine::DateTime(start_.Ticks(), Engine::DateTimeKind::Utc).Add(Engine::TimeSpan(ticks)));
}

namespace {

using Json = nlohmann::json;

// The UTC instant of a saved binary date, if it is one.
bool Instant(const Json& value, Engine::DateTime& out) {
    if (!value.is_number_integer()) return false;
    bool ok = false;
    const Engine::DateTime at = Engine::DateTime::FromBinary(value.get<std::int64_t>(), &ok);
    if (!ok || at.Ticks() == 0) return false;
    out = at.ToUniversalTime();
    return true;
}

}  // namespace

Engine::DateTime RunClockStart(const std::map<std::string, std::string>& saves, Engine::DateTime utcNow) {
    Engine::DateTime latest = utcNow;
    const auto consider = [&](const Json& value) {
        Engine::DateTime at;
        if (Instant(value, at) && at > latest) latest = Engine::DateTime(at.Ticks(), Engine::DateTimeKind::Utc);
    };
    for (const auto& [key, text] : saves) {
        const Json record = Json::parse(text, nullptr, false);
        if (!record.is_object()) continue;
        // The energy's last save, the boost's and every research's start.
        if (key == "Energy" && record.contains("dateTimeByBinary")) consider(record["dateTimeByBinary"]);
        if (key == "Boost" && record.contains("startDateTime")) consider(record["startDateTime"]);
        if (key.rfind("Card_", 0) == 0 && record.contains("UpgardeTimeset") && record["UpgardeTimeset"].is_object() &&
            record["UpgardeTimeset"].contains("startDateTime")) {
            consider(record["UpgardeTimeset"]["startDateTime"]);
        }
    }
    return latest;
}

}  // namespace Brannock::App::Autoplay
