// The game run by its bot from the command line, each run a process of its own: whole stages from
// a fresh data directory, the same report from the same seed in every frame driver, and a
// recorded run played back to the same report.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

std::string TempDir(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("brannock-" + tag + "-XXXXXX")).string();
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    return pattern;
}

// Runs the game; its exit code. Output goes to `log` in the run's folder.
int RunGame(const std::string& dir, const std::string& args) {
    const std::string command = std::string("\"") + BRANNOCK_EXE + "\" --mute " + args + " >\"" + dir + "/log\" 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The report without its timing, the part that must repeat.
Json Repeatable(const std::string& path) {
    Json report = Json::parse(ReadFile(path), nullptr, false);
    EXPECT_FALSE(report.is_discarded()) << path;
    if (report.is_object()) report.erase("timing");
    return report;
}

std::string StoreValue(const std::string& db, const std::string& key) {
    sqlite3* handle = nullptr;
    std::string value;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT value FROM kv WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(handle);
    return value;
}

// A short run for the comparisons: a small screen (drawing it is what costs), into the first
// round's first kills, where the effects of a hit come in.
const std::string kShort = "--autoplay --seed 21 --width 320 --height 180 --frames 1000";

TEST(AutoplayRunTest, TwoWholeStagesFromAFreshDataDirectory) {
    const std::string dir = TempDir("autoplay");
    ASSERT_EQ(RunGame(dir, "--headless --autoplay --stages 2 --seed 3 --data-dir " + dir + "/data --report " + dir + "/report.json"), 0)
        << ReadFile(dir + "/log");
    const Json report = Json::parse(ReadFile(dir + "/report.json"), nullptr, false);
    ASSERT_TRUE(report.is_object()) << ReadFile(dir + "/report.json");
    EXPECT_EQ(report["seed"], 3);
    EXPECT_TRUE(report["autoplay"].get<bool>());
    ASSERT_EQ(report["stages"].size(), 2u);
    for (const Json& s : report["stages"]) {
        SCOPED_TRACE(s.dump());
        // A whole stage ends in a death that was not revived.
        EXPECT_GE(s["deaths"].get<int>(), 1);
        EXPECT_EQ(s["deaths"].get<int>(), s["revivals"].get<int>() + 1);
        EXPECT_GE(s["lastRound"].get<int>(), s["startRound"].get<int>());
        // The bot fought: the rounds it saw through were cleared, so it killed.
        EXPECT_GT(s["kills"].get<int>(), 0);
        EXPECT_GT(s["mostAlive"].get<int>(), 0);
        EXPECT_GT(s["frames"].get<int>(), 600) << "a stage lasts longer than its opening";
        EXPECT_NEAR(s["gameSeconds"].get<double>(), s["frames"].get<double>() / 60.0, s["frames"].get<double>() / 60.0 * 0.5);
        // The saved records hold what the report says.
        const std::string map = StoreValue(dir + "/data/store.db", "Map_" + s["map"].get<std::string>());
        if (!map.empty()) {
            const Json record = Json::parse(map, nullptr, false);
            ASSERT_TRUE(record.is_object()) << map;
            EXPECT_GE(record["ReachedRound"].get<int>(), s["lastRound"].get<int>());
        }
    }
    // Every map's record was written on the first start, in its layout.
    for (const char* key : {"Map_2.Brannock-Downtown", "Map_3.Brannock-Harbor", "Map_4.Brannock-Farmland"}) {
        const Json record = Json::parse(StoreValue(dir + "/data/store.db", key), nullptr, false);
        ASSERT_TRUE(record.is_object()) << key;
        EXPECT_EQ(record.size(), 1u) << key;
        EXPECT_TRUE(record["ReachedRound"].is_number_integer()) << key;
    }
    std::filesystem::remove_all(dir);
}

// Runs the short autoplay with a frame driver; the repeatable part of its report.
Json ShortRun(const std::string& dir, const std::string& driver, const std::string& name, const std::string& seed = "") {
    const std::string args = driver + " " + kShort + seed + " --data-dir " + dir + "/" + name + " --report " + dir + "/" + name + ".json";
    EXPECT_EQ(RunGame(dir, args), 0) << ReadFile(dir + "/log");
    return Repeatable(dir + "/" + name + ".json");
}

TEST(AutoplayRunTest, TheSameSeedGivesTheSameReportTwiceAndAnotherSeedDoesNot) {
    const std::string dir = TempDir("determinism");
    const Json first = ShortRun(dir, "--headless", "a");
    ASSERT_EQ(first["stages"].size(), 1u) << first.dump();
    EXPECT_GT(first["stages"][0]["kills"].get<int>(), 0) << "the run got as far as fighting";
    EXPECT_EQ(first, ShortRun(dir, "--headless", "b"));
    // The seed given last counts.
    EXPECT_NE(first, ShortRun(dir, "--headless", "c", " --seed 22"));
    std::filesystem::remove_all(dir);
}

// Slow (drawing in software takes ~10 ms a frame in a debug build): drawing must not change a
// single figure of the run.
TEST(AutoplayRunTest, DrawingTheRunOffscreenChangesNothing) {
    const std::string dir = TempDir("drawn");
    const Json headless = ShortRun(dir, "--headless", "a");
    const Json drawn = ShortRun(dir, "--offscreen", "b");
    ASSERT_EQ(headless["stages"].size(), 1u) << headless.dump();
    EXPECT_GT(headless["stages"][0]["kills"].get<int>(), 0);
    EXPECT_EQ(headless, drawn);
    std::filesystem::remove_all(dir);
}

TEST(AutoplayRunTest, ARecordedRunReplaysToTheSameReport) {
    const std::string dir = TempDir("replay");
    ASSERT_EQ(RunGame(dir, "--headless " + kShort + " --data-dir " + dir + "/a --report " + dir + "/a.json --record " + dir + "/run.json"), 0)
        << ReadFile(dir + "/log");
    // Played back on a machine whose saves differ: a replay reads the recorded ones.
    ASSERT_EQ(RunGame(dir, "--headless --replay " + dir + "/run.json --data-dir " + dir + "/other --report " + dir + "/b.json"), 0)
        << ReadFile(dir + "/log");
    EXPECT_EQ(Repeatable(dir + "/a.json"), Repeatable(dir + "/b.json"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/other/store.db")) << "a replay leaves the saves alone";

    // A damaged record is refused with the field named, before anything runs.
    std::string text = ReadFile(dir + "/run.json");
    const auto at = text.find("\"events\":[[");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 11, "\"events\":[[-5,");
    std::ofstream(dir + "/bad.json", std::ios::binary) << text;
    EXPECT_EQ(RunGame(dir, "--headless --replay " + dir + "/bad.json --data-dir " + dir + "/other"), 2);
    EXPECT_NE(ReadFile(dir + "/log").find("events[0].frame"), std::string::npos) << ReadFile(dir + "/log");
    std::filesystem::remove_all(dir);
}

}  // namespace
