#pragma once
// The input seam. Game code reads the frame's input through these calls; they route to the
// current world's InputSystem (see input_system.h for how a window, a test or a bot feeds it)
// and read as "nothing pressed" when the world has none.
#include <string_view>

#include "platform/input/input_event.h"
#include "platform/input/input_system.h"
#include "platform/input/joystick.h"
#include "platform/input/key_code.h"
#include "platform/input/rect.h"
#include "platform/input/scripted_input_source.h"

namespace Engine::Input {

// True while the key is held.
[[nodiscard]] bool GetKey(KeyCode key);
// True in the frame the key went down.
[[nodiscard]] bool GetKeyDown(KeyCode key);
// True in the frame the key went up.
[[nodiscard]] bool GetKeyUp(KeyCode key);
// Any key or mouse button held / pressed this frame.
[[nodiscard]] bool anyKey();
[[nodiscard]] bool anyKeyDown();

// Mouse buttons 0 (primary), 1 (secondary), 2 (middle); the first touch acts as button 0.
[[nodiscard]] bool GetMouseButton(int button);
[[nodiscard]] bool GetMouseButtonDown(int button);
[[nodiscard]] bool GetMouseButtonUp(int button);
// Pointer position in screen pixels, (0, 0) at the bottom left.
[[nodiscard]] Vector2 mousePosition();
[[nodiscard]] Vector2 mouseScrollDelta();

[[nodiscard]] int touchCount();
// How many times the window has lost focus since the start (0 headless).
[[nodiscard]] int focusLossCount();
// Touch `index` of this frame (0 <= index < touchCount()).
[[nodiscard]] const Touch& GetTouch(int index);

// Device acceleration in g; zero on desktop.
[[nodiscard]] Vector3 acceleration();
// Gyroscope readings (identity and zero while disabled or absent).
[[nodiscard]] const Gyroscope& gyro();
void SetGyroEnabled(bool enabled);

// A game controller's analog axis.
[[nodiscard]] float GetAnalog(AnalogAxis axis);
// "Horizontal" (A/D, arrows, left stick x) and "Vertical" (S/W, arrows, left stick y), in -1..1.
// Keys read as whole steps (no smoothing); the stick passes through.
[[nodiscard]] float GetAxis(std::string_view axisName);
[[nodiscard]] float GetAxisRaw(std::string_view axisName);
// Virtual buttons: "Fire1" (mouse 0, left ctrl), "Fire2" (mouse 1, left alt), "Fire3" (mouse 2,
// left shift), "Jump" (space), "Submit" (return, keypad enter), "Cancel" (escape).
[[nodiscard]] bool GetButton(std::string_view buttonName);
[[nodiscard]] bool GetButtonDown(std::string_view buttonName);
[[nodiscard]] bool GetButtonUp(std::string_view buttonName);

// Converts a window position measured from the top (as SDL reports it) to a screen point.
[[nodiscard]] Vector2 WindowToScreen(float x, float yFromTop);

}  // namespace Engine::Input
