#include "monsters/entity/monster_factory.h"

#include <algorithm>

#include "monsters/damage_interfaces.h"
#include "monsters/entity/monster.h"
#include "monsters/entity/monster_list.h"
#include "monsters/entity/outline_color.h"
#include "monsters/health/do_die.h"
#include "monsters/monster_settings.h"
#include "platform/log/log.h"
#include "platform/pool/object_pool.h"
#include "platform/random/random.h"
#include "platform/runtime/engine.h"
#include "pooling/pooled_effect.h"
#include "state/monster_spawn_schedule_manager.h"
#include "state/spawn_points.h"
#include "state/spawn_position_controller.h"

namespace VeldmarkStudio::Brannock {

MonsterDeathEvents& MonsterDeathEvents::Current() {
    static MonsterDeathEvents events;
    return events;
}

MonsterStageHooks& MonsterStageHooks::Current() {
    static MonsterStageHooks hooks;
    return hooks;
}

void MonsterFactory::Start() { scheduleManager = Engine::FindObjectOfType<MonsterSpawnScheduleManager>(); }

Engine::GameObject* MonsterFactory::Make(int index, SpawnPoints* points) {
    if (index < 0 || index >= static_cast<int>(monsterSettings.size()) || monsterSettings[static_cast<std::size_t>(index)] == nullptr) {
        Engine::Debug::LogError("MonsterFactory: no monster record at index " + std::to_string(index));
        return nullptr;
    }
    Engine::Transform* point = points != nullptr ? points->GetSpawnPositionByRandom() : nullptr;
    if (point == nullptr) return nullptr;
    return MakeMonster(monsterSettings[static_cast<std::size_t>(index)], point);
}

Engine::GameObject* MonsterFactory::Make(const MonsterSettings& settings, SpawnPoints* points) {
    Engine::Transform* point = points != nullptr ? points->GetSpawnPositionByRandom() : nullptr;
    if (point == nullptr) return nullptr;
    copies_.push_back(std::make_unique<MonsterSettings>(settings));
    return MakeMonster(copies_.back().get(), point);
}

namespace {

// The shadow rides on the body's first bone; it stays with the body through every reuse.
void AttachShadow(Engine::Transform* body, const MonsterSettings& record) {
    if (record.ShadowProejector().empty()) return;
    Engine::Transform* anchor = body;
    if (anchor->childCount() > 0 && anchor->GetChild(0)->childCount() > 0) anchor = anchor->GetChild(0)->GetChild(0);
    if (Engine::GameObject* shadow = Engine::Instantiate(record.ShadowProejector(), anchor)) {
        shadow->transform()->SetLocalPosition(Engine::Vector3(0.0f, 5.0f, 0.0f));
    }
}

// Room, made while the copy waits in its pool, for what each spawn attaches to it: the stage's
// death and damage listeners and what rides on the body while it is fought (the aim marker, the
// bars, the impacts of the hits it takes).
void MakeRoomForSpawns(Engine::GameObject& body) {
    constexpr std::size_t kListeners = 8;
    MonsterDeathEvents& death = MonsterDeathEvents::Current();
    if (Engine::Event<Engine::Vector3>* heaven = death.GoHeavenEvent ? death.GoHeavenEvent(body) : nullptr) heaven->Reserve(kListeners);
    if (Engine::Event<Engine::Vector3>* onDie = death.OnDieEvent ? death.OnDieEvent(body) : nullptr) onDie->Reserve(kListeners);
    if (IHaveHealth* health = body.GetComponent<IHaveHealth>()) health->GetDamagedEvent().Reserve(kListeners);
    // The blink finds its renderers now (it shows the body's own material, as it already does).
    if (IBlink* blink = body.GetComponentInChildren<IBlink>(true)) blink->ResetBlink();
    body.transform()->ReserveChildren(16);
    // The aim marker rides on the pivot the aim picks, not on the body itself.
    if (Engine::Transform* pivot = body.transform()->Find("AimPivot")) pivot->ReserveChildren(1);
}

}  // namespace

Engine::ObjectPool* MonsterFactory::PoolOf(const MonsterSettings& record) {
    if (record.IsNamed() || record._modelTemplate.empty()) return nullptr;
    const auto id = static_cast<std::int32_t>(record.MonsterId());
    for (const KindPool& k : pools_) {
        if (k.id == id) return k.pool;
    }
    Engine::World& world = Engine::World::Current();
    if (world.FindTemplate(record._modelTemplate) == nullptr) return nullptr;
    Engine::GameObject* holder = Engine::GameObject::Create("Pool " + record._modelTemplate, transform());
    auto* pool = holder->AddComponent<Engine::ObjectPool>();
    pool->SetTemplate(record._modelTemplate);
    pools_.push_back({id, pool});
    return pool;
}

void MonsterFactory::Prewarm(std::span<MonsterSettings* const> kinds, int copiesPerKind) {
    for (MonsterSettings* record : kinds) {
        if (record == nullptr) continue;
        // The kind's death effect is pooled before the first death, not at it.
        EnsureStagePool(record->DeadEffect(), DoDie::kPooledDeaths);
        Engine::ObjectPool* pool = PoolOf(*record);
        if (pool == nullptr) continue;
        warmedCopies_ += std::max(0, copiesPerKind - pool->preloadCount);
        pool->preloadCount = std::max(pool->preloadCount, copiesPerKind);
        pool->Preload();
        // With the player known, the copies that never spawned assemble now rather than at
        // their first spawn in the middle of a wave.
        Engine::GameObject* const player = Engine::GameObject::FindWithTag("Player");
        if (player == nullptr) continue;
        Engine::Transform* const held = pool->transform();
        for (int i = 0; i < held->childCount(); ++i) {
            Monster* monster = held->GetChild(i)->GetComponent<Monster>();
            if (monster == nullptr || monster->Spawns() > 0 || monster->FSM != nullptr) continue;
            monster->SetMonsterSettings(record);
            monster->Prepare(player);
            // Its name and shadow too, which its first spawn would otherwise make mid-wave.
            if (!monster->Furnished) {
                monster->gameObject()->SetName(MonsterSettings::IdName(record->MonsterId()));
                AttachShadow(monster->transform(), *record);
                monster->Furnished = true;
            }
            MakeRoomForSpawns(*monster->gameObject());
        }
    }
}

Engine::GameObject* MonsterFactory::TakeBody(MonsterSettings& record, Engine::Transform* point) {
    Engine::ObjectPool* pool = PoolOf(record);
    if (pool == nullptr) return record.MakeModel(MonsterSettings::IdName(record.MonsterId()), point);
    Engine::GameObject* body = pool->Get(point->position(), Engine::Quaternion::identity());
    if (body == nullptr) return nullptr;
    if (Monster* monster = body->GetComponent<Monster>()) {
        monster->SetPool(pool);
        // Named once, at its first spawn: a reuse keeps the name.
        if (monster->Spawns() <= 1 && !monster->Furnished) body->SetName(MonsterSettings::IdName(record.MonsterId()));
    }
    return body;
}

Engine::GameObject* MonsterFactory::MakeMonster(MonsterSettings* record, Engine::Transform* point) {
    assert(record != nullptr && point != nullptr);
    Engine::GameObject* body = TakeBody(*record, point);
    if (body == nullptr) {
        MonsterGoHeavenActions.clear();
        MonsterOnDieActions.clear();
        return nullptr;
    }
    Monster* const monster = body->GetComponent<Monster>();
    if (monster != nullptr) monster->SetMonsterSettings(record);
    const bool reused = monster != nullptr && monster->Spawns() > 1;

    Engine::Transform* t = body->transform();
    const Engine::Vector3 templateScale = t->localScale();
    // The point holds the body while it fights: room for every warmed copy the first time, so a
    // replacement spawned while the dead still lie under it does not grow the point's list.
    if (warmedCopies_ > point->childCount()) point->ReserveChildren(warmedCopies_ - point->childCount());
    t->SetParent(point, false);
    t->SetLocalPosition(Engine::Vector3{});
    t->SetLocalRotation(Engine::Quaternion::identity());
    t->SetLocalScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
    t->SetLocalScale(templateScale);

    if (MonsterList::Instance != nullptr) MonsterList::Instance->Add(t);

    MonsterDeathEvents& death = MonsterDeathEvents::Current();
    if (Engine::Event<Engine::Vector3>* heaven = death.GoHeavenEvent ? death.GoHeavenEvent(*body) : nullptr) {
        for (const PositionAction& action : MonsterGoHeavenActions) heaven->AddListener(action);
    }
    if (const auto& slow = MonsterStageHooks::Current().RandomDoSlow) MonsterOnDieActions.push_back(slow);
    if (scheduleManager != nullptr) {
        MonsterSpawnScheduleManager* const schedule = scheduleManager;
        // A pointer and an id (no reference-counted handle) keep the callback inside std::function,
        // so connecting it at every spawn allocates nothing.
        const Engine::ObjectId alive = schedule->GetInstanceID();
        MonsterOnDieActions.push_back([schedule, alive](Engine::Vector3 position) {
            if (Engine::Object::IsAlive(alive)) schedule->MonsterDeadEventReceiver(position);
        });
    }
    if (Engine::Event<Engine::Vector3>* onDie = death.OnDieEvent ? death.OnDieEvent(*body) : nullptr) {
        for (const PositionAction& action : MonsterOnDieActions) onDie->AddListener(action);
    }

    if (IHaveHealth* health = body->GetComponent<IHaveHealth>()) health->ResetHealth(record->Health());

    if (OutlineColor* outline = body->GetComponentInChildren<OutlineColor>(true)) {
        if (outline->ShareMaterial) {
            outline->ShareMaterial->SetColor("_OutlineColor", MonsterSettings::GetLevelColor(record->Level()).ToColor());
        }
    }

    if (!reused && (monster == nullptr || !monster->Furnished)) {
        AttachShadow(t, *record);
        if (monster != nullptr) monster->Furnished = true;
    }

    MonsterGoHeavenActions.clear();
    MonsterOnDieActions.clear();
    return body;
}

void MonsterRequester::Awake() {
    if (monsterFactory == nullptr) monsterFactory = Engine::FindObjectOfType<MonsterFactory>();
    if (spawnPositionController == nullptr) spawnPositionController = Engine::FindObjectOfType<SpawnPositionController>();
}

SpawnPoints* MonsterRequester::PointsOf(int stage) {
    if (spawnPositionController == nullptr) spawnPositionController = Engine::FindObjectOfType<SpawnPositionController>();
    if (spawnPositionController == nullptr) {
        Engine::Debug::LogError("MonsterRequester: the scene has no SpawnPositionController");
        return nullptr;
    }
    spawnPoints = spawnPositionController->GetSpawnPoints(stage);
    return spawnPoints;
}

Engine::GameObject* MonsterRequester::RequesterBySettings(int startStage, int index, const std::vector<MonsterSettings*>& list) {
    SpawnPoints* points = PointsOf(startStage);
    if (monsterFactory == nullptr || points == nullptr) return nullptr;
    monsterFactory->monsterSettings = list;
    return monsterFactory->Make(index, points);
}

Engine::GameObject* MonsterRequester::RequesterBySetting(int startStage, const MonsterSettings& settings) {
    SpawnPoints* points = PointsOf(startStage);
    if (monsterFactory == nullptr || points == nullptr) return nullptr;
    return monsterFactory->Make(settings, points);
}

Engine::GameObject* MonsterRequester::Requester(int stage, int index) {
    SpawnPoints* points = PointsOf(stage);
    if (monsterFactory == nullptr || points == nullptr) return nullptr;
    return monsterFactory->Make(index, points);
}

void MonsterRequester::MakeMonsterByStageLevel() {
    StopCoroutine(repeatRoutine_);
    repeatRoutine_ = StartCoroutine(RepeatRequest(), "RepeatRequest");
}

void MonsterRequester::Stop() { StopCoroutine(repeatRoutine_); }

Engine::Routine MonsterRequester::RepeatRequest() {
    for (;;) {
        co_await Engine::Wait::Seconds(3.0f);
        (void)Requester(Level, Engine::Random::Range(0, 3));
    }
}

}  // namespace VeldmarkStudio::Brannock
