#pragma once
// The "Move" stick as the game reads it. The scene's one JoystickInput turns the stick into two
// axes for the walkers, the camera follow and stamina, and reads (0, 0) whenever no finger or
// mouse button is down, so the walk stops the moment the finger lifts even while the stick's
// knob still springs back. A press anywhere on the screen counts as down; the axes then come from
// the stick. Keys and a game controller steer the same stick on the desktop: while no pointer is
// down those still pass through (the stick itself ignores them while a finger holds it).
//
// Values are taken once per frame, on the first read, so every reader of a frame (physics steps
// included) sees the same pair.
#include <cstdint>
#include <string>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "player/input/i_input.h"

namespace Engine {
class Joystick;
}

namespace VeldmarkStudio::Common {

class JoystickInput final : public Engine::Component, public IInput {
public:
    enum class State { Down = 0, Up = 1 };
    // The last pointer event seen.
    enum class ClickEvent { None, MouseDown, MouseUp };

    // The scene's stick input (set when created; cleared when that one goes).
    static JoystickInput* Instance;

    std::string JoystickTag = "Move";
    State state = State::Up;
    ClickEvent clickEvent = ClickEvent::None;

    [[nodiscard]] float Horizontal() const override;
    [[nodiscard]] float Vertical() const override;
    // (horizontal, vertical).
    [[nodiscard]] Engine::Vector2 GetJoystickInput() const;

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Refresh() const;

    mutable float _horizontal = 0.0f;
    mutable float _vertical = 0.0f;
    mutable std::int64_t readFrame_ = -1;
    mutable Engine::Ref<Engine::Joystick> stick_;  // found by name once
};

}  // namespace VeldmarkStudio::Common
