#include "player/input/joystick_input.h"

#include "platform/input/input.h"
#include "platform/runtime/time.h"

namespace VeldmarkStudio::Common {

JoystickInput* JoystickInput::Instance = nullptr;

void JoystickInput::Awake() { Instance = this; }

void JoystickInput::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void JoystickInput::Update() { Refresh(); }

float JoystickInput::Horizontal() const {
    Refresh();
    return _horizontal;
}

float JoystickInput::Vertical() const {
    Refresh();
    return _vertical;
}

Engine::Vector2 JoystickInput::GetJoystickInput() const {
    Refresh();
    return {_horizontal, _vertical};
}

void JoystickInput::Refresh() const {
    const std::int64_t frame = Engine::Time::frameCount();
    if (frame == readFrame_) return;
    readFrame_ = frame;
    auto* self = const_cast<JoystickInput*>(this);
    // A touch is reported as mouse button 0 as well, so this sees fingers too.
    if (Engine::Input::GetMouseButtonDown(0)) {
        self->clickEvent = ClickEvent::MouseDown;
        self->state = State::Down;
    }
    if (Engine::Input::GetMouseButtonUp(0)) {
        self->clickEvent = ClickEvent::MouseUp;
        self->state = State::Up;
    }
    if (!Engine::Input::GetMouseButton(0)) self->state = State::Up;

    Engine::Joystick* stick = stick_.get();
    if (stick == nullptr || stick->name() != JoystickTag) {
        stick = Engine::Joystick::Find(JoystickTag);
        stick_ = stick;
    }
    if (stick == nullptr) {
        _horizontal = _vertical = 0.0f;
        return;
    }
    // Up: only keys and a controller may steer (the stick is not held then); a pointer that just
    // let go reads nothing, whatever the knob still shows.
    if (state == State::Up && stick->isHeld()) {
        _horizontal = _vertical = 0.0f;
        return;
    }
    const Engine::Vector2 axes = stick->axes();
    _horizontal = axes.x;
    _vertical = axes.y;
}

}  // namespace VeldmarkStudio::Common
