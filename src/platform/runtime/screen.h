#pragma once
// The size of the screen the game draws to, in pixels. The window sets it; headless runs keep
// the default landscape phone-like 1280x720.
namespace Engine::Screen {

[[nodiscard]] int width();
[[nodiscard]] int height();
// Set by the window when it is created or resized.
void SetSize(int width, int height);

}  // namespace Engine::Screen
