// The stick in steady play allocates nothing: a finger dragging it around every frame, lifted
// and put down again, and the keyboard taking over between presses.
#include <gtest/gtest.h>

#include <cmath>

#include "alloc_probe.h"
#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::AllocationProbe;
using Brannock::Testing::WorldTest;

namespace {

class JoystickSteadyState : public WorldTest {};

TEST_F(JoystickSteadyState, DraggingReleasingAndKeysAllocateNothingPerFrame) {
    Screen::SetSize(1280, 720);
    InputSystem& input = InputSystem::Install(world);
    Make("Joystick")->AddComponent<Joystick>("Move");
    float moved = 0.0f;
    const auto play = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            const int phase = f % 120;
            if (phase == 0) input.PushEvent(InputEvent::Touch(InputEventType::TouchBegan, 0, {300, 300}));
            if (phase > 0 && phase < 80) {
                const float a = static_cast<float>(f) * 0.1f;
                input.PushEvent(
                    InputEvent::Touch(InputEventType::TouchMoved, 0, {300 + 60 * std::cos(a), 300 + 60 * std::sin(a)}));
            }
            if (phase == 80) input.PushEvent(InputEvent::Touch(InputEventType::TouchEnded, 0, {300, 300}));
            if (phase == 90) input.PushEvent(InputEvent::Key(KeyCode::W, true));
            if (phase == 110) input.PushEvent(InputEvent::Key(KeyCode::W, false));
            Frames(1);
            moved += std::fabs(Joystick::GetHorizontalAxis("Move")) + std::fabs(Joystick::GetVerticalAxis("Move"));
        }
    };
    play(240);
    const AllocationProbe probe;
    play(600);
    EXPECT_EQ(probe.Count(), 0u);
    EXPECT_GT(moved, 100.0f);  // the stick really moved all along
}

}  // namespace
