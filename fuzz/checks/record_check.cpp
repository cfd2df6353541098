/*
 * Tests one text against five record types, each on two paths: straight through the JSON reader
 * and writer, and through the store's LoadRecord. The two paths must agree on whether the text is
 * readable and on the record it gives. Records are compared by the text they write, so no field
 * has to be named here. Each type adds one outcome to the report, while only the first violation
 * is kept.
 */
#include "checks/record_check.h"

#include "checks/check_support.h"

#include <string>
#include <type_traits>

#include "cards/card_setting.h"
#include "platform/clock/date_time.h"
#include "platform/clock/device_clock.h"
#include "platform/store/record_json.h"
#include "platform/store/store.h"
#include "progression/timeset.h"
#include "state/global_data_controller.h"
#include "state/map_setting.h"

namespace Brannock::Fuzz {

namespace {

using VeldmarkStudio::Brannock::CardSetting;
using VeldmarkStudio::Brannock::GlobalDataController;
using VeldmarkStudio::Brannock::Timeset;
namespace Map = VeldmarkStudio::Brannock::Map;

// The key the store part uses; a record kept aside lands under "<key>.unreadable...".
constexpr std::string_view kKey = "Fuzz_Record";

// Does the key, or its backup key, hold exactly `text`? (In a store that held nothing else the
// backup is the plain "<key>.unreadable".)
bool StoreKeeps(std::string_view text) {
    const std::string key(kKey);
    for (const std::string& k : {key, key + ".unreadable"}) {
        // HasKey is asked first, so a missing key cannot pass for one that holds an empty text.
        if (Engine::PlayerPrefs::HasKey(k) && Engine::PlayerPrefs::GetString(k) == text) return true;
    }
    return false;
}

// What the lobby asks of a loaded research timer, whose instants come straight from the save: on
// the device's clock as it stands, and nine hours east of it.
void AskTimer(const Timeset& saved) {
    // Both clocks stand at the same instant and differ only in their offset, 32400 seconds for the
    // eastern one. The answers are thrown away; what counts is that each call returns for whatever
    // instants the save holds.
    Engine::FakeDeviceClock utc;
    Engine::FakeDeviceClock east(utc.UtcNow(), Engine::TimeSpan::FromSeconds(9 * 3600));
    for (Engine::FakeDeviceClock* clock : {&utc, &east}) {
        const Engine::ScopedDeviceClock useClock(*clock);
        // A fresh copy for each clock, so the calls under the first cannot affect those under the
        // second.
        Timeset timer = saved;
        (void)timer.IsUpgrading();
        (void)timer.IsUpgradeComplate();
        (void)timer.GetRemainTime();
        (void)timer.GetRemainTimeToString();
        (void)timer.GetRemainTimeToStringOnlyMinuteAndSeconds();
        if (timer.totalSeconds > 0) (void)timer.GetRemainValue();
        (void)Timeset::TimeToString(timer.endDateTime);
    }
}

// The branch is chosen at compile time, so the timer field is only named for the type that has it.
// Types other than the timer and the card have nothing to ask and pass through.
template <class R>
void UseLoaded(const R& record) {
    if constexpr (std::is_same_v<R, Timeset>) {
        AskTimer(record);
    } else if constexpr (std::is_same_v<R, CardSetting::CardData>) {
        AskTimer(record.UpgardeTimeset);
    }
}

template <class R>
void Check(std::string_view type, std::string_view text, RecordReport& report) {
    auto fail = [&](std::string what) {
        if (report.violation.empty()) report.violation = std::string(type) + ": " + what + " (input " + Quote(text) + ")";
    };

    R record{};
    // Taken before the read, as the measure for a refused one: the reader must not leave a
    // half-filled record behind.
    const std::string before = Engine::Json::ToText(record);
    const Engine::Json::ReadResult first = Engine::Json::FromText(text, record);
    // Recorded before any test, so the report has an outcome for the type even when a check below
    // fails.
    report.outcomes.push_back({std::string(type), first.ok, first.error});
    if (!first.ok) {
        if (first.error.empty()) fail("a refused read gave no reason");
        const std::string after = Engine::Json::ToText(record);
        if (after != before) fail("a refused read changed the record to " + Quote(after));
    } else {
        UseLoaded(record);
        // The input is not compared with what is written, as the same record can be spelled in
        // several ways. The comparison is between the first written text and the one written after
        // reading it back.
        const std::string written = Engine::Json::ToText(record);
        R again{};
        const Engine::Json::ReadResult second = Engine::Json::FromText(written, again);
        if (!second.ok) {
            fail("the written text " + Quote(written) + " does not read back: " + second.error);
        } else if (const std::string rewritten = Engine::Json::ToText(again); rewritten != written) {
            fail("read, write, read changed " + Quote(written) + " into " + Quote(rewritten));
        }
    }

    // The store's path: whatever it decides, the player's text is never gone.
    Engine::MemoryKeyValueStore store;
    const Engine::ScopedPlayerPrefsStore useStore(store);
    // Without the text in the store the tests below would say nothing about loading, so the check
    // ends here.
    if (!Engine::PlayerPrefs::SetString(kKey, text)) return fail("the memory store refused a write");
    R loaded{};
    const Engine::LoadOutcome outcome = Engine::LoadRecord(kKey, loaded);
    if (outcome == Engine::LoadOutcome::Missing) fail("a stored text was reported missing");
    // Wrong in both directions: the store loading what the reader refused, or refusing what the
    // reader accepted.
    if ((outcome == Engine::LoadOutcome::Loaded) != first.ok) fail("the store and the reader disagree on the text");
    if (outcome == Engine::LoadOutcome::Loaded && Engine::Json::ToText(loaded) != Engine::Json::ToText(record)) {
        fail("the store loaded another record than the reader");
    }
    if (!StoreKeeps(text)) fail("after loading, no key of the store holds the text any more");
}

}  // namespace

// Gives null when no outcome has that type. The pointer leads into this report's own list, so it
// must not be used after the report is gone or the list has changed.
const RecordOutcome* RecordReport::Find(std::string_view type) const {
    for (const RecordOutcome& o : outcomes) {
        if (o.type == type) return &o;
    }
    return nullptr;
}

// The names given here are the ones Find looks for. The order fixes the order of the outcomes and
// which violation is reported first.
RecordReport CheckRecordText(std::string_view text) {
    RecordReport report;
    Check<GlobalDataController::Data>("GlobalData", text, report);
    Check<GlobalDataController::Data::AchievementRecord>("AchievementRecord", text, report);
    Check<CardSetting::CardData>("CardData", text, report);
    Check<Timeset>("Timeset", text, report);
    Check<Map::Setting::Data>("MapData", text, report);
    return report;
}

}  // namespace Brannock::Fuzz
