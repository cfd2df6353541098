#pragma once
// Makes monsters at spawn points: the body from the record's template, standing on the point,
// listed in MonsterList, with health from the record's level and the level's outline colour.
// Actions waiting in MonsterGoHeavenActions and MonsterOnDieActions are connected to the next
// monster made, then cleared.
//
// Ordinary monsters come from one pool per kind: a removed monster's object goes back to its
// kind's pool and is reset for the next spawn, so a wave's replacements build nothing once the
// pools hold enough copies (Prewarm fills them before the stage starts). Named monsters are built
// afresh: each is spawned from its own record copy, a few per stage.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"

namespace Engine {
class GameObject;
class ObjectPool;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class MonsterSettings;
class SpawnPoints;
class MonsterSpawnScheduleManager;

// The death component's events a monster's actions are connected to (set by the death code).
struct MonsterDeathEvents {
    // Gives the on-die and go-to-heaven events of a monster made from a template, or nulls.
    std::function<Engine::Event<Engine::Vector3>*(Engine::GameObject&)> OnDieEvent;
    std::function<Engine::Event<Engine::Vector3>*(Engine::GameObject&)> GoHeavenEvent;
    [[nodiscard]] static MonsterDeathEvents& Current();
};

// Stage hooks the factory calls when they are set (the stage driver is built elsewhere).
struct MonsterStageHooks {
    std::function<void(Engine::Vector3)> RandomDoSlow;  // the slow-motion manager's
    std::function<void(Engine::Vector3)> DropGem;       // a named monster's gem at its death
    [[nodiscard]] static MonsterStageHooks& Current();
};

class MonsterFactory : public Engine::Component {
public:
    using PositionAction = std::function<void(Engine::Vector3)>;

    MonsterFactory() = default;
    MonsterFactory(const MonsterFactory& other) : Engine::Component(other), Level(other.Level) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    std::vector<MonsterSettings*> monsterSettings;  // the records made by index
    std::vector<PositionAction> MonsterGoHeavenActions;
    std::vector<PositionAction> MonsterOnDieActions;
    int Level = 1;  // written by the camera rail, not read here
    MonsterSpawnScheduleManager* scheduleManager = nullptr;

    // Monster `index` of monsterSettings at a random point; nullptr (logged) for a bad index,
    // no points or a missing template.
    Engine::GameObject* Make(int index, SpawnPoints* points);
    // A copy of `settings` (kept alive by the factory) at a random point.
    Engine::GameObject* Make(const MonsterSettings& settings, SpawnPoints* points);
    Engine::GameObject* MakeMonster(MonsterSettings* record, Engine::Transform* point);

    // Fills the pools of the ordinary kinds among `kinds` up to `copiesPerKind` copies each;
    // with the player in the scene the new copies are assembled too (at a round's start, so that
    // no spawn mid-wave builds anything).
    void Prewarm(std::span<MonsterSettings* const> kinds, int copiesPerKind);
    // The pool of an ordinary kind (made on first use); nullptr for named monsters.
    [[nodiscard]] Engine::ObjectPool* PoolOf(const MonsterSettings& record);

protected:
    void Start() override;

private:
    struct KindPool {
        std::int32_t id;
        Engine::ObjectPool* pool;
    };
    [[nodiscard]] Engine::GameObject* TakeBody(MonsterSettings& record, Engine::Transform* point);

    std::vector<std::unique_ptr<MonsterSettings>> copies_;  // named monsters' records
    std::vector<KindPool> pools_;                           // by identity, made on first use
    // Copies the pools were warmed to, all kinds together: as many bodies as a spawn point can
    // come to hold at once.
    int warmedCopies_ = 0;
};

class SpawnPositionController;

class MonsterRequester : public Engine::Component {
public:
    MonsterRequester() = default;
    MonsterRequester(const MonsterRequester& other)
        : Engine::Component(other), Level(other.Level), Index(other.Index) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    MonsterFactory* monsterFactory = nullptr;
    SpawnPositionController* spawnPositionController = nullptr;
    SpawnPoints* spawnPoints = nullptr;  // the points last used
    int Level = 0;  // developer test panel
    int Index = 0;

    // Ordinary monsters: the factory's list becomes `list`, monster `index` of it is made at a
    // random point of stage position `startStage`.
    Engine::GameObject* RequesterBySettings(int startStage, int index, const std::vector<MonsterSettings*>& list);
    // Named monsters: a copy of `settings` at a random point of `startStage`.
    Engine::GameObject* RequesterBySetting(int startStage, const MonsterSettings& settings);
    Engine::GameObject* Requester(int stage, int index);
    // Developer test panel: a random monster 0..2 at stage position Level every 3 s.
    void MakeMonsterByStageLevel();
    void Stop();

protected:
    void Awake() override;

private:
    Engine::Routine RepeatRequest();
    Engine::RoutineHandle repeatRoutine_;
    [[nodiscard]] SpawnPoints* PointsOf(int stage);
};

}  // namespace VeldmarkStudio::Brannock
