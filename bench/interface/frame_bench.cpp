// One interface frame of a busy stage: a few hundred endless tweens (pulses, bobbing markers,
// value fades), the stick held and dragged, and a fight's worth of sound events, all through
// World::Step. Reports the time and the heap allocations per frame once everything is warm.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_system.h"

using namespace Engine;

namespace {

// Warm-up and timing run the same `frame` lambda, so the measured frames do exactly the work that
// was warmed.
void BM_InterfaceFrame(benchmark::State& state) {
    const int tweens = static_cast<int>(state.range(0));
    World world;
    Screen::SetSize(1280, 720);
    InputSystem& input = InputSystem::Install(world);
    world.CreateGameObject("Joystick")->AddComponent<Joystick>("Move");
    AudioSystem& audio = AudioSystem::Current();
    if (!audio.LoadContentFile(std::string(BRANNOCK_CONTENT_DIR) + "/audio/audio.json").empty()) std::abort();
    audio.StartPlaylist("Battle playlist");

    std::vector<float> alphas(static_cast<std::size_t>(tweens), 1.0f);
    int updates = 0;
    for (int i = 0; i < tweens; ++i) {
        Transform* t = world.CreateGameObject("node")->transform();
        // The four kinds share the load evenly: 300 tweens give 75 of each.
        switch (i % 4) {
            case 0: Tween::Scale(t, 1.1f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo); break;
            case 1:
                Tween::LocalMoveY(t, 0.3f, 0.8f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo)
                    .OnUpdate([&updates] { ++updates; });
                break;
            case 2:
                // `i` is captured by value because the loop moves on, while `alphas` is captured
                // by reference and must not be resized while the tweens run. This case writes only
                // slots 2, 6, 10 and so on.
                Tween::Float(0.0f, 1.5f, 0.5f, [&alphas, i](float v) { alphas[static_cast<std::size_t>(i)] = v; })
                    .SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
                break;
            default: Tween::LocalRotate(t, Vector3{0, 0, 20}, 0.6f).SetLoops(-1, LoopType::Restart); break;
        }
    }
    // No end is ever pushed for this touch, so the moves below continue one long drag.
    input.PushEvent(InputEvent::Touch(InputEventType::TouchBegan, 0, {300, 300}));
    std::uint64_t frames = 0;
    const auto frame = [&] {
        // Turns one degree a frame into radians: frame 90 gives about 1.5708, which puts the touch
        // near (300, 360), and the circle closes after 360 frames.
        const float a = static_cast<float>(frames % 360) * 0.0174533f;
        input.PushEvent(InputEvent::Touch(InputEventType::TouchMoved, 0, {300 + 60 * std::cos(a), 300 + 60 * std::sin(a)}));
        audio.FireCustomEvent("CustomEvent_FireAssaultRifleWithBullet", {0, 1, 0});
        audio.FireCustomEvent("SFX_ZombieHit", {2, 1, 3});
        audio.FireCustomEvent("CustomEvent_PlayerFootsteps", {0, 0, 0});
        audio.FireCustomEvent("SFX_Holster", {0, 0, 0});
        // Steps after the touch and sounds are pushed, so their handling falls inside the same
        // measured frame.
        world.Step(1.0 / 60.0);
        benchmark::DoNotOptimize(Joystick::GetHorizontalAxis("Move"));
        ++frames;
    };
    for (int i = 0; i < 1200; ++i) frame();  // warm: pools, the audio log at its capacity
    // Reset so that the average divides by timed frames alone; the drag jumps from 119 degrees
    // back to 0.
    frames = 0;
    // Opened after the warm-up, which keeps the allocations of set-up and growth out of the count.
    const Brannock::Bench::AllocationScope allocations;
    for (auto _ : state) frame();
    // An average, so 50 allocations over 200 frames would report 0.25.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(frames));
    state.counters["tweens"] = TweenSystem::Current().activeCount();
    // Using the callbacks' results here keeps the compiler from dropping the writes that produce
    // them.
    benchmark::DoNotOptimize(updates);
    benchmark::DoNotOptimize(alphas.data());
}
// The 300 arrives as `state.range(0)`, the number of tweens.
BENCHMARK(BM_InterfaceFrame)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
