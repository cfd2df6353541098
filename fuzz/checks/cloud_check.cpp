/*
 * Puts one text through two routes: parsed as a snapshot that feeds the account service, and
 * stored as the file behind a local database that then takes a write. CheckCloudText drives both
 * and shares one report between them. Each step records a violation only if none is set yet, so
 * the earliest broken property is the one reported.
 */
#include "checks/cloud_check.h"

#include "checks/check_support.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "economy/services/account_service.h"
#include "platform/json/json_nesting.h"
#include "platform/services/cloud_database.h"
#include "platform/store/record_json.h"

namespace Brannock::Fuzz {

namespace {

namespace Services = Engine::Services;
using VeldmarkStudio::Brannock::AccountService;

// What a count field must read as: the stored number when it is a whole 32-bit value (rounded
// to the nearest), else 0.
std::int32_t ExpectedCount(const Services::DataSnapshot& s, std::string_view field) {
    const std::optional<double> n = s.Number(field);
    // The range test comes before the rounding because casting an out-of-range value would not
    // give a dependable count. NaN passes both comparisons, hence the isfinite test. For example
    // 2.5 gives 3, -2.5 gives -3, and 2147483648 gives 0.
    if (!n.has_value() || !std::isfinite(*n) || *n < std::numeric_limits<std::int32_t>::min() ||
        *n > std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    return static_cast<std::int32_t>(std::lround(*n));
}

// Loads the snapshot into a fresh account and compares the resulting members with values read
// straight from the same snapshot.
void CheckAccount(const Services::DataSnapshot& s, CloudReport& report) {
    auto fail = [&](const std::string& what) {
        if (report.violation.empty()) report.violation = "account record: " + what;
    };
    AccountService account;
    account.LoadData(s);
    const auto& d = account.MyUserDatabase;
    // Each path is paired with the member it should fill, so a count loaded into the wrong member
    // shows up as a mismatch.
    const struct {
        const char* field;
        std::int32_t got;
    } counts[] = {
        {"Purchases/Coins/Coin_Ads", d.Purchases.Coins.Coin_Ads}, {"Purchases/Coins/Coin_0", d.Purchases.Coins.Coin_0},
        {"Purchases/Coins/Coin_4", d.Purchases.Coins.Coin_4},     {"Purchases/Gems/Gem_Ads", d.Purchases.Gems.Gem_Ads},
        {"Purchases/Gems/Gem_2", d.Purchases.Gems.Gem_2},         {"Purchases/XPs/XP_Ads", d.Purchases.XPs.XP_Ads},
        {"Purchases/XPs/XP_3", d.Purchases.XPs.XP_3},             {"Purchases/Energy/FullRecharge", d.Purchases.Energy.FullRecharge},
        {"GamePlay/PlayCount", d.GamePlay.PlayCount},
    };
    for (const auto& c : counts) {
        if (c.got != ExpectedCount(s, c.field)) fail(std::string(c.field) + " read as " + std::to_string(c.got));
    }
    // A missing or non-string version is expected to load as empty text.
    if (d.Versions.CreateVersion != s.String("Versions/CreateVersion").value_or("")) fail("Versions/CreateVersion");
    // What the start-up writes back must read back as the same record.
    const std::string written = Engine::Json::ToText(d);
    AccountService::UserDatabase again;
    const Engine::Json::ReadResult back = Engine::Json::FromText(written, again);
    // Comparing the two written texts covers every field the writer emits without a
    // member-by-member comparison. It only makes sense once the read has succeeded.
    if (!back.ok) fail("the written record " + Quote(written) + " does not read back: " + back.error);
    else if (Engine::Json::ToText(again) != written) fail("read, write, read changed " + Quote(written));
}

void CheckLocalFile(std::string_view text, CloudReport& report) {
    auto fail = [&](const std::string& what) {
        if (report.violation.empty()) report.violation = "cloud.json: " + what + " (input " + Quote(text) + ")";
    };
    // The process id keeps fuzzers running side by side out of each other's file. The directory is
    // made once per process and the same file is reused for each input, so calls must not overlap.
    static const std::filesystem::path dir = [] {
        std::filesystem::path d = std::filesystem::temp_directory_path() / ("brannock-fuzz-cloud-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    const std::filesystem::path file = dir / "cloud.json";
    {
        // The inner block closes the stream, so the bytes are flushed before the database opens
        // the file. Truncating removes what the previous input left.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const std::optional<Services::DataSnapshot> parsed = Services::DataSnapshot::FromJson(text);
    // Text that parses to a snapshot that does not exist counts as no document, so the file must
    // stay untouched.
    const bool document = parsed.has_value() && parsed->Exists();
    bool wrote = false;
    {
        // The database is destroyed at the end of this block, before the file is read back.
        Services::LocalCloudDatabase db(file.string());
        wrote = db.SetInt("Players/fuzz/GamePlay/PlayCount", 7);
    }
    const std::string after = ReadFile(file);
    report.fileUsed = wrote;
    if (!document) {
        if (wrote) fail("a file that is not a JSON document took a write");
        // The comparison is byte for byte, so even a change of spacing counts.
        if (after != text) fail("a file that is not a JSON document was changed");
        return;
    }
    if (!wrote) return fail("a JSON document refused a write");
    const std::optional<Services::DataSnapshot> now = Services::DataSnapshot::FromJson(after);
    if (!now.has_value()) return fail("the file does not parse after a write");
    // An empty optional also differs from 7.0, so a missing field fails here as well.
    if (now->Number("Players/fuzz/GamePlay/PlayCount") != 7.0) fail("the written field is not in the file");
    // The values the write did not touch stay. Keys are compared as keys (one may hold a '/').
    const nlohmann::ordered_json before = nlohmann::ordered_json::parse(text, nullptr, false);
    // With exceptions off, a failed parse gives a discarded value that is not an object, and the
    // comparison below is skipped.
    const nlohmann::ordered_json written = nlohmann::ordered_json::parse(after, nullptr, false);
    if (before.is_object() && written.is_object()) {
        for (const auto& [key, value] : before.items()) {
            // The write lands under this key, so its value is expected to differ.
            if (key == "Players") continue;
            const auto it = written.find(key);
            if (it == written.end() || *it != value) fail("the value under \"" + Quote(key) + "\" was lost");
        }
    }
}

}  // namespace

CloudReport CheckCloudText(std::string_view text) {
    CloudReport report;
    const std::optional<Services::DataSnapshot> snapshot = Services::DataSnapshot::FromJson(text);
    report.parsed = snapshot.has_value();
    if (snapshot.has_value()) {
        // The input may be spaced differently from the written form, so the first written text is
        // the reference: parsing and writing it again must reproduce it exactly.
        const std::string written = snapshot->Json();
        const std::optional<Services::DataSnapshot> again = Services::DataSnapshot::FromJson(written);
        if (!again.has_value()) report.violation = "the answer's value " + Quote(written) + " does not parse back";
        else if (again->Json() != written) report.violation = "parse, write, parse changed " + Quote(written);
        CheckAccount(*snapshot, report);
    }
    // Runs for unparsable text too, since that is what tests that such a file is left alone.
    CheckLocalFile(text, report);
    return report;
}

}  // namespace Brannock::Fuzz
