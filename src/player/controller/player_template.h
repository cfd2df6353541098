#pragma once
// The player object the player record names ("Player"), and its extras: the blob shadow, the
// footstep dust and the shield. The player carries one body per character (the selected one is
// shown), each with its own aim and look-at solvers, a gun hand that moves to the shown body, the
// walking, turning, footsteps, hit feedback, upper-body animation, the weapons' parts and the
// controller.
#include <string_view>

namespace Engine {
class World;
}

namespace VeldmarkStudio::Brannock {

class CardSetting;
class PlayerController;

inline constexpr std::string_view kPlayerTemplate = "Player";
inline constexpr std::string_view kBlobShadowTemplate = "BlobShadowProjector";
inline constexpr std::string_view kFootstepTemplate = "PlayerFootstep";
inline constexpr std::string_view kShieldTemplate = "PlayerShield";
// The gun hand's object under the shown body's right hand.
inline constexpr std::string_view kWeaponAnchorName = "Weapon Anchor";

// Registers the templates above (idempotent).
void RegisterPlayerTemplates(Engine::World& world);
// Whether RegisterPlayerTemplates provides a template of that name.
[[nodiscard]] bool IsPlayerTemplate(std::string_view name);
// Adds the content check that player.json names templates the game has (so bad content stops at
// start-up with the file, the record and the field).
void RegisterPlayerContentCheck();

// Shows body `index` (character card type - 300) and moves the gun hand and the aim solvers to it.
void ShowCharacter(PlayerController& player, int index);

}  // namespace VeldmarkStudio::Brannock
