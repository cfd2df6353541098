#pragma once
// The development screen that shows every widget, a popup opened through the kit and the scene
// transition, read from content/ui/ui_test_scene.json.
#include <filesystem>

namespace Engine {
class World;
}

namespace Engine::UI {

inline constexpr const char* kUiTestSceneName = "UiTest";
// Its layout, relative to the content folder.
inline constexpr const char* kUiTestLayoutFile = "ui/ui_test_scene.json";

// Registers the scene "UiTest" with `world`. `contentDir` is the game's content folder (the one
// holding ui/); the layout is read each time the scene loads, so edits show on the next load.
void RegisterUiTestScene(World& world, const std::filesystem::path& contentDir);

}  // namespace Engine::UI
