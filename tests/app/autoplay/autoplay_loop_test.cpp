// The bot playing the whole loop from the title, each run a process of its own: title, lobby,
// start, stage, result, back to the lobby and its spending, then the next stage; every saved
// record checked against what the report says happened, and the same loop again from the same
// seed and from its record.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game_runs.h"

namespace {

using namespace GameRuns;

// What the lobby spent in a list of its steps, by currency ("coins", "gems", "energy").
int Spent(const Json& steps, const char* what) {
    int sum = 0;
    for (const Json& step : steps) sum += step["spent"][what].get<int>();
    return sum;
}

// The steps of a list whose press had the given name.
std::vector<Json> Pressed(const Json& steps, const std::string& name) {
    std::vector<Json> found;
    for (const Json& step : steps) {
        if (step["pressed"].is_string() && step["pressed"].get<std::string>() == name) found.push_back(step);
    }
    return found;
}

// What the steps brought about, of one kind ("researchStarted", "bought", ...).
std::vector<Json> Did(const Json& steps, const std::string& kind) {
    std::vector<Json> found;
    for (const Json& step : steps) {
        for (const Json& d : step["did"]) {
            if (d["kind"].get<std::string>() == kind) found.push_back(d);
        }
    }
    return found;
}

// Slow for a unit test (~25 s in a debug build): one whole stage, to the end of its result, with
// the title and the lobby on either side.
TEST(AutoplayLoopTest, TheLoopFromAFreshDataDirectoryIsSavedAsItHappened) {
    const std::string dir = TempDir("loop");
    const std::string data = dir + "/data";
    ASSERT_EQ(RunGame(dir, "--headless --autoplay --stages 1 --seed 3 --data-dir " + data + " --report " + dir + "/report.json"), 0)
        << ReadFile(dir + "/log");
    const Json report = Json::parse(ReadFile(dir + "/report.json"), nullptr, false);
    ASSERT_TRUE(report.is_object()) << ReadFile(dir + "/report.json");
    EXPECT_EQ(report["scene"], "") << "the loop starts at the title";
    ASSERT_EQ(report["stages"].size(), 1u);
    const Json& s = report["stages"][0];
    SCOPED_TRACE(s.dump());

    // Through the lobby's buttons: the start, for the energy it shows (10 on a fresh save).
    const Json& lobby = s["lobby"];
    const std::vector<Json> starts = Pressed(lobby, "Start Button");
    ASSERT_EQ(starts.size(), 1u) << lobby.dump();
    EXPECT_EQ(starts[0]["spent"]["energy"], 10);
    EXPECT_EQ(Spent(lobby, "energy"), 10);
    EXPECT_FALSE(s["withoutEnergy"].get<bool>());
    // A fresh save has nothing to spend, and the policy spends only what it has.
    EXPECT_EQ(Spent(lobby, "coins"), 0);
    EXPECT_EQ(Spent(lobby, "gems"), 0);

    // A whole stage: the first death revived (the advertisement, with no gems), the second ends
    // it, and the doubled reward is taken.
    EXPECT_EQ(s["map"], "2.Brannock-Downtown");
    EXPECT_EQ(s["startRound"], 0);
    EXPECT_EQ(s["deaths"], 2);
    EXPECT_EQ(s["revivals"], 1);
    EXPECT_TRUE(s["gains"]["doubled"].get<bool>());
    EXPECT_GT(s["kills"].get<int>(), 0);
    // Less the card slots bought in the stage's card popup.
    const int coins = s["gains"]["coins"].get<int>() * 2 - s["cardSlotCoins"].get<int>();
    const int gems = s["gains"]["gems"].get<int>() * 2;
    const int experience = s["gains"]["experience"].get<int>() * 2;
    ASSERT_LT(experience, 300) << "a first stage stays within the first level (300 to pass it)";

    // The balances once it was paid, as saved then.
    const Json& b = s["balances"];
    EXPECT_EQ(Keys(b), (std::vector<std::string>{"coins", "gems", "experience", "level", "energy"}));
    EXPECT_EQ(b["coins"], coins);
    EXPECT_EQ(b["gems"], gems);
    EXPECT_EQ(b["experience"], experience);
    EXPECT_EQ(b["level"], 0);
    EXPECT_EQ(b["energy"], 40) << "50 less the start; energy comes back only in the lobby";

    // Back in the lobby, every record in its layout holds what happened (less what the lobby
    // spent again, if anything).
    const Json& after = report["lobbyAfterLastStage"];
    const std::string db = data + "/store.db";
    const Json coin = StoreRecord(db, "Coin");
    EXPECT_EQ(Keys(coin), (std::vector<std::string>{"Coin", "PurchasedItem"}));
    EXPECT_EQ(coin["Coin"].get<int>(), coins - Spent(after, "coins"));
    const Json gem = StoreRecord(db, "Gem");
    EXPECT_EQ(Keys(gem), (std::vector<std::string>{"Gem", "PurchasedItem"}));
    EXPECT_EQ(gem["Gem"].get<int>(), gems - Spent(after, "gems"));
    const Json exp = StoreRecord(db, "Exp");
    EXPECT_EQ(Keys(exp), (std::vector<std::string>{"CurrentExp", "level"}));
    EXPECT_EQ(exp["CurrentExp"].get<int>(), experience);
    EXPECT_EQ(exp["level"].get<int>(), 0);
    const Json energy = StoreRecord(db, "Energy");
    EXPECT_EQ(Keys(energy), (std::vector<std::string>{"MaxEnergy", "CurrentEnergy", "Description_1", "Price", "PurchasedItem", "IsMax",
                                                       "CurrentPurchasedCount", "MaxEnergyPrice", "EnergyValue", "MaxRechargingTime",
                                                       "RemainRechargingTime", "RechargingPoint", "dateTimeByBinary"}));
    // The lobby credits the stage's time on its return: one point per 30 s, up to the maximum.
    const int regained = static_cast<int>(s["gameSeconds"].get<double>() / 30.0) + 2;
    EXPECT_GE(energy["CurrentEnergy"].get<int>(), 40);
    EXPECT_LE(energy["CurrentEnergy"].get<int>(), std::min(50, 40 + regained));
    EXPECT_EQ(energy["MaxEnergy"], 50);

    const Json map = StoreRecord(db, "Map_2.Brannock-Downtown");
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"ReachedRound"}));
    EXPECT_EQ(map["ReachedRound"], s["lastRound"]);
    const Json global = StoreRecord(db, "GlobalData");
    ASSERT_TRUE(global.is_object());
    EXPECT_EQ(global["SelectedMap"], 0);
    EXPECT_EQ(global["UseUpgradeAbleSlotCount"], 1);
    for (const Json& gun : global["AchievementRecordListForWeapon"]) {
        if (gun["CardType"] == 100 + global["SelectedGun"].get<int>() - 9) {
            EXPECT_EQ(gun["MonsterKill"], s["kills"]);
        }
    }

    // The cloud record of a new account is made with one play, and the start through the title
    // counted one more.
    const Json cloud = Json::parse(ReadFile(data + "/cloud.json"), nullptr, false);
    ASSERT_TRUE(cloud.is_object()) << ReadFile(data + "/cloud.json");
    ASSERT_EQ(cloud["Players"].size(), 1u) << cloud.dump();
    EXPECT_EQ(cloud["Players"].begin().value()["GamePlay"]["PlayCount"], 2);
    std::filesystem::remove_all(dir);
}

// A save with coins to spend and no energy: the lobby spends (research, a gun), and every stage
// starts without energy at reduced health, so it ends at its first death and the test stays short.
void PrepareSpendingSave(const std::string& dir, const std::string& data) {
    ASSERT_EQ(RunGame(dir, "--headless --frames 1 --data-dir " + data), 0) << ReadFile(dir + "/log");
    // Saved at a fixed instant ahead of the wall clock, so the run's clock starts there.
    const std::int64_t savedAt = static_cast<std::int64_t>((std::uint64_t{1} << 63) | 640'000'000'000'000'000ULL);
    const std::string db = data + "/store.db";
    ASSERT_TRUE(SetStoreValue(db, "Coin", R"({"Coin":6000,"PurchasedItem":[0,0,0,0,0,0,0]})"));
    ASSERT_TRUE(SetStoreValue(db, "Energy",
                              R"({"MaxEnergy":50,"CurrentEnergy":0,"Description_1":"","Price":1.43,"PurchasedItem":0,"IsMax":false,)"
                              R"("CurrentPurchasedCount":0,"MaxEnergyPrice":[100,500,3000,10000,15000],"EnergyValue":10,)"
                              R"("MaxRechargingTime":30,"RemainRechargingTime":0,"RechargingPoint":1,"dateTimeByBinary":)" +
                                  std::to_string(savedAt) + "}"));
}

// ~30 s in a debug build: three runs of a two-stage loop.
TEST(AutoplayLoopTest, TheSameSeedGivesTheSameLoopAndItsRecordPlaysItBack) {
    const std::string dir = TempDir("loop-again");
    for (const char* name : {"a", "b"}) PrepareSpendingSave(dir, dir + "/" + name);
    const std::string loop = "--headless --autoplay --stages 2 --seed 5";
    ASSERT_EQ(RunGame(dir, loop + " --data-dir " + dir + "/a --report " + dir + "/a.json --record " + dir + "/run.json"), 0)
        << ReadFile(dir + "/log");
    ASSERT_EQ(RunGame(dir, loop + " --data-dir " + dir + "/b --report " + dir + "/b.json"), 0) << ReadFile(dir + "/log");
    const Json first = Repeatable(dir + "/a.json");
    ASSERT_EQ(first["stages"].size(), 2u) << first.dump();
    EXPECT_EQ(first, Repeatable(dir + "/b.json"));

    // What the loop did is what the lobby offers a person with these saves.
    const Json& stages = first["stages"];
    Json steps = Json::array();
    for (const Json& s : stages) {
        SCOPED_TRACE(s.dump());
        EXPECT_TRUE(s["withoutEnergy"].get<bool>()) << "no energy: started anyway, as the notice offers";
        EXPECT_EQ(Pressed(s["lobby"], "No Energy Yes Button").size(), 1u);
        EXPECT_EQ(s["deaths"], 1) << "a start without energy ends at the first death";
        EXPECT_EQ(s["revivals"], 0);
        for (const Json& step : s["lobby"]) steps.push_back(step);
    }
    const std::vector<Json> research = Did(steps, "researchStarted");
    ASSERT_FALSE(research.empty()) << steps.dump();
    for (const Json& step : Pressed(steps, "Coin Research Yes Button")) EXPECT_EQ(step["spent"]["coins"], 100) << "a first research costs 100";
    const std::vector<Json> bought = Did(steps, "bought");
    ASSERT_EQ(bought.size(), 1u) << steps.dump();
    EXPECT_EQ(bought[0]["card"], "Shotgun") << "the gun after the pistol, 3000 coins";
    EXPECT_EQ(Spent(steps, "energy"), 0);
    // What it paid for is saved, and the coins are what was left.
    const std::string db = dir + "/a/store.db";
    EXPECT_TRUE(StoreRecord(db, "Card_Shotgun")["UseAble"].get<bool>());
    for (const Json& r : research) {
        const Json card = StoreRecord(db, "Card_" + r["card"].get<std::string>());
        EXPECT_TRUE(card["IsUpgrading"].get<bool>() || card["Level"].get<int>() > r["level"].get<int>()) << card.dump();
    }
    int paid = 0;
    for (const Json& s : stages) paid += s["gains"]["coins"].get<int>() * 2 - s["cardSlotCoins"].get<int>();
    EXPECT_EQ(stages[1]["balances"]["coins"].get<int>(), 6000 + paid - Spent(steps, "coins"));
    EXPECT_EQ(StoreRecord(db, "Coin")["Coin"].get<int>(), 6000 + paid - Spent(steps, "coins") - Spent(first["lobbyAfterLastStage"], "coins"));

    // Played back elsewhere, the record gives the same loop, from its own saves and clock.
    ASSERT_EQ(RunGame(dir, "--headless --replay " + dir + "/run.json --data-dir " + dir + "/other --report " + dir + "/c.json"), 0)
        << ReadFile(dir + "/log");
    EXPECT_EQ(first, Repeatable(dir + "/c.json"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/other/store.db")) << "a replay leaves the saves alone";
    std::filesystem::remove_all(dir);
}

// The bot asked to play a screen it has no plan for (the lobby, named with --scene, where only
// the loop plays it) presses nothing: the run is given up after 90 s of game time, with the
// reason in the log and its own exit code, rather than hanging.
TEST(AutoplayLoopTest, AScreenWhereNothingHappensIsGivenUpWithAReason) {
    const std::string dir = TempDir("loop-stall");
    EXPECT_EQ(RunGame(dir, "--headless --autoplay --scene 1.Brannock-Robby --seed 1 --data-dir " + dir + "/data --report " + dir + "/r.json"), 4);
    const std::string log = ReadFile(dir + "/log");
    EXPECT_NE(log.find("autoplay: gave up on 1.Brannock-Robby after 90 s of game time with nothing pressed"), std::string::npos) << log;
    EXPECT_TRUE(Repeatable(dir + "/r.json")["stages"].empty()) << "the report is still written";
    std::filesystem::remove_all(dir);
}

}  // namespace
