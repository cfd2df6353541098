/*
 * Computes progression times and prices directly from small polynomials, without stored tables.
 * The table getters and most of the by-level getters share the same formula functions, so a change
 * to a formula reaches both. Only the gamble functions read the global game state.
 */
#include "progression/next_value_calculator.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <string>

#include "platform/log/log.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

namespace {

template <class Formula>
std::vector<int> Table(int maxLevel, Formula formula) {
    std::vector<int> table;
    // A negative maxLevel is raised to 0 before the cast, which would otherwise turn it into an
    // enormous reservation.
    table.reserve(static_cast<std::size_t>(std::max(maxLevel, 0)));
    for (int i = 0; i < maxLevel; ++i) table.push_back(formula(i));
    return table;
}

// Levels 0, 1 and 2 give 30, 90 and 510 seconds. The arithmetic is plain int, and 60 i^3 leaves
// the 32-bit range from level 330 on.
int UpgradeTime(int i) { return 60 * i * i * i + 30; }
int RequireCoin(int i) { return 10 * i * i * i + 100; }
int RequireGem(int i) { return 20 * i * i + 50; }
int RequireExp(int i) { return 30 * i * i * i + 300; }

}  // namespace

std::vector<int> NextValueCalculator::GetUpgradeTimes(int MaxLevel) { return Table(MaxLevel, UpgradeTime); }

int NextValueCalculator::GetUpgradeTimeByLevel(int MaxLevel, int level) {
    if (level >= MaxLevel) return 0;
    assert(level >= 0);
    return UpgradeTime(level);
}

std::vector<int> NextValueCalculator::GetRequireCoins(int MaxLevel) { return Table(MaxLevel, RequireCoin); }

int NextValueCalculator::GetRequireCoinByLevel(int MaxLevel, int level) {
    // Logged before the limit is tested, so calls for a card at its maximum appear too.
    Engine::Debug::Log(std::to_string(MaxLevel) + "   " + std::to_string(level));
    if (level >= MaxLevel) return 0;
    assert(level >= 0);
    return RequireCoin(level);
}

std::vector<int> NextValueCalculator::GetRequireGems(int MaxLevel) { return Table(MaxLevel, RequireGem); }

int NextValueCalculator::GetRequireGemByLevel(int MaxLevel, int level) {
    if (level >= MaxLevel) return 0;
    assert(level >= 0);
    return RequireGem(level);
}

std::vector<int> NextValueCalculator::GetRequireExps(int MaxLevel) { return Table(MaxLevel, RequireExp); }

int NextValueCalculator::GetRequireExpByLevel(int MaxLevel, int level) {
    // Unlike the price getters, this one has no 0 for a finished level, so callers must stay below
    // MaxLevel. The cast below keeps the parameter used when asserts are compiled out.
    assert(level >= 0 && level < MaxLevel);
    (void)MaxLevel;
    return RequireExp(level);
}

int NextValueCalculator::GetRequireBoostCoin(int level) { return 20 * level * level + 400; }

int NextValueCalculator::GetGambleGem() { return GlobalDataController::GambleGem; }

int NextValueCalculator::GetGambleSuccessRate(int successCount) {
    // In 64 bits: a long winning run (or a saved combo near the int limit) must not wrap around.
    const std::int64_t rate = std::int64_t{GlobalDataController::GambleDefaultRate} +
                              std::int64_t{successCount} * GlobalDataController::GamblePerValue;
    // Capped before narrowing, so the upper end fits an int. With the constants 10, 3 and 30, six
    // successes give 28 and seven give 31, cut to 30.
    return static_cast<int>(std::min<std::int64_t>(rate, GlobalDataController::GambleMaxRate));
}

std::array<int, 2> NextValueCalculator::GetAllRankTable(float, int, int, int) { return {0, 0}; }

}  // namespace VeldmarkStudio::Brannock
