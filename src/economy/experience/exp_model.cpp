/*
 * Keeps the level, and the XP gathered inside it, in step with a table of costs per level.
 * Initialize fills the table before calling Load, because KeepInTable can check a record only
 * against a filled table. AddExp turns XP into levels in memory and leaves saving to its caller.
 * The level is also copied to GlobalDataController::PlayerLevel, before LevelUpEvent fires, so
 * listeners that read it there see the new one.
 */
#include "economy/experience/exp_model.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>

#include "platform/log/log.h"
#include "platform/store/record_json.h"
#include "progression/next_value_calculator.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

void ExpModel::Initialize() {
    MaxExpList = NextValueCalculator::GetRequireExps(MaxLevel);
    Load();
}

void ExpModel::Load() {
    (void)Engine::LoadOrSeedRecord(kKey, data);
    KeepInTable();
    GlobalDataController::PlayerLevel = data.level;
}

// A level equal to the table's size is valid: it is the top level, which has no cost entry. A
// correction stays in memory until the next Save.
void ExpModel::KeepInTable() {
    if (MaxExpList.empty()) return;  // not initialised yet: nothing to check against
    const std::int32_t clampedLevel = std::clamp(data.level, 0, TopLevel());
    const std::int32_t clampedExp = std::max(data.CurrentExp, 0);
    if (clampedLevel == data.level && clampedExp == data.CurrentExp) return;
    Engine::Debug::LogError(std::string("record \"Exp\": level ") + std::to_string(data.level) + " and CurrentExp " +
                            std::to_string(data.CurrentExp) + " are outside the level table; using level " +
                            std::to_string(clampedLevel) + " and CurrentExp " + std::to_string(clampedExp));
    data.level = clampedLevel;
    data.CurrentExp = clampedExp;
}

void ExpModel::Save() const { (void)Engine::SaveRecord(kKey, data); }

void ExpModel::Reset() {
    data = Data{};
    Save();
    GlobalDataController::PlayerLevel = data.level;
}

bool ExpModel::AddExp(std::int32_t exp) {
    if (data.level >= TopLevel()) {
        Engine::Debug::Log("최고 레벨 도달 해서 레벨업 불가");
        return false;
    }
    const std::int64_t sum = static_cast<std::int64_t>(data.CurrentExp) + exp;
    data.CurrentExp = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
    const std::int32_t startLevel = data.level;
    // Pays for one level per pass. With costs 100, 150 and 200, level 0 with 90 XP gaining 200
    // holds 290, then 190 at level 1, then 40 at level 2, where it stops. LevelUpEvent fires once
    // for the whole gain.
    while (data.level < TopLevel()) {
        const std::int32_t need = MaxExpList[static_cast<std::size_t>(data.level)];
        if (!IsLevelUp(need, data.CurrentExp)) {
            GlobalDataController::PlayerLevel = data.level;
            if (data.level != startLevel) LevelUpEvent.Invoke();
            return true;
        }
        data.CurrentExp -= need;
        ++data.level;
    }
    GlobalDataController::PlayerLevel = data.level;
    Engine::Debug::Log("최고 레벨 달성");
    LevelUpEvent.Invoke();
    return false;
}

std::int32_t ExpModel::GetRemainExp() const {
    if (data.level >= TopLevel()) return 0;
    // With costs 100, 150 and 200, level 1 holding 40 XP still needs 150 + 200 - 40 = 310.
    const std::int64_t rest = std::accumulate(MaxExpList.begin() + data.level, MaxExpList.end(), std::int64_t{0}) - data.CurrentExp;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(rest, 0, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t ExpModel::GetAllExp() const {
    const std::int64_t all = std::accumulate(MaxExpList.begin(), MaxExpList.end(), std::int64_t{0});
    return static_cast<std::int32_t>(std::min<std::int64_t>(all, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace VeldmarkStudio::Brannock
