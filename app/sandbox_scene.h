#pragma once
// The sandbox (development only): a capsule walks the first map's stage scene with the "Move"
// joystick (mouse or finger on the left half, WASD or arrows, a controller's left stick), the
// camera follows it, and a small panel shows live values. It exercises the whole road from input
// through the runtime to the picture without the game flow.
#include <filesystem>
#include <string>

namespace Engine {
class World;
}

namespace Brannock::App {

inline constexpr const char* kSandboxSceneName = "Sandbox";
// The stage scene the sandbox walks around in.
inline constexpr const char* kSandboxStageName = "2.Brannock-Downtown";

// Registers the "Sandbox" scene with `world`, built on the stage scene layout of kSandboxStageName
// in `contentDir`. False (with the reason in `error`) when that layout cannot be read; nothing is
// registered then.
bool RegisterSandboxScene(Engine::World& world, const std::filesystem::path& contentDir, std::string* error = nullptr);

}  // namespace Brannock::App
