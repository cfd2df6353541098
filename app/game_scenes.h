#pragma once
// The scenes the executable knows, registered with the world by name.
#include <string>
#include <vector>

namespace Engine {
class World;
}
namespace VeldmarkStudio::Brannock::Content {
class ContentPack;
}

namespace Brannock::App {

// The first scene: it carries the long-lived game state that every later scene relies on.
inline constexpr const char* kTitleSceneName = "0.Brannock-Title";
// The title screen's layout, relative to the content folder.
inline constexpr const char* kTitleLayoutFile = "ui/title_scene.json";

// Registers every scene of the game with the world, the title scene first, then one stage scene
// per map of `pack` and the development scenes. `pack` must outlive the world. Returns the faults
// of the scene layouts (empty when every scene could be registered).
[[nodiscard]] std::vector<std::string> RegisterGameScenes(Engine::World& world,
                                                          VeldmarkStudio::Brannock::Content::ContentPack& pack);

// The names RegisterGameScenes registers for `pack`, in the same order, without building or
// registering anything: what a screen's scene change is checked against.
[[nodiscard]] std::vector<std::string> GameSceneNames(const VeldmarkStudio::Brannock::Content::ContentPack& pack);

// The development scenes (widgets, a street, the player range, the horde, the fight), which the
// developer window (F1) offers.
[[nodiscard]] std::vector<std::string> DevelopmentSceneNames();

}  // namespace Brannock::App
