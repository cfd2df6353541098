/*
 * Pins the figures NextValueCalculator gives for upgrade times, prices, experience and gamble
 * odds. The table getters build one entry per level, and the ByLevel getters must return the same
 * figure for the same maximum and level, so the first test reads both against one set of rows. The
 * other tests cover levels at or past the maximum, the log line of a coin lookup, and the cap on
 * the gamble rate.
 */
#include "progression/next_value_calculator.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/log/log.h"

namespace VeldmarkStudio::Brannock {
namespace {

using Calc = NextValueCalculator;

// The rows fit simple powers of the level L: time 30 + 60·L³, coins 100 + 10·L³, gems 50 + 20·L²,
// experience 300 + 30·L³, boost 400 + 20·L². Level 2, for instance, gives 30 + 60·8 = 510 seconds.
// Level 24 is the last entry of a 25-level table.
TEST(NextValueCalculator, SampleTableOfEveryFormula) {
    const struct {
        int level, time, coins, gems, xp, boost;
    } rows[] = {
        {0, 30, 100, 50, 300, 400},         {1, 90, 110, 70, 330, 420},
        {2, 510, 180, 130, 540, 480},       {5, 7530, 1350, 550, 4050, 900},
        {10, 60030, 10100, 2050, 30300, 2400}, {24, 829470, 138340, 11570, 415020, 11920},
    };
    const auto times = Calc::GetUpgradeTimes(25);
    const auto coins = Calc::GetRequireCoins(25);
    const auto gems = Calc::GetRequireGems(25);
    const auto exps = Calc::GetRequireExps(25);
    ASSERT_EQ(times.size(), 25u);
    ASSERT_EQ(exps.size(), 25u);
    Engine::LogCapture quiet;
    for (const auto& r : rows) {
        const auto i = static_cast<std::size_t>(r.level);
        EXPECT_EQ(times[i], r.time) << r.level;
        EXPECT_EQ(coins[i], r.coins) << r.level;
        EXPECT_EQ(gems[i], r.gems) << r.level;
        EXPECT_EQ(exps[i], r.xp) << r.level;
        EXPECT_EQ(Calc::GetUpgradeTimeByLevel(25, r.level), r.time);
        EXPECT_EQ(Calc::GetRequireCoinByLevel(25, r.level), r.coins);
        EXPECT_EQ(Calc::GetRequireGemByLevel(25, r.level), r.gems);
        EXPECT_EQ(Calc::GetRequireExpByLevel(25, r.level), r.xp);
        EXPECT_EQ(Calc::GetRequireBoostCoin(r.level), r.boost);
    }
}

TEST(NextValueCalculator, AtOrPastTheMaximumLevelEveryPriceAndTimeIsZero) {
    Engine::LogCapture quiet;
    // A table of 25 holds levels 0 to 24, so 25 is the first level with no next step and 26 lies
    // beyond it.
    for (int level : {25, 26}) {
        EXPECT_EQ(Calc::GetUpgradeTimeByLevel(25, level), 0);
        EXPECT_EQ(Calc::GetRequireCoinByLevel(25, level), 0);
        EXPECT_EQ(Calc::GetRequireGemByLevel(25, level), 0);
    }
    EXPECT_TRUE(Calc::GetUpgradeTimes(0).empty());
    EXPECT_TRUE(Calc::GetRequireCoins(-1).empty());
}

TEST(NextValueCalculator, CoinLookupLogsItsArguments) {
    Engine::LogCapture log;
    EXPECT_EQ(Calc::GetRequireCoinByLevel(25, 0), 100);
    // A lookup at the maximum returns 0 but still logs its arguments, hence two entries below.
    EXPECT_EQ(Calc::GetRequireCoinByLevel(25, 25), 0);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].line, "25   0");
    EXPECT_EQ(log.Entries()[1].line, "25   25");
}

TEST(NextValueCalculator, GambleRateAndPrice) {
    // A combo at the int limit (a long run, or a hand-edited save) stays at the cap, not wrapped.
    const std::pair<int, int> rates[] = {{0, 10}, {1, 13}, {6, 28}, {7, 30}, {100, 30}, {std::numeric_limits<int>::max(), 30}};
    // The rates fit 10 + 3 per success, capped at 30: 6 gives 28, and 7 would give 31 but stays at
    // 30. Multiplying the largest int by 3 would overflow, so the cap must hold without that
    // product.
    for (const auto& [successes, rate] : rates) EXPECT_EQ(Calc::GetGambleSuccessRate(successes), rate) << successes;
    EXPECT_EQ(Calc::GetGambleGem(), 10);
    EXPECT_EQ(Calc::GetAllRankTable(3.5f, 100, 10, 2), (std::array<int, 2>{0, 0}));
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
