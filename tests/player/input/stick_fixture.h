#pragma once
// A world with the input stack of a stage: the "Move" stick (no dead zone, so a controller's
// stick values pass through exactly) and the scene's JoystickInput.
#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "player/input/joystick_input.h"
#include "support/world_fixture.h"

namespace Brannock::Testing {

class StickWorldTest : public WorldTest {
protected:
    Engine::InputSystem* input = nullptr;
    Engine::Joystick* stick = nullptr;
    VeldmarkStudio::Common::JoystickInput* joystickInput = nullptr;

    void SetUp() override {
        input = &Engine::InputSystem::Install(world);
        stick = Make("Move Joystick")->AddComponent<Engine::Joystick>("Move");
        stick->SetDeadZone(0.0f);
        joystickInput = Make("JoystickInput")->AddComponent<VeldmarkStudio::Common::JoystickInput>();
    }

    // Holds a game controller's left stick at (h, v) from the next frame on.
    void Stick(float h, float v) {
        input->PushEvent(Engine::InputEvent::Analog(Engine::AnalogAxis::LeftStickX, h));
        input->PushEvent(Engine::InputEvent::Analog(Engine::AnalogAxis::LeftStickY, v));
    }
};

}  // namespace Brannock::Testing
