// Cost of running tweens: 500 looping tweens a frame, one steady endless tween, and making
// tweens from a warm pool. Allocations are counted once everything is warm.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "platform/runtime/engine.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_system.h"

using namespace Engine;

namespace {

void BM_Tween500Running(benchmark::State& state) {
    World world;
    std::vector<Transform*> nodes;
    for (int i = 0; i < 500; ++i) nodes.push_back(world.CreateGameObject("node")->transform());
    int updates = 0;
    for (int i = 0; i < 500; ++i) {
        // A mix of the kinds the game runs: pulses, fades of values, moves with callbacks.
        switch (i % 3) {
            case 0:
                Tween::Scale(nodes[i], 1.5f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                Tween::LocalMoveY(nodes[i], 2.0f, 0.3f).SetLoops(-1, LoopType::Restart).OnUpdate([&updates] { ++updates; });
                break;
            default:
                Tween::LocalRotate(nodes[i], Vector3{0, 30, 0}, 1.0f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
                break;
        }
    }
    world.StepFrames(10);
    TweenSystem& system = TweenSystem::Current();
    std::uint64_t frames = 0;
    const Brannock::Bench::AllocationScope allocations;
    for (auto _ : state) {
        system.Update(1.0f / 60.0f, 1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(frames));
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(frames) * 500.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["active"] = system.activeCount();
    benchmark::DoNotOptimize(updates);
}
BENCHMARK(BM_Tween500Running)->Unit(benchmark::kMicrosecond);

void BM_SteadyEndlessTweenFrame(benchmark::State& state) {
    World world;
    Transform* t = world.CreateGameObject("marker")->transform();
    Tween::Scale(t, 1.5f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    world.StepFrames(10);
    std::uint64_t frames = 0;
    const Brannock::Bench::AllocationScope allocations;
    for (auto _ : state) {
        world.Step(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(frames));
}
BENCHMARK(BM_SteadyEndlessTweenFrame);

void BM_TweenCreateFromWarmPool(benchmark::State& state) {
    // Short pulses with a completion callback, made and finished over and over, as hit texts do.
    World world;
    Transform* t = world.CreateGameObject("label")->transform();
    int done = 0;
    for (int i = 0; i < 64; ++i) Tween::Scale(t, 2.0f, 0.05f).SetLoops(2, LoopType::Yoyo).OnComplete([&done] { ++done; });
    world.StepFrames(30);
    std::uint64_t made = 0;
    const Brannock::Bench::AllocationScope allocations;
    for (auto _ : state) {
        Tween::Scale(t, 2.0f, 0.05f).SetEase(Ease::InOutSine).SetLoops(2, LoopType::Yoyo).OnComplete([&done, t] {
            ++done;
            t->SetLocalScale(Vector3::one());
        });
        ++made;
        if (made % 16 == 0) world.Step(0.2);  // let them finish so the pool stays small
    }
    state.counters["allocs_per_tween"] =
        benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(made));
    benchmark::DoNotOptimize(done);
}
BENCHMARK(BM_TweenCreateFromWarmPool);

}  // namespace
