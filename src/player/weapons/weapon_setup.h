#pragma once
// Putting the weapons into a scene and onto the player.
//
// Start-up, before the content pack is read (so a pack naming an unknown gun model, projectile,
// flare or shell template is refused with the file, record and field):
//   RegisterWeaponContentCheck();
// Scene (once per stage or development scene, before the player is built):
//   RegisterWeaponTemplates(world);          // gun models, projectiles, flares, shells, impacts,
//                                            // the muzzle flash and the laser pointer
//   AddWeaponSceneParts(*root, pack);        // PoolManager (if none), WeaponFactory,
//                                            // LaserPointerFactory, MuzzleFlashFactory, AimMaker
// Player (on the player object, with the gun hand of the live and of the ragdoll body):
//   auto parts = AddPlayerWeaponParts(*player, hand, ragdollHand);
//   parts.requester->PlayAnimation = ...; parts.requester->CameraShakeProjectile = ...;
//   parts.lookAt->PlayerMoveActor = ...;  parts.lookAt->PlayerAimSwaper = ...;
//   parts.lookAt->AimSolver = ...; parts.lookAt->LookAtSolver = ...;
//   // the controller relays: lookAt AimEvent -> autoFire->aimEvent, ReleaseEvent ->
//   // autoFire->releaseEvent, rayCheck->RayHitEvent -> autoFire->IsSightAlimentComplete
//   parts.swaper->Swap(*weaponCard, *ammoCard);   // builds the gun in the hand
//   controller.Gun = parts.requester->Gun;
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/runtime/world.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

namespace Content {
class ContentPack;
struct ContentError;
}
namespace Player {
class WeaponAndAmmoSwaper;
}
class AmmoBar;
class AutoFireControlInputBasedOnGunSetting;
class FindAimTarget;
class LookAtAimedTarget;
class RayCheck;
class WeaponRequester;

// Registers every template the player's guns use (idempotent).
void RegisterWeaponTemplates(Engine::World& world);
// Whether RegisterWeaponTemplates provides a template of that name.
[[nodiscard]] bool IsWeaponTemplate(std::string_view name);
// Adds the content check that every gun model and player projectile, flare and shell template the
// pack names is one of the weapon templates (so bad content stops at start-up).
void RegisterWeaponContentCheck();
// The check itself: one error per unknown template, naming file, record and field.
void CheckWeaponTemplates(const Content::ContentPack& pack, std::vector<Content::ContentError>& errors);

// A pooled projectile template (the throwing monsters' projectiles are made the same way):
// a gravity-free rigid body parked kinematic, a glowing slug of `color`, the exploding projectile
// with its impact and blood templates.
[[nodiscard]] Engine::ObjectTemplate MakeProjectileTemplate(std::string name, std::string impactTemplate,
                                                           std::string bloodImpactTemplate, Engine::Color color,
                                                           bool playerShot);

void AddWeaponSceneParts(Engine::GameObject& root, const Content::ContentPack& pack);

struct PlayerWeaponParts {
    WeaponRequester* requester = nullptr;
    Player::WeaponAndAmmoSwaper* swaper = nullptr;
    AutoFireControlInputBasedOnGunSetting* autoFire = nullptr;
    FindAimTarget* findAimTarget = nullptr;
    LookAtAimedTarget* lookAt = nullptr;
    RayCheck* rayCheck = nullptr;  // on a child "SightRay" of the gun hand
    AmmoBar* ammoBar = nullptr;
};

// Adds the weapon components to the player and wires them to each other (the automatic fire as
// the gun's start/stop source, the target search into the aim decision).
PlayerWeaponParts AddPlayerWeaponParts(Engine::GameObject& player, Engine::Transform* weaponAnchor,
                                       Engine::Transform* weaponAnchorForRagdoll);

}  // namespace VeldmarkStudio::Brannock
