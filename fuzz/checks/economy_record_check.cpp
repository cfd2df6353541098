/*
 * Gives one input text to the energy, experience, coin and gem models and to the account id
 * service, and tests the state each ends in. The four models read it through PlayerPrefs, and each
 * check puts a fresh memory store behind that first, so no record sees what another one left. The
 * account id goes through a real file in a temporary directory instead. All five checks write into
 * one report, where the first violation stays and later ones are dropped.
 */
#include "checks/economy_record_check.h"

#include "checks/check_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "economy/currency/currency_record.h"
#include "economy/energy_model.h"
#include "economy/experience/exp_model.h"
#include "platform/clock/device_clock.h"
#include "platform/services/game_services.h"
#include "platform/store/record_json.h"
#include "platform/store/store.h"

namespace Brannock::Fuzz {

namespace {

namespace B = VeldmarkStudio::Brannock;

// Loads the text twice, the second time with the clock an hour further on, because the catch-up
// for time away depends on the clock. The lower bound and the recharge interval are tested for
// refused text too, as the model must then still hold usable values.
void CheckEnergy(std::string_view text, EconomyRecordReport& report) {
    auto fail = [&](const std::string& what) {
        if (report.violation.empty()) report.violation = "Energy: " + what + " (input " + Quote(text) + ")";
    };
    // The store is declared before its guard, and the clock before its own, so each outlives the
    // guard that refers to it: locals are destroyed in reverse order. Both guards must stand
    // before the text is written and the model loads.
    Engine::MemoryKeyValueStore store;
    const Engine::ScopedPlayerPrefsStore useStore(store);
    Engine::FakeDeviceClock clock;
    const Engine::ScopedDeviceClock useClock(clock);
    (void)Engine::PlayerPrefs::SetString(B::EnergyModel::SaveKey, text);
    const bool accepted = Accepted<B::EnergyModel::Data>(text);
    B::EnergyModel model;
    model.Load();
    if (!accepted && !TextKept(B::EnergyModel::SaveKey, text)) fail("the unreadable text was lost");
    if (accepted) ++report.loaded;
    const auto& d = model.GetData();
    const int max = model.GetCurrentMaxEnergy();
    if (d.CurrentEnergy < 0) fail("negative energy " + std::to_string(d.CurrentEnergy));
    // A maximum below zero is treated as 0, so an energy of 0 still passes: with a maximum of -5,
    // 0 > max(-5, 0) is false. The upper bound is asked only of accepted text.
    if (accepted && d.CurrentEnergy > std::max(max, 0)) fail("energy " + std::to_string(d.CurrentEnergy) + " above the maximum " + std::to_string(max));
    if (d.MaxRechargingTime <= 0) fail("recharge interval " + std::to_string(d.MaxRechargingTime));
    // An hour later, the catch-up again: still within the bounds.
    clock.AdvanceSeconds(3600.0);
    model.Load();
    // The maximum is asked again instead of reusing the earlier one, since the second load may
    // have changed it.
    if (model.GetData().CurrentEnergy < 0 || (accepted && model.GetData().CurrentEnergy > std::max(model.GetCurrentMaxEnergy(), 0))) {
        fail("energy " + std::to_string(model.GetData().CurrentEnergy) + " out of bounds after an hour away");
    }
}

void CheckExp(std::string_view text, EconomyRecordReport& report) {
    auto fail = [&](const std::string& what) {
        if (report.violation.empty()) report.violation = "Exp: " + what + " (input " + Quote(text) + ")";
    };
    Engine::MemoryKeyValueStore store;
    const Engine::ScopedPlayerPrefsStore useStore(store);
    (void)Engine::PlayerPrefs::SetString(B::ExpModel::kKey, text);
    const bool accepted = Accepted<B::ExpModel::Data>(text);
    B::ExpModel model;
    model.Initialize();
    if (!accepted && !TextKept(B::ExpModel::kKey, text)) fail("the unreadable text was lost");
    if (accepted) ++report.loaded;
    // Both ends of the level range are allowed, so a level equal to MaxLevel passes.
    const auto inTable = [&] { return model.data.level >= 0 && model.data.level <= model.MaxLevel && model.data.CurrentExp >= 0; };
    if (!inTable()) fail("level " + std::to_string(model.data.level) + ", CurrentExp " + std::to_string(model.data.CurrentExp));
    (void)model.GetRemainExp();
    // The gains add up on one model: 1, then 1000, then 2147483647, the largest 32-bit value. The
    // last one tests a sum that a 32-bit total above zero cannot hold.
    for (const std::int32_t gain : {1, 1000, std::numeric_limits<std::int32_t>::max()}) {
        (void)model.AddExp(gain);
        if (!inTable()) fail("after a gain of " + std::to_string(gain) + ": level " + std::to_string(model.data.level));
    }
}

// Serves both currencies: the model brings its Data type, and that type brings its own key.
// Refused text only has to be kept, so the check ends there and the round trip runs for loaded
// records alone.
template <class Model>
void CheckCurrency(std::string_view text, EconomyRecordReport& report) {
    using Data = typename Model::Data;
    auto fail = [&](const std::string& what) {
        if (report.violation.empty()) report.violation = std::string(Data::kKey) + ": " + what + " (input " + Quote(text) + ")";
    };
    Engine::MemoryKeyValueStore store;
    const Engine::ScopedPlayerPrefsStore useStore(store);
    (void)Engine::PlayerPrefs::SetString(Data::kKey, text);
    const bool accepted = Accepted<Data>(text);
    Model model;
    model.Initialize();
    if (!accepted && !TextKept(Data::kKey, text)) fail("the unreadable text was lost");
    if (!accepted) return;
    ++report.loaded;
    const std::string written = Engine::Json::ToText(model.data);
    Data again{};
    // The records are compared by the text they write, which needs no comparison of their fields.
    // The second half runs only when the first read succeeded, so a failed read is never compared.
    if (!Engine::Json::FromText(written, again).ok || Engine::Json::ToText(again) != written) fail("does not read back: " + Quote(written));
}

// Works out from the text itself which outcome is due. A valid id must come back unchanged; any
// other text must lead to a new valid id, a kept copy of the old bytes, and a file that holds the
// new id.
void CheckAccountId(std::string_view text, EconomyRecordReport& report) {
    auto fail = [&](const std::string& what) {
        if (report.violation.empty()) report.violation = "account_id: " + what + " (input " + Quote(text) + ")";
    };
    // Made once per process and used again for each input. The process id in the name keeps
    // fuzzers running side by side out of each other's files.
    static const std::filesystem::path dir = [] {
        std::filesystem::path d = std::filesystem::temp_directory_path() / ("brannock-fuzz-id-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    const std::filesystem::path file = dir / "account_id";
    std::error_code ec;
    // A copy kept from an earlier input would otherwise still lie here and could be taken for this
    // input's copy. The error code form reports a failure without throwing.
    std::filesystem::remove(dir / "account_id.unreadable", ec);
    {
        // The inner block closes the stream, so the bytes are on file before the service reads
        // them. Binary mode keeps line ends as they are.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    Engine::Services::LocalGameServices services(file.string());
    const std::string id = services.LoadOrCreateId();
    // Line ends after the id do not count: an id followed by "\r\n" is judged without them.
    // Spaces, and line ends further in, stay part of the text.
    std::string trimmed(text);
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r')) trimmed.pop_back();
    if (Engine::Services::IsValidUserId(trimmed)) {
        if (id != trimmed) fail("a valid id read as " + Quote(id));
        return;
    }
    if (!Engine::Services::IsValidUserId(id)) fail("the new id " + Quote(id) + " is not valid");
    // Compared with the full text, not the trimmed one, so the copy must have its trailing line
    // ends too.
    if (ReadFile(dir / "account_id.unreadable") != text) fail("the unreadable id was not kept byte for byte");
    std::string stored = ReadFile(file);
    while (!stored.empty() && (stored.back() == '\n' || stored.back() == '\r')) stored.pop_back();
    if (stored != id) fail("the file holds " + Quote(stored) + ", not the new id");
}

}  // namespace

// The order of the calls decides which violation is reported when several records break a rule.
// The account id does not raise the loaded count, so it runs from 0 to 4.
EconomyRecordReport CheckEconomyRecordText(std::string_view text) {
    EconomyRecordReport report;
    CheckEnergy(text, report);
    CheckExp(text, report);
    CheckCurrency<B::CoinModel>(text, report);
    CheckCurrency<B::GemModel>(text, report);
    CheckAccountId(text, report);
    return report;
}

}  // namespace Brannock::Fuzz
