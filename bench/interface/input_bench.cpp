// Cost of the on-screen stick without any widgets: a finger holding and dragging it every frame,
// and the keyboard standing in for it, read by name the way the game's movers read it.
#include <benchmark/benchmark.h>

#include <cmath>

#include "alloc_counter.h"
#include "platform/input/input.h"
#include "platform/runtime/engine.h"

using namespace Engine;

namespace {

void BM_JoystickDragFrame(benchmark::State& state) {
    World world;
    Screen::SetSize(1280, 720);
    InputSystem& input = InputSystem::Install(world);
    world.CreateGameObject("Joystick")->AddComponent<Joystick>("Move");
    input.PushEvent(InputEvent::Touch(InputEventType::TouchBegan, 0, {300, 300}));
    world.StepFrames(10);
    std::uint64_t frames = 0;
    float sum = 0.0f;
    const Brannock::Bench::AllocationScope allocations;
    for (auto _ : state) {
        // The finger circles the centre, so every frame moves the knob and changes the axes.
        const float a = static_cast<float>(frames % 360) * 0.0174533f;
        input.PushEvent(InputEvent::Touch(InputEventType::TouchMoved, 0, {300 + 60 * std::cos(a), 300 + 60 * std::sin(a)}));
        world.Step(1.0 / 60.0);
        sum += Joystick::GetHorizontalAxis("Move") + Joystick::GetVerticalAxis("Move");
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(frames));
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_JoystickDragFrame);

void BM_JoystickKeyboardFrame(benchmark::State& state) {
    World world;
    Screen::SetSize(1280, 720);
    InputSystem& input = InputSystem::Install(world);
    world.CreateGameObject("Joystick")->AddComponent<Joystick>("Move");
    world.StepFrames(10);
    std::uint64_t frames = 0;
    float sum = 0.0f;
    const Brannock::Bench::AllocationScope allocations;
    for (auto _ : state) {
        // W held, D tapped every other frame: edges and diagonals both show up.
        if (frames == 0) input.PushEvent(InputEvent::Key(KeyCode::W, true));
        input.PushEvent(InputEvent::Key(KeyCode::D, frames % 2 == 0));
        world.Step(1.0 / 60.0);
        sum += Joystick::GetHorizontalAxis("Move") + Joystick::GetVerticalAxis("Move");
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(frames));
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_JoystickKeyboardFrame);

}  // namespace
