// The report's timing figures and its layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/stage_report.h"

namespace {

using namespace Brannock::App::Autoplay;

TEST(StageReportTest, FrameTimesSumUpToMeanNearestRankP99AndMax) {
    struct Case {
        std::vector<double> seconds;
        double mean, p99, max;
    };
    std::vector<double> hundred;
    for (int i = 1; i <= 100; ++i) hundred.push_back(i / 1000.0);  // 1..100 ms
    std::vector<double> twoHundred = hundred;
    twoHundred.insert(twoHundred.end(), hundred.begin(), hundred.end());
    const Case cases[] = {
        {{}, 0.0, 0.0, 0.0},
        {{0.002}, 2.0, 2.0, 2.0},
        {hundred, 50.5, 99.0, 100.0},
        {twoHundred, 50.5, 99.0, 100.0},
        {{0.001, 0.001, 0.001, 0.5}, 125.75, 500.0, 500.0},
    };
    for (const Case& c : cases) {
        FrameTimer t;
        for (const double s : c.seconds) t.Add(s);
        const RunTiming r = t.Summary(3.0);
        EXPECT_NEAR(r.meanMs, c.mean, 1e-9) << c.seconds.size();
        EXPECT_NEAR(r.p99Ms, c.p99, 1e-9) << c.seconds.size();
        EXPECT_NEAR(r.maxMs, c.max, 1e-9) << c.seconds.size();
        EXPECT_EQ(r.frames, static_cast<std::int64_t>(c.seconds.size()));
        EXPECT_EQ(r.wallSeconds, 3.0);
    }
}

// A soak run adds tens of millions of frames: the timer's figures must hold without keeping each
// sample, and its memory must not grow with the frame count.
TEST(StageReportTest, FrameTimerStaysExactEnoughOverManyFramesInFixedMemory) {
    FrameTimer t;
    // 10^6 frames cycling through 0.1 .. 10 ms in 1000 distinct steps, plus one 2 s hitch.
    double sum = 0.0;
    std::vector<double> all;
    for (int i = 0; i < 1000000; ++i) {
        const double s = (1 + i % 1000) * 1e-5;
        t.Add(s);
        all.push_back(s);
        sum += s;
    }
    t.Add(2.0);
    all.push_back(2.0);
    sum += 2.0;
    std::sort(all.begin(), all.end());
    const double exactP99 = all[static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(all.size()))) - 1] * 1000.0;
    const RunTiming r = t.Summary(1.0);
    EXPECT_EQ(r.frames, 1000001);
    EXPECT_NEAR(r.meanMs, sum / 1000001.0 * 1000.0, 1e-9);
    EXPECT_NEAR(r.p99Ms, exactP99, exactP99 * 0.001);
    EXPECT_GE(r.p99Ms, exactP99);  // the slowest of its bin: never flatters the frame time
    EXPECT_EQ(r.maxMs, 2000.0);

    // Times outside the bins' range (zero, sub-microsecond, over 100 s) still count and keep
    // their exact extremes.
    FrameTimer edges;
    for (const double s : {0.0, 1e-9, 250.0}) edges.Add(s);
    const RunTiming e = edges.Summary(0.0);
    EXPECT_EQ(e.frames, 3);
    EXPECT_EQ(e.maxMs, 250000.0);
    EXPECT_EQ(e.p99Ms, 250000.0);

    // A cleared window starts again from nothing.
    t.Clear();
    EXPECT_EQ(t.Summary(0.0).frames, 0);
    t.Add(0.004);
    EXPECT_NEAR(t.Summary(0.0).p99Ms, 4.0, 1e-12);
}

TEST(StageReportTest, AnEntryKeepsItsFiguresUnderTheirKeysAndTimingApart) {
    RunReport report;
    report.seed = 9;
    report.scene = "2.Brannock-Downtown";
    StageEntry e;
    e.map = "2.Brannock-Downtown";
    e.stagePosition = 4;
    e.startRound = 2;
    e.lastRound = 4;
    e.kills = 31;
    e.revivals = 1;
    e.deaths = 2;
    e.coins = 120;
    e.experience = 40;
    e.gems = 1;
    e.doubled = true;
    e.cardsByRound = {{"Damage"}, {"FireRate", "FireRate"}};
    e.airStrikes = 3;
    e.mostAlive = 17;
    e.gameSeconds = 1.0 / 3.0;
    e.frames = 20;
    report.stages.push_back(e);
    const auto json = nlohmann::ordered_json::parse(WriteReport(report));
    const auto& s = json["stages"][0];
    EXPECT_EQ(s["map"], "2.Brannock-Downtown");
    EXPECT_EQ(s["stagePosition"], 4);
    EXPECT_EQ(s["startRound"], 2);
    EXPECT_EQ(s["lastRound"], 4);
    EXPECT_EQ(s["kills"], 31);
    EXPECT_EQ(s["revivals"], 1);
    EXPECT_EQ(s["deaths"], 2);
    EXPECT_EQ(s["gains"], (nlohmann::ordered_json{{"coins", 120}, {"experience", 40}, {"gems", 1}, {"doubled", true}}));
    // Cards are listed by the round they ended, counted from the start round.
    EXPECT_EQ(s["cards"][0]["round"], 2);
    EXPECT_EQ(s["cards"][1]["round"], 3);
    EXPECT_EQ(s["cards"][1]["cards"], (nlohmann::ordered_json{"FireRate", "FireRate"}));
    EXPECT_EQ(s["airStrikes"], 3);
    EXPECT_EQ(s["mostAlive"], 17);
    EXPECT_DOUBLE_EQ(s["gameSeconds"].get<double>(), 0.333333);
    EXPECT_EQ(s["frames"], 20);
    EXPECT_TRUE(json.contains("timing"));
    EXPECT_FALSE(s.contains("timing")) << "timing stays out of the entries, so entries compare between runs";
}

// The lobby's steps keep their kind, and the run counts them by kind over every stage's lobby and
// the one after the last stage (a look or a press that came to nothing has no kind and no count).
TEST(StageReportTest, LobbyStepsAreNamedByKindAndCountedOverTheRun) {
    RunReport report;
    StageEntry first;
    first.cardSlotsBought = 2;
    first.cardSlotCoins = 600;
    first.lobby = {LobbyAction{"Gamble Yes Button", "gamble", {{LobbyChange::Kind::ResearchStarted, "Damage", 3}}, 0, 10, 0},
                   LobbyAction{"Card Collection Button", "", {}, 0, 0, 0},
                   LobbyAction{"Boost Ads Button", "boostForAd", {{LobbyChange::Kind::Boost, {}, 300, -8584033430940792050LL}}, 0, 0, 0},
                   LobbyAction{"Start Button", "start", {}, 0, 0, 10}};
    StageEntry second;
    second.cardSlotsBought = 1;
    second.lobby = {LobbyAction{"Energy Upgrade Button", "energyStore", {{LobbyChange::Kind::EnergyStore, {}, 2}}, 0, 500, 0},
                    LobbyAction{"Start Button", "start", {}, 0, 0, 10}};
    report.stages = {first, second};
    report.lobbyAfter = {LobbyAction{"Store Buy Button", "shopPurchase", {}, -2000, 0, 0}};
    const auto json = nlohmann::ordered_json::parse(WriteReport(report));
    EXPECT_EQ(json["lobbyCounts"], (nlohmann::ordered_json{{"gamble", 1}, {"boostForAd", 1}, {"start", 2}, {"energyStore", 1}, {"shopPurchase", 1}}));
    EXPECT_EQ(json["cardSlotsBought"], 3);
    const auto& steps = json["stages"][0]["lobby"];
    EXPECT_EQ(steps[0]["kind"], "gamble");
    EXPECT_TRUE(steps[1]["kind"].is_null());
    EXPECT_EQ(steps[2]["did"][0], (nlohmann::ordered_json{{"kind", "boost"}, {"seconds", 300}, {"since", -8584033430940792050LL}}))
        << "the boost's saved start, wide as it is saved";
    EXPECT_EQ(json["stages"][1]["lobby"][0]["did"][0], (nlohmann::ordered_json{{"kind", "energyStore"}, {"upgrades", 2}}));
    EXPECT_EQ(json["stages"][0]["cardSlotsBought"], 2);
    EXPECT_EQ(json["stages"][0]["cardSlotCoins"], 600);
    EXPECT_EQ(json["lobbyAfterLastStage"][0]["spent"]["coins"], -2000) << "what a pack brought, as a negative spending";
}

}  // namespace
