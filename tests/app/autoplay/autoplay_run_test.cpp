// The game run by its bot from the command line, each run a process of its own: whole stages from
// a fresh data directory, the same report from the same seed in every frame driver, and a
// recorded run played back to the same report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_runs.h"

namespace {

using namespace GameRuns;

// A short run for the comparisons: a tiny screen (drawing is what costs), past the ride in and
// the countdown into the first kills, where the effects of a hit come in.
const std::string kShort = "--autoplay --scene 2.Brannock-Downtown --seed 21 --width 64 --height 64 --frames 2100";

// Slow for a unit test (~25 s in a debug build): two whole stages, each to the end of its result,
// the second begun straight after the first as the start button would (no lobby between).
TEST(AutoplayRunTest, TwoWholeStagesFromAFreshDataDirectoryAreSavedAsReported) {
    const std::string dir = TempDir("autoplay");
    ASSERT_EQ(RunGame(dir, "--headless --autoplay --scene 2.Brannock-Downtown --stages 2 --seed 3 --data-dir " + dir + "/data --report " + dir + "/report.json"), 0)
        << ReadFile(dir + "/log");
    const Json report = Json::parse(ReadFile(dir + "/report.json"), nullptr, false);
    ASSERT_TRUE(report.is_object()) << ReadFile(dir + "/report.json");
    EXPECT_EQ(report["seed"], 3);
    EXPECT_TRUE(report["autoplay"].get<bool>());
    ASSERT_EQ(report["stages"].size(), 2u);
    int kills = 0;
    int reached = 0;
    double seconds = 0.0;
    int coins = 0;
    int gems = 0;
    const std::string map = report["stages"][0]["map"].get<std::string>();
    for (const Json& s : report["stages"]) {
        SCOPED_TRACE(s.dump());
        EXPECT_EQ(s["map"], map);
        EXPECT_GE(s["stagePosition"].get<int>(), 0);
        EXPECT_LT(s["stagePosition"].get<int>(), 15) << "the first map has 15 stage positions";
        // A whole stage: one revival taken (the ad, with no gems), the second death ends it, and
        // the doubled reward is taken.
        EXPECT_EQ(s["deaths"].get<int>(), 2);
        EXPECT_EQ(s["revivals"].get<int>(), 1);
        EXPECT_TRUE(s["gains"]["doubled"].get<bool>());
        EXPECT_GE(s["lastRound"].get<int>(), s["startRound"].get<int>());
        // A round ends in a card choice: one entry per round seen through.
        EXPECT_EQ(s["cards"].size(), static_cast<std::size_t>(s["lastRound"].get<int>() - s["startRound"].get<int>()));
        EXPECT_GT(s["kills"].get<int>(), 0);
        EXPECT_GT(s["mostAlive"].get<int>(), 0);
        EXPECT_GT(s["frames"].get<int>(), 600) << "a stage lasts longer than its opening";
        kills += s["kills"].get<int>();
        reached = std::max(reached, s["lastRound"].get<int>());
        seconds += s["gameSeconds"].get<double>();
        // Less what extra card slots cost, bought in the card popup when the coins covered them.
        coins += s["gains"]["coins"].get<int>() * 2 - s["cardSlotCoins"].get<int>();
        gems += s["gains"]["gems"].get<int>() * 2;
    }

    // The saved records hold what the report says, in their layouts.
    const std::string db = dir + "/data/store.db";
    const Json mapRecord = Json::parse(StoreValue(db, "Map_" + map), nullptr, false);
    ASSERT_TRUE(mapRecord.is_object()) << map;
    EXPECT_EQ(Keys(mapRecord), (std::vector<std::string>{"ReachedRound"}));
    EXPECT_EQ(mapRecord["ReachedRound"].get<int>(), reached);
    for (const char* other : {"Map_3.Brannock-Harbor", "Map_4.Brannock-Farmland"}) {
        EXPECT_EQ(StoreValue(db, other), "{\"ReachedRound\":0}") << other;
    }
    const Json global = Json::parse(StoreValue(db, "GlobalData"), nullptr, false);
    ASSERT_TRUE(global.is_object());
    EXPECT_EQ(Keys(global), (std::vector<std::string>{"GambleComboCount", "SelectedGun", "SelectedAmmo", "SelectedCharacter",
                                                       "UseUpgradeAbleSlotCount", "SelectedMap", "SelectedStage", "SoundValue",
                                                       "MusicValue", "VibrationValue", "AchievementRecordListForWeapon",
                                                       "AchievementRecordListForAmmo", "AchievementRecordListForCharacter"}));
    // The gun, ammunition and character played count every kill of both stages and their time.
    const struct {
        const char* list;
        const char* selected;
        int firstType;
        int firstIndex;
    } played[] = {{"AchievementRecordListForWeapon", "SelectedGun", 100, 9},
                  {"AchievementRecordListForAmmo", "SelectedAmmo", 200, 13},
                  {"AchievementRecordListForCharacter", "SelectedCharacter", 300, 16}};
    for (const auto& p : played) {
        SCOPED_TRACE(p.list);
        const int type = p.firstType + global[p.selected].get<int>() - p.firstIndex;
        int found = 0;
        for (const Json& a : global[p.list]) {
            EXPECT_EQ(Keys(a), (std::vector<std::string>{"CardType", "PlayTime", "MonsterKill"}));
            if (a["CardType"].get<int>() != type) {
                EXPECT_EQ(a["MonsterKill"].get<int>(), 0);
                continue;
            }
            ++found;
            EXPECT_EQ(a["MonsterKill"].get<int>(), kills);
            EXPECT_GT(a["PlayTime"].get<double>(), 0.0);
            EXPECT_LE(a["PlayTime"].get<double>(), seconds + 1.0);
        }
        EXPECT_EQ(found, 1);
    }
    // The doubled gains were paid, less the slots bought.
    EXPECT_EQ(Json::parse(StoreValue(db, "Coin"), nullptr, false)["Coin"].get<int>(), coins);
    EXPECT_EQ(Json::parse(StoreValue(db, "Gem"), nullptr, false)["Gem"].get<int>(), gems);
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

// Slow (~18 s in a debug build: drawing in software takes ~7 ms a frame even this small):
// drawing must not change a single figure of the run.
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
