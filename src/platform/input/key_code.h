#pragma once
// Keys, mouse buttons and analog axes as the input seam names them.
#include <cstdint>
#include <string_view>

namespace Engine {

enum class KeyCode : std::uint16_t {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Escape, Return, KeypadEnter, Tab, Backspace, Delete, BackQuote,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // Game-controller buttons (south, east, west, north, shoulders, start, back).
    JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3,
    JoystickButton4, JoystickButton5, JoystickButton6, JoystickButton7,
    Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// Letters and digits from their character ('a'..'z', 'A'..'Z', '0'..'9'); None for anything else.
[[nodiscard]] constexpr KeyCode KeyFromChar(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    return KeyCode::None;
}

// F1..F12 from 1..12; None outside that range.
[[nodiscard]] constexpr KeyCode FunctionKey(int n) {
    return (n >= 1 && n <= 12) ? static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1) : KeyCode::None;
}

// Mouse buttons: 0 primary (left), 1 secondary (right), 2 middle.
inline constexpr int kMouseButtonCount = 3;

// Analog axes of a game controller, each in -1..1 (triggers 0..1); sticks read +y as up.
enum class AnalogAxis : std::uint8_t { LeftStickX, LeftStickY, RightStickX, RightStickY, LeftTrigger, RightTrigger, Count };
inline constexpr int kAnalogAxisCount = static_cast<int>(AnalogAxis::Count);

}  // namespace Engine
