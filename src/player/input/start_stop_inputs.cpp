/*
 * Turns polled input into start and stop events, and pointer callbacks into stored state and a log
 * line.
 */
#include "player/input/start_stop_inputs.h"

#include "platform/input/input.h"
#include "platform/log/log.h"

namespace VeldmarkStudio::Brannock {

void TouchInput::Update() {
    // Tests the held level, not the change: a press lasting 30 frames invokes the down event 30
    // times, so listeners must tolerate repeats.
    if (Engine::Input::GetMouseButton(0)) {
        touchDownEvent.Invoke();
    } else {
        touchUpEvent.Invoke();
    }
}

void KeyInput::Update() {
    if (Engine::Input::GetButtonDown("Fire1")) _startEvent.Invoke();
    if (Engine::Input::GetButtonDown("Fire2")) _endEvent.Invoke();
}

void ScreenInput::OnPointerDown(Engine::UI::PointerEventData& /*eventData*/) {
    clickEvent = ClickEvent::PointerDown;
    state = State::Down;
    Engine::Debug::Log("Mouse Down.");
}

void ScreenInput::OnPointerUp(Engine::UI::PointerEventData& /*eventData*/) {
    clickEvent = ClickEvent::PointerUp;
    state = State::Up;
    Engine::Debug::Log("Mouse Up.");
}

}  // namespace VeldmarkStudio::Brannock
