#pragma once
// Raw input events as a platform delivers them. The window (or a test, or a bot) pushes them into
// the world's InputSystem; the system folds them into one consistent state per frame.
#include <cstdint>

#include "platform/input/key_code.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace Engine {

enum class InputEventType : std::uint8_t {
    KeyDown,        // code: KeyCode
    KeyUp,          // code: KeyCode
    MouseDown,      // code: button 0..2, position
    MouseUp,        // code: button 0..2, position
    MouseMove,      // position
    MouseWheel,     // position: scroll delta (x, y)
    TouchBegan,     // code: finger id (>= 0), position
    TouchMoved,     // code: finger id, position
    TouchEnded,     // code: finger id, position
    TouchCanceled,  // code: finger id, position
    Acceleration,   // vector: device acceleration in g (x right, y up, z towards the user)
    Gyro,           // vector: rotation rate in rad/s; attitude: device attitude
    Analog,         // code: AnalogAxis, value
    FocusLost,      // the window lost focus: everything held is released
};

// One event. Positions are screen pixels with (0, 0) at the bottom left and y up; a window that
// reports y downwards converts with y = Screen::height() - windowY.
struct InputEvent {
    InputEventType type = InputEventType::MouseMove;
    int code = 0;
    Vector2 position{};
    Vector3 vector{};
    Quaternion attitude{};
    float value = 0.0f;

    [[nodiscard]] static constexpr InputEvent Key(KeyCode key, bool down) {
        InputEvent e;
        e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
        e.code = static_cast<int>(key);
        return e;
    }
    [[nodiscard]] static constexpr InputEvent MouseButton(int button, bool down, Vector2 position) {
        InputEvent e;
        e.type = down ? InputEventType::MouseDown : InputEventType::MouseUp;
        e.code = button;
        e.position = position;
        return e;
    }
    [[nodiscard]] static constexpr InputEvent MouseMove(Vector2 position) {
        InputEvent e;
        e.type = InputEventType::MouseMove;
        e.position = position;
        return e;
    }
    [[nodiscard]] static constexpr InputEvent MouseWheel(Vector2 delta) {
        InputEvent e;
        e.type = InputEventType::MouseWheel;
        e.position = delta;
        return e;
    }
    [[nodiscard]] static constexpr InputEvent Touch(InputEventType phase, int fingerId, Vector2 position) {
        InputEvent e;
        e.type = phase;
        e.code = fingerId;
        e.position = position;
        return e;
    }
    [[nodiscard]] static constexpr InputEvent Acceleration(Vector3 g) {
        InputEvent e;
        e.type = InputEventType::Acceleration;
        e.vector = g;
        return e;
    }
    [[nodiscard]] static constexpr InputEvent Gyro(Vector3 rotationRate, Quaternion attitude) {
        InputEvent e;
        e.type = InputEventType::Gyro;
        e.vector = rotationRate;
        e.attitude = attitude;
        return e;
    }
    [[nodiscard]] static constexpr InputEvent Analog(AnalogAxis axis, float value) {
        InputEvent e;
        e.type = InputEventType::Analog;
        e.code = static_cast<int>(axis);
        e.value = value;
        return e;
    }
    [[nodiscard]] static constexpr InputEvent FocusLost() {
        InputEvent e;
        e.type = InputEventType::FocusLost;
        return e;
    }
};

}  // namespace Engine
