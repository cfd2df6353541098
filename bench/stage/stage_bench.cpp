// The first map's stage as the game assembles it (the fight scene: the real player with the
// lobby's first gun on stage position 1, the stage's pools, the HUD), with a horde kept at a
// given size: every monster the player kills is replaced in the same frame, from a spawn point,
// as a wave's next batch is. The player aims and fires on its own, so the frames carry muzzle
// flashes, impacts, blood, ragdolls and whatever the hits show. The player is given health
// enough to outlast the run, so the horde keeps its interest.
//
// BM_Stage: simulation time per frame (mean, p99, max) and heap allocations per frame once warm,
// split into steady frames and frames that replaced a kill, beside the bare Detour crowd and
// Bullet cost of the same scene stepped in the same run, frame by frame in turn.
// BM_StageFrameRate: headless stage frames per wall second (items_per_second), the figure a
// bot's speed follows; the scene is built once, outside the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "bare_scene.h"
#include "content/content_loader.h"
#include "fight_scene.h"
#include "game_scenes.h"
#include "monsters/entity/monster_factory.h"
#include "monsters/entity/monster_list.h"
#include "monsters/health/health_bar.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/random/random.h"
#include "platform/runtime/engine.h"
#include "player/controller/player_controller.h"

namespace {

using namespace Engine;
namespace B = VeldmarkStudio::Brannock;
namespace Content = VeldmarkStudio::Brannock::Content;
using Brannock::Bench::BareScene;
using Brannock::Bench::BenchClock;
using Brannock::Bench::BenchMicros;
using Brannock::Bench::Series;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmFrames = 60 * 8;
constexpr int kMeasuredFrames = 60 * 20;
// Spawns a frame may make to refill the horde, as a wave's batch spreads them.
constexpr int kRefillPerFrame = 4;
// Copies per kind over its share: dead bodies hold theirs for up to seven seconds.
constexpr int kPoolSpares = 16;
constexpr int kEnoughHealth = 1 << 29;
// Room for the bare world's ragdolls: far more than the stage ever has lying about at once.
constexpr int kMostDynamicBodies = 440;

struct Stage {
    Content::LoadResult loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR);
    World world;
    Brannock::App::FightDirector* director = nullptr;
    RandomGenerator kinds{99u};
    int live = 0;
    int spawned = 0;

    explicit Stage(int liveMonsters) : live(liveMonsters) {
        world.MakeCurrent();
        Random::InitState(5);
        NavigationSettings nav = NavigationWorld::For(world).settings();
        nav.maxAgents = 512;
        NavigationWorld::For(world).SetSettings(nav);
        if (!Brannock::App::RegisterGameScenes(world, loaded.pack).empty()) return;
        world.LoadSceneNow(world.SceneIndex(Brannock::App::kFightSceneName));
        director = FindObjectOfType<Brannock::App::FightDirector>();
        if (director == nullptr) return;
        // The stage introduction plays first; the player is free once it hands over.
        for (int i = 0; i < 60 * 20 && !director->Playing(); ++i) world.Step(kFrame);
        if (director->health != nullptr) {
            director->health->SetMaxHealth(kEnoughHealth);
            director->health->SetHealth(kEnoughHealth);
        }
        // As the spawn schedule does before its first wave: each kind's pool holds its share.
        const int count = static_cast<int>(director->ordinary.size());
        if (auto* factory = FindObjectOfType<B::MonsterFactory>(); factory != nullptr && count > 0) {
            factory->Prewarm(director->ordinary, (live + count - 1) / count + kPoolSpares);
        }
        for (int i = 0; i < live; ++i) SpawnOne();
    }
    [[nodiscard]] bool Ready() const { return director != nullptr && director->Playing() && !director->ordinary.empty(); }

    void SpawnOne() {
        director->SpawnOrdinary(kinds.Range(0, static_cast<int>(director->ordinary.size())));
        ++spawned;
    }
    // One frame; true when it refilled the horde.
    bool Frame() {
        int made = 0;
        while (director->list->Count() < live && made < kRefillPerFrame) {
            SpawnOne();
            ++made;
        }
        world.Step(kFrame);
        return made > 0;
    }
    [[nodiscard]] int DynamicBodies() const {
        int n = 0;
        for (const Rigidbody* b : world.FindObjectsOfType<Rigidbody>()) n += b->isKinematic() || !b->isActiveAndEnabled() ? 0 : 1;
        return n;
    }
};

// Argument: monsters kept alive.
void BM_Stage(benchmark::State& state) {
    for (auto _ : state) {
        Stage stage(static_cast<int>(state.range(0)));
        if (!stage.Ready()) {
            state.SkipWithError("the fight scene did not come up");
            return;
        }
        for (int i = 0; i < kWarmFrames; ++i) (void)stage.Frame();
        const int killsBefore = stage.director->killsHeard;
        const int dynamic = stage.DynamicBodies();
        BareScene bare(stage.world, stage.director->player->transform()->position(), dynamic, kMostDynamicBodies);
        Series frame(kMeasuredFrames), steadyFrame(kMeasuredFrames), refillFrame(kMeasuredFrames), bareFrame(kMeasuredFrames),
            barePhysics(kMeasuredFrames), bareCrowd(kMeasuredFrames), steadyAllocs(kMeasuredFrames), refillAllocs(kMeasuredFrames),
            dynamicBodies(kMeasuredFrames);
        int liveLow = stage.live;
        double accumulator = 0.0;
        int bodiesNow = dynamic;
        // BRANNOCK_TRACE_ALLOCS=1 prints the stack of every allocation in a measured frame.
        const bool trace = std::getenv("BRANNOCK_TRACE_ALLOCS") != nullptr;
        for (int i = 0; i < kMeasuredFrames; ++i) {
            Brannock::Testing::TraceAllocations(trace);
            const std::uint64_t a0 = Brannock::Bench::AllocationCount();
            const auto t0 = BenchClock::now();
            const bool refilled = stage.Frame();
            const auto t1 = BenchClock::now();
            Brannock::Testing::TraceAllocations(false);
            const auto allocs = static_cast<double>(Brannock::Bench::AllocationCount() - a0);
            const double total = BenchMicros(t0, t1);
            frame.Add(total);
            (refilled ? refillFrame : steadyFrame).Add(total);
            (refilled ? refillAllocs : steadyAllocs).Add(allocs);
            liveLow = std::min(liveLow, stage.director->list->Count());

            // The bare libraries step as often as the engine did this frame, with as many
            // ragdoll bodies as the stage has now.
            // Counted every quarter second (the count walks every object, which would crowd the
            // caches of the frames measured); bodies come and go about twice a second.
            if (i % 15 == 0) bodiesNow = stage.DynamicBodies();
            dynamicBodies.Add(static_cast<double>(bodiesNow));
            double bp = bare.MatchDynamicBodies(bodiesNow), bc = 0.0;
            accumulator += kFrame;
            while (accumulator >= Brannock::Bench::kBareStep - 1e-9) {
                accumulator -= Brannock::Bench::kBareStep;
                bare.Step(stage.director->player->transform()->position(), bp, bc);
            }
            barePhysics.Add(bp);
            bareCrowd.Add(bc);
            bareFrame.Add(bp + bc);
        }
        state.counters["frame_mean_us"] = frame.Mean();
        state.counters["frame_p99_us"] = frame.P99();
        state.counters["frame_max_us"] = frame.Max();
        state.counters["steady_frame_p99_us"] = steadyFrame.P99();
        state.counters["refill_frame_mean_us"] = refillFrame.Mean();
        state.counters["bare_frame_us"] = bareFrame.Mean();
        state.counters["bare_physics_us"] = barePhysics.Mean();
        state.counters["bare_crowd_us"] = bareCrowd.Mean();
        state.counters["stage_over_bare"] = bareFrame.Mean() > 0.0 ? frame.Mean() / bareFrame.Mean() : 0.0;
        state.counters["allocs_steady_frame"] = steadyAllocs.Mean();
        state.counters["allocs_steady_max"] = steadyAllocs.Max();
        state.counters["allocs_refill_frame"] = refillAllocs.Mean();
        state.counters["allocs_refill_max"] = refillAllocs.Max();
        state.counters["refill_frames"] = static_cast<double>(refillFrame.v.size());
        state.counters["kills"] = stage.director->killsHeard - killsBefore;
        state.counters["live_min"] = liveLow;
        state.counters["ragdoll_bodies"] = dynamic;
        state.counters["ragdoll_bodies_mean"] = dynamicBodies.Mean();
    }
}

// Argument: monsters kept alive. Each iteration is one headless frame.
void BM_StageFrameRate(benchmark::State& state) {
    const auto t0 = BenchClock::now();
    Stage stage(static_cast<int>(state.range(0)));
    if (!stage.Ready()) {
        state.SkipWithError("the fight scene did not come up");
        return;
    }
    state.counters["startup_ms"] = BenchMicros(t0, BenchClock::now()) / 1000.0;
    for (int i = 0; i < kWarmFrames; ++i) (void)stage.Frame();
    for (auto _ : state) (void)stage.Frame();
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_Stage)->ArgName("live")->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageFrameRate)->ArgName("live")->Arg(0)->Arg(50)->Arg(200)->Iterations(1200)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
