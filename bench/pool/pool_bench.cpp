// Cost of handing pooled copies out and taking them back once the pools are warm, for the stage's
// name-addressed pools and for the bounded pool component; allocations are counted per operation.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/effects/particle_system.h"
#include "platform/pool/object_pool.h"
#include "platform/runtime/engine.h"
#include "pooling/pool_manager.h"
#include "pooling/pooled_effect.h"

using namespace Engine;
using namespace VeldmarkStudio::Brannock;

namespace {

void RegisterFlare(World& world, const std::string& name, bool particles = true) {
    world.RegisterTemplate({name, [name, particles](Transform* parent) {
                                GameObject* o = GameObject::Create(name, parent);
                                if (particles) {
                                    auto* ps = o->AddComponent<ParticleSystem>();
                                    ps->main.playOnAwake = false;
                                    ps->main.duration = 0.1f;
                                    ps->main.maxParticles = 16;
                                }
                                o->AddComponent<MuzzleFlare>();
                                return o;
                            }});
}

// One spawn at a place and one despawn by name, with `range(0)` pools in the manager (the
// despawn walks them all, as pooled objects name only themselves); `range(1)` 0 leaves out the
// particle system, so the pool's own share shows apart from the effect's restart.
void BM_PoolManagerSpawnDespawn(benchmark::State& state) {
    World world;
    auto* manager = world.CreateGameObject("PoolManager")->AddComponent<PoolManager>();
    const int pools = static_cast<int>(state.range(0));
    for (int i = 0; i < pools; ++i) {
        const std::string name = "Flare" + std::to_string(i);
        RegisterFlare(world, name, state.range(1) != 0);
        manager->MakePool(name, nullptr, 8);
    }
    const std::string target = "Flare" + std::to_string(pools - 1);
    std::vector<std::string> copyNames;
    for (int i = 0; i < 8; ++i) copyNames.push_back("[PoolObject] " + target + " [" + std::to_string(i) + "]");
    for (int i = 0; i < 64; ++i) {  // warm: every copy has been out and back
        manager->Spawn(target, Vector3(1, 0, 0), Quaternion::identity());
        manager->Despawn(copyNames[static_cast<std::size_t>(i % 8)]);
    }
    world.StepFrames(2);
    std::uint64_t n = 0;
    const Brannock::Bench::AllocationScope allocations;
    for (auto _ : state) {
        IPoolObject* p = manager->Spawn(target, Vector3(1, 0, 0), Quaternion::identity());
        benchmark::DoNotOptimize(p);
        manager->Despawn(copyNames[n % 8]);
        ++n;
    }
    state.counters["allocs_per_pair"] = static_cast<double>(allocations.Count()) / static_cast<double>(n);
}
BENCHMARK(BM_PoolManagerSpawnDespawn)->ArgNames({"pools", "particles"})->ArgsProduct({{1, 16}, {0, 1}});

// Steady play: every frame one copy from each of four pools (flare, shell, impact, blood), each
// going back by itself after its 1.5 s life, with the frame loop and the particles running. The
// pools have grown to their working size before the timing starts.
void BM_PooledEffectsSteadyFrame(benchmark::State& state) {
    World world;
    auto* manager = world.CreateGameObject("PoolManager")->AddComponent<PoolManager>();
    const std::vector<std::string> names{"Flare", "Shell", "Impact", "Blood"};
    for (const std::string& name : names) {
        RegisterFlare(world, name);
        manager->MakePool(name, nullptr, 8);
    }
    const auto frame = [&] {
        for (const std::string& name : names) manager->Spawn(name, Vector3(1, 0, 0), Quaternion::identity());
        world.Step(1.0 / 60.0);
    };
    for (int i = 0; i < 240; ++i) frame();  // two lives: the rings stop growing
    const auto copies = [&] {
        int n = 0;
        for (const auto& pool : manager->AllPoolController) n += pool->Count();
        return n;
    };
    const int warm = copies();
    Brannock::Bench::TimeFrames(state, frame);
    state.counters["copies"] = warm;
    state.counters["grown_while_timed"] = copies() - warm;
}
BENCHMARK(BM_PooledEffectsSteadyFrame)->Unit(benchmark::kMicrosecond);

void RegisterPlain(World& world) {
    world.RegisterTemplate({"Shell", [](Transform* parent) { return GameObject::Create("Shell", parent); }});
}

// The pool component: get at a place and release.
void BM_ObjectPoolGetRelease(benchmark::State& state) {
    World world;
    RegisterPlain(world);
    auto* pool = world.CreateGameObject("[ObjectPool] Shell")->AddComponent<ObjectPool>();
    pool->SetTemplate("Shell");
    pool->preloadCount = 8;
    pool->capacity = 8;
    pool->Preload();
    for (int i = 0; i < 16; ++i) pool->Release(pool->Get(Vector3(0, 1, 0), Quaternion::identity()));
    std::uint64_t n = 0;
    const Brannock::Bench::AllocationScope allocations;
    for (auto _ : state) {
        GameObject* copy = pool->Get(Vector3(0, 1, 0), Quaternion::identity());
        pool->Release(copy);
        ++n;
    }
    state.counters["allocs_per_pair"] = static_cast<double>(allocations.Count()) / static_cast<double>(n);
}
BENCHMARK(BM_ObjectPoolGetRelease);

// The pool component at its bound, recycling the oldest copy on every get.
void BM_ObjectPoolRecycleOldest(benchmark::State& state) {
    World world;
    RegisterPlain(world);
    auto* pool = world.CreateGameObject("[ObjectPool] Shell")->AddComponent<ObjectPool>();
    pool->SetTemplate("Shell");
    pool->preloadCount = 8;
    pool->capacity = 8;
    pool->recycleOldest = true;
    pool->warnings = false;
    pool->Preload();
    for (int i = 0; i < 16; ++i) (void)pool->Get();
    std::uint64_t n = 0;
    const Brannock::Bench::AllocationScope allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pool->Get(Vector3(0, 1, 0), Quaternion::identity()));
        ++n;
    }
    state.counters["allocs_per_get"] = static_cast<double>(allocations.Count()) / static_cast<double>(n);
}
BENCHMARK(BM_ObjectPoolRecycleOldest);

}  // namespace

BENCHMARK_MAIN();
