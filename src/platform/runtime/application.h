#pragma once
// The application around the game: its version, quitting, and going to the background.
#include <string>

#include "platform/runtime/event.h"

namespace Engine::Application {

// The game's version string as built (for example "0.1.0").
[[nodiscard]] const std::string& version();
// Replaces the version string (a packaged build may stamp its own).
void SetVersion(std::string version);

// Asks the frame driver to end the game after the current frame.
void Quit();
[[nodiscard]] bool isQuitRequested();

// Whether the app is in the background (the window layer reports it).
[[nodiscard]] bool isPaused();
// Reported by the window layer; listeners of pauseChanged() hear each change once.
void SetPaused(bool paused);
// Raised with true when the app goes to the background and false when it comes back.
[[nodiscard]] Event<bool>& pauseChanged();

}  // namespace Engine::Application
