/*
 * Supplies steering axes from two sources: the stick, sampled when polled, and the device's tilt,
 * sampled each physics step.
 */
#include "player/input/character_inputs.h"

#include "platform/input/input.h"

namespace VeldmarkStudio::Brannock {

void ControllerInput::ReadInput() {
    horizontal_ = Engine::Joystick::GetHorizontalAxis("Move");
    vertical_ = Engine::Joystick::GetVerticalAxis("Move");
}

}  // namespace VeldmarkStudio::Brannock

namespace VeldmarkStudio::Common {

// A reading of 0.1 gives 0.5.
void Accelerometer::FixedUpdate() { _horizontal = Engine::Input::acceleration().x * 5.0f; }

}  // namespace VeldmarkStudio::Common
