/*
 * Turns a press of V or B into one start or stop event.
 */
#include "player/aim/fire_controller.h"

#include "platform/input/input.h"

namespace VeldmarkStudio::Brannock {

void FireController::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::V)) startEvent.Invoke();
    if (Engine::Input::GetKeyDown(Engine::KeyCode::B)) endEvent.Invoke();
}

}  // namespace VeldmarkStudio::Brannock
