/*
 * Runs a stage's waves from a map schedule. SpawnStart sets the round and wave counters,
 * SpawnByNextRound advances them, and both hand over to DoSpawnCall, which prepares the round and
 * starts SpawnRoutine; that routine calls DoSpawn once per interval until the limit is reached.
 * Rounds count from 0 and waves from 1, so waveCount stays one ahead of currentRound. IsEndRound
 * must run after a named wave, or the spawned flag stays set and no further named monster comes.
 */
#include "state/monster_spawn_schedule_manager.h"

#include <algorithm>

#include "monsters/entity/monster_factory.h"
#include "monsters/entity/monster_list.h"
#include "monsters/monster_settings.h"
#include "platform/random/random.h"
#include "platform/runtime/engine.h"
#include "state/global_data_controller.h"
#include "state/map_setting.h"

namespace VeldmarkStudio::Brannock {

// An assigned schedule wins over the selected map's. The pointer refers into the map's own vector,
// which must not be resized while the stage runs.
void MonsterSpawnScheduleManager::Awake() {
    if (MonsterSchedule == nullptr && GlobalDataController::MapSetting != nullptr &&
        !GlobalDataController::MapSetting->StageSetting().empty()) {
        MonsterSchedule = &GlobalDataController::MapSetting->StageSetting()[0];
    }
    if (monsterRequester == nullptr) monsterRequester = Engine::FindObjectOfType<MonsterRequester>();
}

void MonsterSpawnScheduleManager::Start() {
    if (waveCountPresent == nullptr) waveCountPresent = Engine::FindObjectOfType<IWaveCountPresent>();
}

void MonsterSpawnScheduleManager::SpawnStart() {
    currentRound = GlobalDataController::SelectRound;
    waveCount = GlobalDataController::SelectRound + 1;
    GlobalDataController::CurrentRound = currentRound;
    DoSpawnCall(currentRound);
}

void MonsterSpawnScheduleManager::SpawnByNextRound() {
    currentRound += 1;
    // Progress is only raised here, so replaying a lower round neither lowers it nor writes the
    // save.
    if (Map::Setting* map = GlobalDataController::MapSetting; map != nullptr && map->ReachedRound() < currentRound) {
        map->SetReachedRound(currentRound);
    }
    GlobalDataController::CurrentRound = currentRound;
    waveCount += 1;
    DoSpawnCall(currentRound);
}

// With 10 table entries, rounds 0 to 9 give level 0 and round 25 gives level 2; an empty table
// gives 0 instead of dividing by zero.
int MonsterSpawnScheduleManager::LevelOfRound(int round) const {
    const int n = MonsterSchedule != nullptr ? static_cast<int>(MonsterSchedule->MaxSpawnByRound.size()) : 0;
    const int level = n == 0 ? 0 : round / n;
    return std::min(level, GlobalDataController::MonsterMaxLevel);
}

int MonsterSpawnScheduleManager::RoundLimit(int round) const {
    assert(MonsterSchedule != nullptr && !MonsterSchedule->MaxSpawnByRound.empty());
    const std::vector<int>& table = MonsterSchedule->MaxSpawnByRound;
    const int n = static_cast<int>(table.size());
    // Past the last level the table stops repeating and the count keeps growing. If n were 10 and
    // MonsterMaxLevel 4, round 49 still reads table[9], round 50 gives the last entry plus one
    // increase (50 + 1 - 50), and round 51 plus two.
    if (round / n > GlobalDataController::MonsterMaxLevel) {
        return table.back() +
               GlobalDataController::MonsterSpawnLimitIncreaseValue * (round + 1 - n * (GlobalDataController::MonsterMaxLevel + 1));
    }
    return table[static_cast<std::size_t>(round % n)];
}

void MonsterSpawnScheduleManager::DoSpawnCall(int round) {
    assert(MonsterSchedule != nullptr);
    Map::Stage::Setting& schedule = *MonsterSchedule;

    // 1. The level of every monster made from now on (the records are shared).
    const int level = LevelOfRound(currentRound);
    for (std::vector<MonsterSettings*>* list : {&schedule.Monsters, &schedule.NamedMonsters}) {
        for (MonsterSettings* record : *list) {
            if (record == nullptr) continue;
            const int last = static_cast<int>(record->GrowthTables().size()) - 1;
            // A record may have fewer growth tables than the level asks for, so its last one is
            // the cap; with none, last is -1 and the level becomes 0.
            record->SetLevel(std::max(0, std::min(level, last)));
        }
    }

    // 2. The named monster of the coming named wave.
    if (beSpawnedNamedMonster == nullptr && !schedule.NamedMonsters.empty()) {
        beSpawnedNamedMonster =
            schedule.NamedMonsters[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(schedule.NamedMonsters.size())))];
    }

    // 3. Waves left until it comes.
    const int p = schedule.SpawnRoundIndexByNamedMonster.empty() ? 0 : schedule.SpawnRoundIndexByNamedMonster[0];
    assert(p >= 1);
    int remain;
    // With p = 5, wave 3 leaves 2, wave 5 leaves 0, wave 7 leaves 3 (7 % 5 = 2) and wave 10 leaves
    // 0.
    if (waveCount <= p) {
        remain = p - waveCount;
    } else {
        const int r = waveCount % p;
        remain = r == 0 ? 0 : p - r;
    }
    RemainRoundBySpwanNamedMonster = remain;

    // 4. The round's count.
    const int limit = RoundLimit(round);
    currentLimit_ = limit;

    // 5. The batches.
    WFS = Engine::Wait::Seconds(schedule.SpawnInterval);
    // WFS must be set before this point, because the new routine runs its first batch and reaches
    // its wait inside StartCoroutine.
    StopCoroutine(spawnRoutine);
    spawnRoutine = StartCoroutine(SpawnRoutine(round, limit), "SpawnRoutine");

    // 6. The wave counter.
    DeadMonster = 0;
    // A named wave shows one more, because RoundLimit leaves the named monster out.
    if (waveCountPresent != nullptr) waveCountPresent->ShowWave(0, remain == 0 ? limit + 1 : limit, waveCount);
}

Engine::Routine MonsterSpawnScheduleManager::SpawnRoutine(int round, int limit) {
    CurrentSpawnedMonster = 0;
    TotalSpawnedMonster = 0;
    roundSpawned_ = false;
    for (;;) {
        DoSpawn(round, *MonsterSchedule, limit, false);
        // The first batch runs before StartCoroutine has handed back this routine's handle, so
        // DoSpawn cannot stop it then: it ends itself, or a round with nothing to spawn would
        // arm the emptiness check again a batch later and end twice.
        if (roundSpawned_) co_return;
        co_await WFS;
    }
}

bool MonsterSpawnScheduleManager::IsSpawning() const { return IsCoroutineRunning(spawnRoutine); }

void MonsterSpawnScheduleManager::DoSpawn(int, Map::Stage::Setting& schedule, int maxSpawnedLimit, bool) {
    MonsterList* list = MonsterList::Instance;
    if (list != nullptr && list->Count() >= schedule.MaxSpawnLimit) return;
    // Tested before spawning, so the round closes on a later pass than its last batch: with a
    // limit of 6 and batches of 2, three passes spawn and the next one asks for the empty-field
    // report.
    if (TotalSpawnedMonster >= maxSpawnedLimit) {
        if (list != nullptr) list->ActiveEmptyEvent();
        StopCoroutine(spawnRoutine);
        roundSpawned_ = true;
        return;
    }
    const int kinds = static_cast<int>(schedule.Monsters.size());
    for (int i = 0; i < schedule.MaxSameTimeSpawn; ++i) {
        const int index = Engine::Random::Range(0, kinds);
        if (monsterRequester != nullptr) (void)monsterRequester->RequesterBySettings(StageIndex, index, schedule.Monsters);
        CurrentSpawnedMonster += 1;
        TotalSpawnedMonster += 1;
    }
    const int p = schedule.SpawnRoundIndexByNamedMonster.empty() ? 0 : schedule.SpawnRoundIndexByNamedMonster[0];
    // True on the waves where DoSpawnCall found remain 0. The flag keeps later batches from
    // requesting a second one.
    if (p > 0 && waveCount % p == 0 && !hasSpwanNamedMonster && beSpawnedNamedMonster != nullptr) {
        if (monsterRequester != nullptr) (void)monsterRequester->RequesterBySetting(StageIndex, *beSpawnedNamedMonster);
        hasSpwanNamedMonster = true;
    }
}

void MonsterSpawnScheduleManager::MonsterDeadEventReceiver(Engine::Vector3) {
    DeadMonster += 1;
    if (waveCountPresent != nullptr) waveCountPresent->SetDead(DeadMonster);
}

void MonsterSpawnScheduleManager::IsEndRound() {
    if (!hasSpwanNamedMonster) return;
    beSpawnedNamedMonster = nullptr;
    hasSpwanNamedMonster = false;
}

}  // namespace VeldmarkStudio::Brannock
