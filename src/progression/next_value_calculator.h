#pragma once
// Closed formulas of progression: research time and prices by research level, XP per player
// level, boost price, gamble rate and price. Levels count from 0; 32-bit integer arithmetic
// stays exact for every level the content uses (research levels up to 24).
#include <array>
#include <vector>

namespace VeldmarkStudio::Brannock {

class NextValueCalculator {
public:
    // Research seconds per level: entry i = 60 i^3 + 30; empty for MaxLevel <= 0.
    [[nodiscard]] static std::vector<int> GetUpgradeTimes(int MaxLevel);
    // Entry `level` of GetUpgradeTimes, or 0 once level >= MaxLevel (the card is at its maximum).
    [[nodiscard]] static int GetUpgradeTimeByLevel(int MaxLevel, int level);

    // Coin price per level: entry i = 10 i^3 + 100.
    [[nodiscard]] static std::vector<int> GetRequireCoins(int MaxLevel);
    // Entry `level`, or 0 once level >= MaxLevel; logs "MaxLevel   level".
    [[nodiscard]] static int GetRequireCoinByLevel(int MaxLevel, int level);

    // Gem price per level: entry i = 20 i^2 + 50.
    [[nodiscard]] static std::vector<int> GetRequireGems(int MaxLevel);
    // Entry `level`, or 0 once level >= MaxLevel.
    [[nodiscard]] static int GetRequireGemByLevel(int MaxLevel, int level);

    // XP needed to pass each player level: entry i = 30 i^3 + 300.
    [[nodiscard]] static std::vector<int> GetRequireExps(int MaxLevel);
    // Entry `level`; requires 0 <= level < MaxLevel.
    [[nodiscard]] static int GetRequireExpByLevel(int MaxLevel, int level);

    // Coin price of a boost at player level `level`: 20 level^2 + 400.
    [[nodiscard]] static int GetRequireBoostCoin(int level);
    // Gem price of a gamble (the global game state's GambleGem).
    [[nodiscard]] static int GetGambleGem();
    // min(10 + 3 successCount, 30) percent, from the global game state's gamble constants.
    [[nodiscard]] static int GetGambleSuccessRate(int successCount);
    // No rank rule exists yet: always {0, 0}.
    [[nodiscard]] static std::array<int, 2> GetAllRankTable(float cardLevelAverage, int monsterCount, int roundCount,
                                                            int bossCount);
};

}  // namespace VeldmarkStudio::Brannock
