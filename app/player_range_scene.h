#pragma once
// The player range (development only): the chosen character with the chosen gun walks the first
// map's stage with the "Move" stick, aims at the nearest of a few target bodies and fires on its
// own; they fall when their health runs out. The scene opens with the stage introduction (the
// rail camera rides to the stage, then the play camera flies in), as a stage will. It uses the
// game's own player, guns and camera.
//
// Keys: 1-4 gun, 5-7 ammunition, C / V previous / next character, Q / E roll, R stand the targets
// up again, T tire the player, Y hit the player, N ride on to the next stage. On a controller:
// west / north next gun / ammunition, shoulders previous / next character, east roll, south
// stand the targets up.
#include <string>

namespace Engine {
class World;
}
namespace VeldmarkStudio::Brannock::Content {
class ContentPack;
}

namespace Brannock::App {

inline constexpr const char* kPlayerRangeSceneName = "PlayerRange";
// The stage scene it is built on, and the stage position it starts at.
inline constexpr const char* kPlayerRangeStageName = "2.Brannock-Downtown";
inline constexpr int kPlayerRangeStartStage = 1;
inline constexpr int kPlayerRangeTargets = 6;

// Registers the scene with `world`; `pack` must outlive the world. False (with the reason in
// `error`) when the stage layout cannot be read; nothing is registered then.
bool RegisterPlayerRangeScene(Engine::World& world, const VeldmarkStudio::Brannock::Content::ContentPack& pack,
                              std::string* error = nullptr);

}  // namespace Brannock::App
