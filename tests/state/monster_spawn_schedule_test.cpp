// The spawn schedule turning a map's schedule record into waves: levels and counts per round,
// batches every interval under the live limit, the named wave, and the round's end.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "monsters/entity/monster.h"
#include "monsters/entity/monster_factory.h"
#include "monsters/entity/monster_templates.h"
#include "monsters/monster_test_world.h"
#include "platform/random/random.h"
#include "state/global_data_controller.h"
#include "state/map_setting.h"
#include "state/monster_spawn_schedule_manager.h"
#include "state/spawn_points.h"
#include "state/spawn_position_controller.h"

namespace Brannock::Testing {
namespace {

namespace B = VeldmarkStudio::Brannock;
using Engine::Vector3;

class RecordingWaveCount final : public Engine::Component, public B::IWaveCountPresent {
public:
    struct Shown {
        int dead, total, wave;
    };
    std::vector<Shown> shown;
    int dead = -1;
    void ShowWave(int d, int total, int wave) override { shown.push_back({d, total, wave}); }
    void SetDead(int d) override { dead = d; }
};

class ScheduleTest : public MonsterWorldTest {
protected:
    B::Map::Stage::Setting schedule;
    B::MonsterSpawnScheduleManager* manager = nullptr;
    RecordingWaveCount* counter = nullptr;
    MonsterSettings* walker = nullptr;
    MonsterSettings* runner = nullptr;
    MonsterSettings* named = nullptr;
    MonsterSettings* shortTable = nullptr;

    void SetUp() override {
        Ground(40.0f);
        List();
        B::GlobalDataController::MapSetting = nullptr;
        B::GlobalDataController::SelectRound = 0;
        Engine::Random::InitState(7);
        walker = Kind(ID::WeakZombie, "Zombie_Weak", 5);
        runner = Kind(ID::RunnerZombie, "Zombie_Runner", 5);
        shortTable = Kind(ID::FarmerZombie, "Zombie_Farmer", 2);
        named = Kind(ID::Jeff, "Named_Jeff", 5);
        schedule.Monsters = {walker, runner, shortTable};
        schedule.NamedMonsters = {named};
        schedule.MaxSpawnByRound = {10, 12, 14, 16, 18};
        schedule.SpawnRoundIndexByNamedMonster = {5};
        schedule.MaxSpawnLimit = 100;
        schedule.MaxSameTimeSpawn = 3;
        schedule.SpawnInterval = 2.5f;

        // One stage position with three points.
        Engine::GameObject* positions = Make("SpawnPositionController");
        Engine::GameObject* stage = Make("Stage 0", positions->transform());
        for (int i = 0; i < 3; ++i) {
            Make("SpawnPoint", stage->transform())->transform()->SetPosition({-6.0f + 6.0f * static_cast<float>(i), 0.0f, 8.0f});
        }
        stage->AddComponent<B::SpawnPoints>();
        positions->AddComponent<B::SpawnPositionController>();
        Make("Factory")->AddComponent<B::MonsterFactory>();
        Make("Requester")->AddComponent<B::MonsterRequester>();
        counter = Make("Wave Counter")->AddComponent<RecordingWaveCount>();
        Engine::GameObject* m = Make("Schedule");
        m->SetActive(false);  // the schedule is given before it wakes
        manager = m->AddComponent<B::MonsterSpawnScheduleManager>();
        manager->MonsterSchedule = &schedule;
        m->SetActive(true);
        Frames(1);  // the factory and the schedule start
    }

    MonsterSettings* Kind(ID id, const char* templ, int levels) {
        MonsterSettings* r = Record(id, 3.0f, 2.0f, -1.0f, levels);
        r->_modelTemplate = templ;
        MonsterSettings* const records[] = {r};
        B::RegisterMonsterTemplates(world, records);
        return r;
    }
    int Alive() { return List()->Count(); }
    // Kills the monster listed first, as the death handling does.
    void KillOne() {
        ASSERT_FALSE(List()->Items.empty());
        List()->Items.front()->GetComponent<B::Monster>()->Die();
    }
};

TEST_F(ScheduleTest, BatchesComeAtOnceThenEveryIntervalAndTheLastMayOvershoot) {
    manager->StageIndex = 0;
    manager->SpawnStart();  // round 0: limit 10, three at a time
    EXPECT_EQ(manager->CurrentLimit(), 10);
    EXPECT_EQ(Alive(), 3);
    Seconds(2.4);
    EXPECT_EQ(Alive(), 3);
    Seconds(0.2);
    EXPECT_EQ(Alive(), 6);
    Seconds(5.0);
    EXPECT_EQ(Alive(), 12);  // four batches: 3 + 3 + 3 + 3
    EXPECT_EQ(manager->TotalSpawnedMonster, 12);
    EXPECT_TRUE(manager->IsSpawning());
    Seconds(2.5);  // the fifth call finds the count reached
    EXPECT_FALSE(manager->IsSpawning());
    EXPECT_TRUE(List()->IsChecking());
    EXPECT_EQ(Alive(), 12);
    ASSERT_EQ(counter->shown.size(), 1u);
    EXPECT_EQ(counter->shown[0].total, 10);
    EXPECT_EQ(counter->shown[0].wave, 1);
}

TEST_F(ScheduleTest, NoBatchWhileTheLiveLimitIsReached) {
    schedule.MaxSpawnLimit = 3;
    manager->SpawnStart();
    EXPECT_EQ(Alive(), 3);
    Seconds(5.1);  // two batch times pass with the field full
    EXPECT_EQ(Alive(), 3);
    EXPECT_EQ(manager->TotalSpawnedMonster, 3);
    KillOne();
    EXPECT_EQ(Alive(), 2);
    Seconds(2.5);
    EXPECT_EQ(Alive(), 5);  // a full batch again, the limit is checked before it only
    EXPECT_EQ(manager->TotalSpawnedMonster, 6);
}

TEST_F(ScheduleTest, TheRoundEndsOnlyWhenAllAreSpawnedAndTheLastOneDies) {
    schedule.MaxSpawnByRound = {2};
    schedule.MaxSameTimeSpawn = 1;
    int ends = 0;
    List()->ListEmptyEvent.AddListener([&] { ++ends; });
    manager->SpawnStart();
    EXPECT_EQ(Alive(), 1);
    KillOne();  // the field is empty, but the round's second monster is still to come
    Seconds(2.0);
    EXPECT_EQ(ends, 0);
    Seconds(0.6);
    EXPECT_EQ(Alive(), 1);
    Seconds(2.5);  // count reached: the emptiness check starts
    EXPECT_TRUE(List()->IsChecking());
    Seconds(3.0);
    EXPECT_EQ(ends, 0);
    KillOne();
    Seconds(0.51);
    EXPECT_EQ(ends, 1);
    Seconds(3.0);
    EXPECT_EQ(ends, 1);
}

// A schedule whose round spawns nobody finds its count reached at the very first batch: the
// round must end once, not once more a batch later.
TEST_F(ScheduleTest, ARoundWithNothingToSpawnEndsOnce) {
    schedule.MaxSpawnByRound = {0};
    int ends = 0;
    List()->ListEmptyEvent.AddListener([&] { ++ends; });
    manager->SpawnStart();
    EXPECT_EQ(Alive(), 0);
    EXPECT_FALSE(manager->IsSpawning());
    Seconds(0.51);
    EXPECT_EQ(ends, 1);
    Seconds(6.0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Alive(), 0);
}

TEST_F(ScheduleTest, LevelsAndCountsFollowTheRoundIndex) {
    manager->monsterRequester = nullptr;  // figures only
    struct Case {
        int round, level, limit;
    };
    const Case cases[] = {
        {0, 0, 10}, {4, 0, 18}, {7, 1, 14}, {24, 4, 18}, {25, 4, 20}, {26, 4, 22}, {30, 4, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.round);
        manager->currentRound = c.round;
        manager->DoSpawnCall(c.round);
        EXPECT_EQ(walker->Level(), c.level);
        EXPECT_EQ(named->Level(), c.level);
        EXPECT_EQ(shortTable->Level(), std::min(c.level, 1));  // capped at its table's last entry
        EXPECT_EQ(manager->CurrentLimit(), c.limit);
        EXPECT_EQ(walker->Health(), 100 * (c.level + 1));
    }
}

TEST_F(ScheduleTest, EveryFifthWaveBringsTheChosenNamedMonster) {
    manager->monsterRequester = nullptr;
    const int expected[] = {4, 3, 2, 1, 0, 4, 3, 2, 1, 0};
    for (int wave = 1; wave <= 10; ++wave) {
        manager->waveCount = wave;
        manager->DoSpawnCall(wave - 1);
        EXPECT_EQ(manager->RemainRoundBySpwanNamedMonster, expected[wave - 1]) << wave;
    }
}

TEST_F(ScheduleTest, AStageStartedAtWaveFiveSpawnsTheNamedMonsterInItsFirstBatch) {
    B::GlobalDataController::SelectRound = 4;
    manager->SpawnStart();
    EXPECT_EQ(manager->waveCount, 5);
    EXPECT_EQ(manager->RemainRoundBySpwanNamedMonster, 0);
    EXPECT_EQ(B::GlobalDataController::CurrentRound, 4);
    ASSERT_EQ(counter->shown.size(), 1u);
    EXPECT_EQ(counter->shown[0].total, 18 + 1);
    EXPECT_TRUE(manager->hasSpwanNamedMonster);
    EXPECT_EQ(Alive(), 3 + 1);
    int named_alive = 0;
    for (Engine::Transform* t : List()->Items) {
        const B::Monster* m = t->GetComponent<B::Monster>();
        if (m->IsNamedMonster()) {
            ++named_alive;
            EXPECT_NE(m->monsterSettings, named);  // a copy of the record
            EXPECT_EQ(m->monsterSettings->MonsterId(), ID::Jeff);
        }
    }
    EXPECT_EQ(named_alive, 1);
    Seconds(2.6);
    EXPECT_EQ(Alive(), 6 + 1);  // only once per wave

    // It appeared, so the next named wave chooses anew.
    manager->IsEndRound();
    EXPECT_EQ(manager->beSpawnedNamedMonster, nullptr);
    EXPECT_FALSE(manager->hasSpwanNamedMonster);
}

TEST_F(ScheduleTest, AChosenNamedMonsterThatDidNotAppearStaysChosenAcrossRoundEnds) {
    manager->SpawnStart();  // wave 1
    MonsterSettings* chosen = manager->beSpawnedNamedMonster;
    ASSERT_EQ(chosen, named);
    manager->IsEndRound();
    EXPECT_EQ(manager->beSpawnedNamedMonster, chosen);
    manager->SpawnByNextRound();
    EXPECT_EQ(manager->waveCount, 2);
    EXPECT_EQ(manager->currentRound, 1);
    EXPECT_EQ(B::GlobalDataController::CurrentRound, 1);
    EXPECT_EQ(manager->beSpawnedNamedMonster, chosen);
    EXPECT_EQ(manager->CurrentLimit(), 12);
    EXPECT_EQ(counter->shown.back().wave, 2);

    manager->MonsterDeadEventReceiver(Vector3{});
    manager->MonsterDeadEventReceiver(Vector3{});
    EXPECT_EQ(manager->DeadMonster, 2);
    EXPECT_EQ(counter->dead, 2);
}

}  // namespace
}  // namespace Brannock::Testing
