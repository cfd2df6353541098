#pragma once
// The stage scenes: one per map, named after the map record and built from its layout, with the
// whole stage on it: the player built from the saved selection, the camera rig, the monsters and
// the map's schedule, the HUD, the wave counter, the countdown, the card choice between rounds,
// the revival and result popups, the air strike and the pause screen.
#include <string>
#include <vector>

namespace Engine {
class World;
}
namespace VeldmarkStudio::Brannock::Content {
class ContentPack;
}

namespace Brannock::App {

// Object names the bot and the tests press or read (stable; see also the popups' and pause names).
inline constexpr const char* kStageCanvasName = "Stage Canvas";
inline constexpr const char* kInGameCanvasName = "UICanvasForInGame";
inline constexpr const char* kCountdownName = "Countdown";
inline constexpr const char* kClickIconName = "Touch To Start";
inline constexpr const char* kWaveCounterName = "Wave Counter";
inline constexpr const char* kAirStrikeShadowName = "Air Strike Shadow";
inline constexpr const char* kPausePanelName = "Pause Panel";
// The boom at the player's feet on arrival and on revival.
inline constexpr const char* kStageBoomTemplate = "FX_StageBoom";
// Where the result popup and the pause's leave go: back to the lobby.
inline constexpr const char* kStageExitSceneName = "1.Brannock-Robby";

// Registers one stage scene per map of `pack` (the stage scene hook of the scene builder).
// Returns the layout faults (empty when every map's scene could be registered).
[[nodiscard]] std::vector<std::string> RegisterStagePlayScenes(Engine::World& world, VeldmarkStudio::Brannock::Content::ContentPack& pack);

}  // namespace Brannock::App
