#pragma once
// Turns the selected map's schedule into the waves of a stage: per round it sets the monsters'
// level, picks the named monster of the coming named wave, computes how many monsters the round
// spawns and requests them in batches every SpawnInterval at random spawn points of the stage
// position. Once the count is reached it asks MonsterList to report an empty field (the round end).
#include <memory>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/routine.h"

namespace VeldmarkStudio::Brannock {

class MonsterRequester;
class MonsterSettings;

namespace Map::Stage {
class Setting;
}

// The wave counter on screen (one per stage scene).
class IWaveCountPresent {
public:
    virtual ~IWaveCountPresent() = default;
    // A new wave: shows the counter with its dead count, total and 1-based wave number.
    virtual void ShowWave(int dead, int total, int wave) = 0;
    virtual void SetDead(int dead) = 0;
};

class MonsterSpawnScheduleManager : public Engine::Component {
public:
    MonsterSpawnScheduleManager() = default;
    MonsterSpawnScheduleManager(const MonsterSpawnScheduleManager& other) : Engine::Component(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    // Fields in declaration order.
    Map::Stage::Setting* MonsterSchedule = nullptr;
    int CurrentSpawnedMonster = 0;
    int TotalSpawnedMonster = 0;
    int DeadMonster = 0;
    MonsterRequester* monsterRequester = nullptr;
    Engine::Event<> StartSpawnEvent;
    Engine::Event<> EndSpawnEndEvent;
    Engine::Event<> EndSpawnByAllRoundEvent;
    Engine::RoutineHandle spawnRoutine;
    Engine::Wait::SecondsWait WFS = Engine::Wait::Seconds(2.5f);
    bool bSpawnedNamedMonster = false;
    IWaveCountPresent* waveCountPresent = nullptr;
    int currentRound = 0;
    int waveCount = 1;
    int StageIndex = 0;
    int RemainRoundBySpwanNamedMonster = 100;
    bool hasSpwanNamedMonster = false;
    MonsterSettings* beSpawnedNamedMonster = nullptr;

    // The first round of the stage (after the countdown): the round chosen in the lobby.
    void SpawnStart();
    // The next round (the card popup's confirm button); raises the map's reached round.
    void SpawnByNextRound();
    void DoSpawnCall(int round);
    // One batch; `isFirst` is not used.
    void DoSpawn(int round, Map::Stage::Setting& schedule, int maxSpawnedLimit, bool isFirst);
    // A monster of the round died (connected to every monster made by the factory).
    void MonsterDeadEventReceiver(Engine::Vector3 position);
    // The between-rounds popup opened: a named monster that appeared is forgotten.
    void IsEndRound();

    // The round's limit for `round` (the named monster not counted).
    [[nodiscard]] int RoundLimit(int round) const;
    // The monsters' level for a round index.
    [[nodiscard]] int LevelOfRound(int round) const;
    [[nodiscard]] int CurrentLimit() const { return currentLimit_; }
    [[nodiscard]] bool IsSpawning() const;

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Routine SpawnRoutine(int round, int limit);
    int currentLimit_ = 0;
    bool roundSpawned_ = false;  // the round's count is reached: the batch routine ends
};

}  // namespace VeldmarkStudio::Brannock
