// Cost of the frame loop itself: components with frame and physics-step calls, waiting routines,
// event invocation and routine resumption. Allocations are counted once the world is warm.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/runtime/engine.h"

using namespace Engine;

namespace {

// Gives an object one call per frame, one per physics step and, once Pulse is started, one waiting
// routine. The updates only add to a float, so the timings mostly show the cost of dispatch.
struct Spinner : Component {
    float angle = 0.0f;
    float fixedAccum = 0.0f;
    void Update() override { angle += Time::deltaTime(); }
    void FixedUpdate() override { fixedAccum += Time::fixedDeltaTime(); }

    // Has no exit, so routines started from it are still waiting when the timed frames run. At
    // 1/60 s a frame, a 0.1 s wait spans about six frames, so only a fraction of the routines
    // resume in any one frame.
    Routine Pulse() {
        while (true) {
            co_await Wait::Seconds(0.1f);
            angle = -angle;
        }
    }
};

void BM_FrameWith1000ObjectsAnd1000Routines(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) {
        auto* s = world.CreateGameObject("spinner")->AddComponent<Spinner>();
        s->StartCoroutine(s->Pulse(), "Pulse");
    }
    world.StepFrames(120);  // warm: starts done, slots and frames pooled
    std::uint64_t frames = 0;
    // Opened after the warm-up so that creating objects and starting routines stay out of the
    // count.
    const Brannock::Bench::AllocationScope allocations;
    for (auto _ : state) {
        world.Step(1.0 / 60.0);
        ++frames;
    }
    // The right-hand side is evaluated first, so the count is read before the counter map can
    // allocate its new entry.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(frames));
    state.counters["routines"] = world.runningRoutineCount();
}
BENCHMARK(BM_FrameWith1000ObjectsAnd1000Routines)->Unit(benchmark::kMicrosecond);

void BM_EventInvokeEightListeners(benchmark::State& state) {
    Event<int, float> e;
    int sink = 0;
    // Each listener adds the first argument, so Invoke(1, 2.0f) raises sink by 8. They hold sink
    // by reference, which works because it lives as long as the event.
    for (int i = 0; i < 8; ++i) e.AddListener([&sink](int a, float) { sink += a; });
    const Brannock::Bench::AllocationScope allocations;
    for (auto _ : state) {
        e.Invoke(1, 2.0f);
        benchmark::DoNotOptimize(sink);
    }
    // A total over the whole run, not divided by iterations as the other allocation counters are.
    state.counters["allocs"] = static_cast<double>(allocations.Count());
}
BENCHMARK(BM_EventInvokeEightListeners);

void BM_RoutineResume(benchmark::State& state) {
    World world;
    auto* s = world.CreateGameObject("s")->AddComponent<Spinner>();
    struct Loop : Component {
        int n = 0;
        Routine Run() {
            while (true) {
                // Counted before the wait, so n includes the first entry and the passes made
                // during the ten warm-up frames, not just the timed ones.
                ++n;
                co_await Wait::EndOfFrame();
            }
        }
    };
    (void)s;
    auto* loop = world.CreateGameObject("loop")->AddComponent<Loop>();
    loop->StartCoroutine(loop->Run());
    world.StepFrames(10);
    for (auto _ : state) world.Step(0.0);  // a zero-length frame: the resume dominates
    state.counters["resumes"] = loop->n;
}
BENCHMARK(BM_RoutineResume);

void BM_RoutineStartAndFinishWarm(benchmark::State& state) {
    World world;
    struct Once : Component {
        Routine Run() { co_await Wait::NextFrame(); }
    };
    auto* o = world.CreateGameObject("o")->AddComponent<Once>();
    // Puts 64 routines in flight together, while the timed loop starts just one per step, so its
    // demand stays well below the warmed level.
    for (int i = 0; i < 64; ++i) o->StartCoroutine(o->Run());
    world.StepFrames(2);
    const Brannock::Bench::AllocationScope allocations;
    std::uint64_t n = 0;
    for (auto _ : state) {
        o->StartCoroutine(o->Run());
        world.Step(0.0);
        ++n;
    }
    state.counters["allocs_per_start"] = static_cast<double>(allocations.Count()) / static_cast<double>(n);
}
BENCHMARK(BM_RoutineStartAndFinishWarm);

// A pooled effect handed out and taken back: a small tree switched on and off, as a pool does
// per shot. Must stay allocation-free.
void BM_PooledTreeOnAndOff(benchmark::State& state) {
    World world;
    struct Part : Component {
        int enables = 0;
        void OnEnable() override { ++enables; }
    };
    GameObject* root = world.CreateGameObject("effect");
    root->AddComponent<Part>();
    // With the root this makes five Parts, each with its own OnEnable. The timed loop never steps
    // the world, so it measures the switching alone.
    for (int i = 0; i < 4; ++i) world.CreateGameObject("part", root->transform())->AddComponent<Part>();
    world.StepFrames(2);
    const Brannock::Bench::AllocationScope allocations;
    std::uint64_t n = 0;
    for (auto _ : state) {
        root->SetActive(false);
        root->SetActive(true);
        ++n;
    }
    state.counters["allocs_per_cycle"] = static_cast<double>(allocations.Count()) / static_cast<double>(n);
}
BENCHMARK(BM_PooledTreeOnAndOff);

}  // namespace

BENCHMARK_MAIN();
