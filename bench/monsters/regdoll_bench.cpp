// A hundred deaths in a row: 20 monsters stand on baked ground around a stand-in; every three
// frames one of them is killed with a rifle into its ragdoll and a fresh one is made in its
// place, until a hundred have died; then the field is left to clear. The physics step is timed
// on the live world before the first death, while the bodies fall (the ragdoll budget holds
// the simulated ones down; run again with a budget that never freezes to show its worth) and
// once the dead are gone, to show the deaths leave nothing behind.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "monsters/entity/monster.h"
#include "monsters/entity/monster_list.h"
#include "monsters/entity/monster_templates.h"
#include "monsters/entity/player_stand_in.h"
#include "monsters/health/combat_installer.h"
#include "monsters/health/health_bar.h"
#include "monsters/health/regdoll_builder.h"
#include "monsters/monster_settings.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/random/random.h"
#include "player/projectile_settings.h"
#include "platform/runtime/engine.h"
#include "pooling/pool_manager.h"

namespace {

namespace B = VeldmarkStudio::Brannock;
using Clock = std::chrono::steady_clock;

constexpr int kLive = 20;
constexpr int kDeaths = 100;

struct Field {
    Engine::World world;
    std::vector<std::unique_ptr<B::MonsterSettings>> records;
    B::MonsterList* list = nullptr;

    Field() {
        Engine::Random::InitState(7);
        Engine::GameObject* ground = world.CreateGameObject("Ground");
        ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<Engine::BoxCollider>()->SetSize({120.0f, 1.0f, 120.0f});
        ground->AddComponent<Engine::NavMeshSource>()->Walkable = true;
        (void)Engine::NavigationWorld::For(world).Rebuild();
        world.CreateGameObject("Pool Manager")->AddComponent<B::PoolManager>();
        list = world.CreateGameObject("Monster List")->AddComponent<B::MonsterList>();
        B::InstallCombatMakers();
        B::RegisterCombatEffects(world);
        for (auto id : {B::MonsterSettings::MonsterID::WeakZombie, B::MonsterSettings::MonsterID::FarmerZombie}) {
            auto r = std::make_unique<B::MonsterSettings>();
            r->_monsterID = id;
            r->_name = B::MonsterSettings::IdName(id);
            r->_modelTemplate = "Bench_" + r->_name;
            r->_moveSpeed = 0.0f;  // they stand: the cost measured is the dead ones'
            r->stoppingDistance = 1.0f;
            r->growthTables.push_back({0, 50, 1});
            records.push_back(std::move(r));
        }
        std::vector<B::MonsterSettings*> raw;
        for (auto& r : records) raw.push_back(r.get());
        B::RegisterMonsterTemplates(world, raw);
        B::PlayerStandIn::Create({0.0f, 0.0f, 40.0f}, 100000);
    }

    Engine::GameObject* Spawn(int slot) {
        B::MonsterSettings* record = records[static_cast<std::size_t>(slot % 2)].get();
        Engine::GameObject* m = Engine::Instantiate(record->_modelTemplate);
        const float x = static_cast<float>(slot % 5) * 4.0f - 8.0f;
        const float z = static_cast<float>(slot / 5 % 4) * 4.0f - 6.0f;
        m->transform()->SetPosition({x, 0.0f, z});
        m->GetComponent<B::Monster>()->SetMonsterSettings(record);
        m->GetComponent<B::HealthBar>()->ResetHealth(record->Health());
        list->Add(m->transform());
        return m;
    }

    void Frames(int n) { world.StepFrames(n, 1.0 / 60.0); }

    // One extra physics step on the live world, timed.
    double TimedStep() {
        Engine::PhysicsWorld& physics = Engine::PhysicsWorld::For(world);
        const auto t0 = Clock::now();
        physics.FixedStep(0.02f);
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    }
};

double Mean(const std::vector<double>& v) {
    double s = 0.0;
    for (double x : v) s += x;
    return v.empty() ? 0.0 : s / static_cast<double>(v.size());
}

void BM_HundredDeaths(benchmark::State& state) {
    for (auto _ : state) {
        Field field;
        std::vector<Engine::GameObject*> live;
        for (int i = 0; i < kLive; ++i) live.push_back(field.Spawn(i));
        field.Frames(90);  // assembled and settled

        std::vector<double> before;
        std::vector<double> during;
        std::vector<double> after;
        for (int i = 0; i < 60; ++i) {
            field.Frames(1);
            before.push_back(field.TimedStep());
        }
        B::RegdollBudget& budget = B::RegdollBudget::Current();
        budget.SetLimit(static_cast<int>(state.range(0)));
        int peakSimulated = 0;
        int peakBodies = 0;
        for (int death = 0; death < kDeaths; ++death) {
            const int slot = death % kLive;
            Engine::GameObject* victim = live[static_cast<std::size_t>(slot)];
            victim->GetComponent<B::HealthBar>()->GetDamagedEvent().Invoke(
                1000, victim->transform()->position() + Engine::Vector3{0.0f, 1.1f, -0.3f}, "default",
                B::ProjectileSettings::GunType::AssaultRifle);
            live[static_cast<std::size_t>(slot)] = field.Spawn(slot);
            for (int f = 0; f < 3; ++f) {
                field.Frames(1);
                during.push_back(field.TimedStep());
            }
            peakSimulated = std::max(peakSimulated, budget.Simulated());
            peakBodies = std::max(peakBodies, Engine::PhysicsWorld::For(field.world).stats().bodies);
        }
        field.Frames(60 * 9);  // the last dead float away and go
        for (int i = 0; i < 60; ++i) {
            field.Frames(1);
            after.push_back(field.TimedStep());
        }
        std::sort(during.begin(), during.end());
        state.counters["step_us_before"] = Mean(before);
        state.counters["step_us_during"] = Mean(during);
        state.counters["step_us_during_p99"] = during[during.size() * 99 / 100];
        state.counters["step_us_after"] = Mean(after);
        state.counters["peak_simulated_ragdolls"] = peakSimulated;
        state.counters["peak_bodies"] = peakBodies;
        state.counters["frozen_ragdolls"] = budget.Frozen();
        state.counters["bodies_after"] = Engine::PhysicsWorld::For(field.world).stats().bodies;
    }
}

// Monsters in reach of the stand-in striking and throwing at it for ten seconds once warm:
// heap allocations per frame and the share of frames with any, with the stage's pool in place.
void BM_AttacksOnceWarm(benchmark::State& state) {
    for (auto _ : state) {
        Field field;
        B::ProjectileSettings rock;
        rock.gunType = B::ProjectileSettings::GunType::MonsterGun_0;
        rock.bombTemplate = "Bench_Rock";
        auto thrower = std::make_unique<B::MonsterSettings>();
        thrower->_monsterID = B::MonsterSettings::MonsterID::ThrowZombie;
        thrower->_name = "Thrower";
        thrower->_modelTemplate = "Bench_Thrower";
        thrower->_moveSpeed = 3.0f;
        thrower->stoppingDistance = 9.0f;
        thrower->_attackDelay = 1.0f;
        thrower->projectileSettings = &rock;
        thrower->growthTables.push_back({0, 50, 1});
        B::MonsterSettings* const raw[] = {thrower.get()};
        B::RegisterMonsterTemplates(field.world, raw);
        for (auto& r : field.records) {
            r->_moveSpeed = 3.0f;
            r->_attackDelay = 1.0f;
        }
        // The stand-in among them.
        Engine::GameObject::FindWithTag("Player")->transform()->SetPosition({0.0f, 0.0f, 0.0f});
        for (int i = 0; i < 12; ++i) {
            B::MonsterSettings* record = i % 3 == 0 ? thrower.get() : field.records[static_cast<std::size_t>(i % 2)].get();
            Engine::GameObject* m = Engine::Instantiate(record->_modelTemplate);
            const float angle = static_cast<float>(i) * 0.5236f;
            const float radius = record == thrower.get() ? 8.0f : 1.5f;
            m->transform()->SetPosition({radius * std::cos(angle), 0.0f, radius * std::sin(angle)});
            m->GetComponent<B::Monster>()->SetMonsterSettings(record);
            m->GetComponent<B::HealthBar>()->ResetHealth(record->Health());
            field.list->Add(m->transform());
        }
        field.Frames(60 * 5);  // assembled, in reach, pools and effects made
        auto* standIn = Engine::GameObject::FindWithTag("Player")->GetComponent<B::HealthBar>();
        const int healthBefore = standIn->Health();
        std::uint64_t allocs = 0;
        int framesWithAny = 0;
        constexpr int kFrames = 600;
        for (int i = 0; i < kFrames; ++i) {
            const std::uint64_t a0 = Brannock::Bench::AllocationCount();
            field.Frames(1);
            const std::uint64_t a = Brannock::Bench::AllocationCount() - a0;
            allocs += a;
            framesWithAny += a > 0 ? 1 : 0;
        }
        state.counters["allocs_per_frame"] = static_cast<double>(allocs) / kFrames;
        state.counters["frames_with_allocs"] = framesWithAny;
        state.counters["damage_taken"] = healthBefore - standIn->Health();
    }
}

}  // namespace

// The argument is the ragdoll budget: the game's, and one that never freezes anything.
BENCHMARK(BM_HundredDeaths)->Arg(B::RegdollBudget::kDefaultLimit)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttacksOnceWarm)->Iterations(1)->Unit(benchmark::kMillisecond);
