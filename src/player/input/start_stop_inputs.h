#pragma once
// Start/stop sources: a finger on the screen, the "Fire1"/"Fire2" buttons, and a screen listener
// that only reports pointer events to the log.
#include <memory>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/ui/pointer_events.h"

namespace VeldmarkStudio::Brannock {

// Every frame the primary pointer is down raises StartEvent, every frame it is up EndEvent.
class TouchInput final : public Engine::Component {
public:
    [[nodiscard]] Engine::Event<>& StartEvent() { return touchDownEvent; }
    [[nodiscard]] Engine::Event<>& EndEvent() { return touchUpEvent; }

protected:
    void Update() override;

private:
    Engine::Event<> touchDownEvent;
    Engine::Event<> touchUpEvent;
};

// "Fire1" pressed raises StartEvent, "Fire2" pressed EndEvent (in the frame of the press).
class KeyInput final : public Engine::Component {
public:
    [[nodiscard]] Engine::Event<>& StartEvent() { return _startEvent; }
    [[nodiscard]] Engine::Event<>& EndEvent() { return _endEvent; }

protected:
    void Update() override;

private:
    Engine::Event<> _startEvent;
    Engine::Event<> _endEvent;
};

// Hears pointer presses on its element and logs "Mouse Down." / "Mouse Up."; its two events are
// kept for listeners but nothing raises them.
class ScreenInput final : public Engine::Component,
                          public Engine::UI::IPointerDownHandler,
                          public Engine::UI::IPointerUpHandler {
public:
    enum class State { Down = 0, Up = 1 };
    enum class ClickEvent { None, PointerDown, PointerUp };

    State state = State::Up;
    ClickEvent clickEvent = ClickEvent::None;

    [[nodiscard]] Engine::Event<>& PointerDown() { return pointerDown; }
    [[nodiscard]] Engine::Event<>& PointerUp() { return pointerUp; }

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;


private:
    Engine::Event<> pointerDown;
    Engine::Event<> pointerUp;
};

}  // namespace VeldmarkStudio::Brannock
