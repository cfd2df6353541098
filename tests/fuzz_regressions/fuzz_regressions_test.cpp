// The fuzzers' inputs replayed without libFuzzer: the seeds (fuzz/corpus/<harness>/) and every
// input a fuzzer found or that once broke a reader (data/<harness>/), each through the check its
// harness runs. A kept input must hold the harness's properties and be refused with a fault that
// says what is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "checks/asset_list_check.h"
#include "checks/input_record_check.h"
#include "checks/lobby_record_check.h"
#include "checks/cloud_check.h"
#include "checks/economy_record_check.h"
#include "checks/service_content_check.h"
#include "checks/pack_check.h"
#include "checks/record_check.h"
#include "checks/scene_layout_check.h"
#include "checks/ui_layout_check.h"

#include "platform/log/log.h"

namespace Brannock::Fuzz {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    if (!fs::is_directory(dir)) return files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.') files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

fs::path Seeds(std::string_view harness) { return fs::path(BRANNOCK_FUZZ_CORPUS_DIR) / harness; }
fs::path Kept(std::string_view harness) { return fs::path(BRANNOCK_TEST_DATA_DIR) / harness; }

bool AnyContains(const std::vector<std::string>& lines, std::string_view fragment) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l.substr(0, 300) + "\n";
    return out;
}

// What each harness reports for one input, reduced to what the replay asserts.
struct Verdict {
    std::string violation;
    std::vector<std::string> faults;  // every refusal, fault or error line
};

struct Harness {
    const char* name;
    std::function<Verdict(std::string_view)> run;
};

const std::vector<Harness>& Harnesses() {
    static const std::vector<Harness> harnesses{
        {"fuzz_records",
         [](std::string_view text) {
             const RecordReport r = CheckRecordText(text);
             Verdict v{r.violation, {}};
             for (const RecordOutcome& o : r.outcomes) {
                 if (!o.accepted) v.faults.push_back(o.type + ": " + o.error);
             }
             return v;
         }},
        {"fuzz_content_pack",
         [](std::string_view text) {
             const PackReport r = CheckPackInput(text);
             return Verdict{r.violation, r.errors};
         }},
        {"fuzz_ui_layout",
         [](std::string_view text) {
             const UiLayoutReport r = CheckUiLayoutText(text);
             return Verdict{r.violation, r.faults};
         }},
        {"fuzz_scene_layout",
         [](std::string_view text) {
             const SceneLayoutReport r = CheckSceneLayoutText(text);
             return Verdict{r.violation, r.errors};
         }},
        {"fuzz_asset_lists",
         [](std::string_view text) {
             const AssetListReport r = CheckAssetListInput(text);
             return Verdict{r.violation, r.faults};
         }},
        {"fuzz_input_record",
         [](std::string_view text) {
             const InputRecordReport r = CheckInputRecordText(text);
             Verdict v{r.violation, {}};
             if (!r.accepted) v.faults.push_back(r.error);
             return v;
         }},
        {"fuzz_cloud", [](std::string_view text) { return Verdict{CheckCloudText(text).violation, {}}; }},
        {"fuzz_economy_records",
         [](std::string_view text) {
             // The models name what they mend in error lines, not in a result.
             const Engine::LogCapture log;
             Verdict v{CheckEconomyRecordText(text).violation, {}};
             for (const Engine::LogEntry& e : log.Entries()) {
                 if (e.level == Engine::LogLevel::Error) v.faults.push_back(e.line);
             }
             return v;
         }},
        {"fuzz_service_content", [](std::string_view text) { return Verdict{CheckServiceContentInput(text).violation, {}}; }},
        {"fuzz_lobby_records",
         [](std::string_view text) {
             const Engine::LogCapture log;
             Verdict v{CheckLobbyRecordText(text).violation, {}};
             for (const Engine::LogEntry& e : log.Entries()) {
                 if (e.level == Engine::LogLevel::Error) v.faults.push_back(e.line);
             }
             return v;
         }},
    };
    return harnesses;
}

TEST(FuzzReplay, EverySeedAndKeptInputHoldsItsHarnessProperties) {
    for (const Harness& h : Harnesses()) {
        std::vector<fs::path> files = FilesIn(Seeds(h.name));
        const std::vector<fs::path> kept = FilesIn(Kept(h.name));
        files.insert(files.end(), kept.begin(), kept.end());
        EXPECT_FALSE(files.empty()) << h.name;
        for (const fs::path& file : files) {
            SCOPED_TRACE(file.string());
            EXPECT_EQ(h.run(ReadAll(file)).violation, "");
        }
    }
}

// Seeds that a reader refuses would keep the fuzzers at its first error instead of deep inside it.
TEST(FuzzReplay, SeedsAreReadWithoutAFault) {
    for (const fs::path& file : FilesIn(Seeds("fuzz_records"))) {
        SCOPED_TRACE(file.string());
        const std::string name = file.filename().string();
        const char* type = name.starts_with("Card_") ? "CardData" : name.starts_with("Map_") ? "MapData" : "GlobalData";
        const RecordReport report = CheckRecordText(ReadAll(file));
        const RecordOutcome* own = report.Find(type);
        ASSERT_NE(own, nullptr);
        EXPECT_TRUE(own->accepted) << own->error;
    }
    for (const fs::path& file : FilesIn(Seeds("fuzz_input_record"))) {
        SCOPED_TRACE(file.string());
        const InputRecordReport report = CheckInputRecordText(ReadAll(file));
        EXPECT_TRUE(report.accepted) << report.error;
    }
    for (const fs::path& file : FilesIn(Seeds("fuzz_content_pack"))) {
        SCOPED_TRACE(file.string());
        const PackReport report = CheckPackInput(ReadAll(file));
        EXPECT_TRUE(report.used);
        EXPECT_TRUE(report.accepted) << Joined(report.errors);
    }
    for (const fs::path& file : FilesIn(Seeds("fuzz_ui_layout"))) {
        SCOPED_TRACE(file.string());
        const UiLayoutReport report = CheckUiLayoutText(ReadAll(file));
        EXPECT_GT(report.canvases, 0);
        EXPECT_TRUE(report.faults.empty()) << Joined(report.faults);
    }
    for (const fs::path& file : FilesIn(Seeds("fuzz_scene_layout"))) {
        SCOPED_TRACE(file.string());
        const SceneLayoutReport report = CheckSceneLayoutText(ReadAll(file));
        EXPECT_TRUE(report.accepted) << Joined(report.errors);
        EXPECT_TRUE(report.built);
        EXPECT_TRUE(report.navigable);
    }
    for (const fs::path& file : FilesIn(Seeds("fuzz_asset_lists"))) {
        SCOPED_TRACE(file.string());
        const AssetListReport report = CheckAssetListInput(ReadAll(file));
        EXPECT_TRUE(report.used);
        EXPECT_TRUE(report.faults.empty()) << Joined(report.faults);
    }
}

// A text given for one file of the pack stands in for that file alone.
TEST(FuzzReplay, AGivenPackFileTextReplacesThatFileOnly) {
    const std::string shippedMaps = ReadAll(fs::path(BRANNOCK_CONTENT_DIR) / "maps.json");
    EXPECT_TRUE(CheckPackFile("maps.json", shippedMaps).accepted);

    const PackReport broken = CheckPackFile("maps.json", "[1, 2]");
    ASSERT_EQ(broken.errors.size(), 1u) << Joined(broken.errors);
    EXPECT_TRUE(broken.errors[0].starts_with("maps.json: ")) << broken.errors[0];

    EXPECT_FALSE(CheckPackInput("sprites.json\n{}").used);  // not a file of the pack's loader
    EXPECT_FALSE(CheckPackInput("no line break").used);
}

// Every kept input, with the fault its reader must give. `fragment` is a piece of some refusal
// (for records: of the named record type's error).
struct KeptCase {
    const char* harness;
    const char* file;
    const char* recordType;  // records only
    const char* fragment;
};

const KeptCase kKept[] = {
    // A value nested far past any record, once a stack overflow at every start.
    {"fuzz_records", "deep_nesting", "CardData", "nested"},
    // Read as infinity, written as null, unreadable at the next start.
    {"fuzz_records", "sound_value_1e39", "GlobalData", "SoundValue"},
    // Text after a NUL byte was dropped without a backup.
    {"fuzz_records", "text_after_nul", "CardData", "NUL byte"},
    // Past 64 bits an integer must not wrap to a negative.
    {"fuzz_records", "level_past_64_bits", "CardData", "Level"},
    // A number literal past the double range is nlohmann's out_of_range, not a parse_error: the
    // screen and stage scene readers let it escape and the game aborted (found by the fuzzers).
    {"fuzz_records", "number_past_double", "GlobalData", "number overflow"},
    {"fuzz_content_pack", "number_past_double", "", "number overflow"},
    {"fuzz_ui_layout", "number_past_double.json", "", "number overflow"},
    {"fuzz_scene_layout", "number_past_double.json", "", "number overflow"},
    // Nesting past the readers' limit overflowed the stack of every recursive walk.
    {"fuzz_content_pack", "deep_value", "", "nested"},
    {"fuzz_ui_layout", "deep_children.json", "", "nested"},
    {"fuzz_scene_layout", "deep_value.json", "", "nested"},
    // A count without a bound took minutes to build.
    {"fuzz_ui_layout", "repeat_hundred_million.json", "", "repeat"},
    // Paths named in the pack stay inside it; a sprite list that is not one is a fault, not a log line.
    {"fuzz_ui_layout", "sprites_outside_pack.json", "", "leads out of the folder"},
    {"fuzz_asset_lists", "binary_sprite_list", "", "no sprites loaded"},
    // More energy than the maximum with the save's stamp ahead of the clock: no catch-up clamped
    // it, and the lobby showed 84 of 70.
    {"fuzz_economy_records", "energy_above_maximum_stamp_ahead", "", "CurrentEnergy 84 is outside 0..70"},
    // No research slot at all: no research could ever start (found by the fuzzers).
    {"fuzz_lobby_records", "research_slots_zero", "", "UseUpgradeAbleSlotCount 0 is outside 1..3"},
    // A card's price is the cube of its level: a level at the int limit overflowed every price.
    {"fuzz_lobby_records", "card_level_int_max", "", "field \"Level\": 2147483647 is outside 0..25"},
    // The gamble rate is the combo times three: a combo at either int limit overflowed it, and a
    // negative one gave a negative rate.
    {"fuzz_lobby_records", "gamble_combo_int_min", "", "GambleComboCount -2147483648 is below 0"},
};

TEST(FuzzReplay, KeptInputsAreRefusedWithAFaultThatSaysWhy) {
    for (const KeptCase& c : kKept) {
        SCOPED_TRACE(std::string(c.harness) + "/" + c.file);
        const fs::path path = Kept(c.harness) / c.file;
        ASSERT_TRUE(fs::is_regular_file(path));
        const std::string input = ReadAll(path);
        if (std::string_view(c.harness) == "fuzz_records") {
            const RecordReport report = CheckRecordText(input);
            EXPECT_EQ(report.violation, "");
            const RecordOutcome* outcome = report.Find(c.recordType);
            ASSERT_NE(outcome, nullptr);
            EXPECT_FALSE(outcome->accepted);
            EXPECT_NE(outcome->error.find(c.fragment), std::string::npos) << outcome->error.substr(0, 300);
            continue;
        }
        const auto harness = std::find_if(Harnesses().begin(), Harnesses().end(),
                                          [&](const Harness& h) { return std::string_view(h.name) == c.harness; });
        ASSERT_NE(harness, Harnesses().end());
        const Verdict verdict = harness->run(input);
        EXPECT_EQ(verdict.violation, "");
        EXPECT_TRUE(AnyContains(verdict.faults, c.fragment)) << Joined(verdict.faults);
    }
}

// Every file kept under data/ is in the table above, so none is replayed without its expectation.
TEST(FuzzReplay, EveryKeptFileHasItsExpectedFault) {
    for (const Harness& h : Harnesses()) {
        for (const fs::path& file : FilesIn(Kept(h.name))) {
            const std::string name = file.filename().string();
            const bool listed = std::any_of(std::begin(kKept), std::end(kKept), [&](const KeptCase& c) {
                return std::string_view(c.harness) == h.name && name == c.file;
            });
            EXPECT_TRUE(listed) << h.name << "/" << name << " has no entry in kKept";
        }
    }
}

}  // namespace
}  // namespace Brannock::Fuzz
