#pragma once
// The scenes the executable knows, registered with the world by name.
namespace Engine {
class World;
}

namespace Brannock::App {

// The first scene: it carries the long-lived game state that every later scene relies on.
inline constexpr const char* kTitleSceneName = "0.Brannock-Title";

// Registers every scene of the game with the world, the title scene first.
void RegisterGameScenes(Engine::World& world);

}  // namespace Brannock::App
