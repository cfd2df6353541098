#pragma once
// The lobby "1.Brannock-Robby" and the short loading scene the scene controller passes through:
// their assembly from the content pack, and the scene controller kept for the whole run.
#include <string>
#include <vector>

namespace Engine {
class World;
}
namespace VeldmarkStudio::Brannock::Content {
class ContentPack;
}

namespace Brannock::App {

inline constexpr const char* kLobbySceneName = "1.Brannock-Robby";
inline constexpr const char* kLoadingSceneName = "0.LoadingScene";
inline constexpr const char* kLobbySpritesFile = "ui/lobby_sprites.json";
inline constexpr const char* kShopSlotsFile = "ui/shop_slots.json";

// Registers the loading scene and the lobby. `pack` must outlive the world. The lobby's own content
// files (its pictures and shop prices) fall back to defaults with a logged error; `faults` is for
// faults that keep a scene from being built (none yet).
void RegisterLobbyScenes(Engine::World& world, VeldmarkStudio::Brannock::Content::ContentPack& pack, std::vector<std::string>& faults);

// The faults of the lobby's screen data (its sprite list and its shop prices), each line beginning
// with the file's name in the pack and naming the element and the field; empty when both are sound.
// The game does not start on a pack with any (the lobby itself would draw with defaults).
[[nodiscard]] std::vector<std::string> CheckLobbyScreenData(const VeldmarkStudio::Brannock::Content::ContentPack& pack);

// Adds the scene controller and its fade cover to the scene being built (once per run).
void AddSceneController();

// Registers the coin, gem, experience and energy shops as object templates, once: the stages open
// the gem shop too, when a revival's gems are short. A shop without prices is logged, not refused.
void RegisterShopPopups(Engine::World& world, const VeldmarkStudio::Brannock::Content::ContentPack& pack);

}  // namespace Brannock::App
