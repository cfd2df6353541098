/*
 * Defines in code the templates for guns, projectiles, effects, muzzle flash and laser pointer,
 * and puts the weapon components into the scene and onto the player. The name tables near the top
 * feed both the registration and the content check, so a record naming an unknown template is
 * reported instead of failing when a gun is built. A template is a name with a build function that
 * creates a fresh object under a given parent. The scene parts supply the factories which the
 * player's requester later looks up.
 */
#include "player/weapons/weapon_setup.h"

#include <array>
#include <string>

#include "content/content_loader.h"
#include "content/json_reader.h"
#include "platform/effects/effect_presets.h"
#include "platform/effects/particle_system.h"
#include "platform/graphics/material.h"
#include "platform/graphics/renderers.h"
#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"
#include "player/aim/aim_maker.h"
#include "player/aim/auto_fire_control.h"
#include "player/aim/find_aim_target.h"
#include "player/aim/laser_pointer.h"
#include "player/aim/look_at_aimed_target.h"
#include "player/aim/ray_check.h"
#include "player/projectiles/exploding_projectile.h"
#include "player/weapons/ammo_bar.h"
#include "player/weapons/gun_animation.h"
#include "player/weapons/weapon_factory.h"
#include "player/weapons/weapon_requester.h"
#include "pooling/muzzle_flash.h"
#include "pooling/pool_manager.h"
#include "pooling/pooled_object_catalog.h"

namespace VeldmarkStudio::Brannock {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::ObjectTemplate;
using Engine::Transform;
using Engine::Vector3;

struct GunLook {
    const char* name;
    Vector3 size;  // the body of the gun; the barrel ends at z = size.z
    Color color;
};

// The second entry, index 1, is the one registered with extra barrels, so reordering the table
// would hand the spread to another gun.
constexpr std::array<GunLook, 4> kGuns{{
    {"Gun_Pistol", {0.05f, 0.12f, 0.22f}, Color{0.20f, 0.20f, 0.22f, 1.0f}},
    {"Gun_Shotgun", {0.07f, 0.10f, 0.70f}, Color{0.35f, 0.22f, 0.12f, 1.0f}},
    {"Gun_AssaultRifle", {0.06f, 0.14f, 0.62f}, Color{0.18f, 0.22f, 0.16f, 1.0f}},
    {"Gun_SniperRifle", {0.05f, 0.10f, 0.95f}, Color{0.12f, 0.12f, 0.14f, 1.0f}},
}};

// The shotgun's five extra barrels around the straight one, in degrees (pitch, yaw).
constexpr std::array<std::array<float, 2>, 5> kPelletSpread{{{0.0f, -7.0f}, {0.0f, 7.0f}, {-3.0f, -3.5f}, {-3.0f, 3.5f}, {3.0f, 0.0f}}};

struct AmmoLook {
    const char* projectile;
    const char* impact;
    Color color;
};

// Each row ties a projectile to its impact: the projectile template built from a row carries that
// row's impact name.
constexpr std::array<AmmoLook, 3> kAmmo{{
    {"Projectile_Bullet", "Impact_Bullet", Color{1.0f, 0.85f, 0.4f, 1.0f}},
    {"Projectile_Laser", "Impact_Laser", Color{1.0f, 0.2f, 0.2f, 1.0f}},
    {"Projectile_Plasma", "Impact_Plasma", Color{0.3f, 0.7f, 1.0f, 1.0f}},
}};

// Flares and shells differ only in name here; each group is built from one preset.
constexpr std::array<const char*, 4> kFlares{"MuzzleFlare_Bullet", "MuzzleFlare_Laser", "MuzzleFlare_Plasma",
                                             "MuzzleFlare_PlasmaRing"};
constexpr std::array<const char*, 4> kShells{"Shell_Pistol", "Shell_Shotgun", "Shell_AssaultRifle", "Shell_SniperRifle"};
constexpr const char* kBlood = "BloodImpact";
constexpr const char* kMuzzleFlash = "MuzzleFlash";
constexpr const char* kLaserPointer = "LaserPointer";

GameObject* Child(const char* name, Transform* parent, Vector3 localPosition) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(localPosition);
    return o;
}

// Holds the look by value, so the build function does not depend on the table entry passed in. For
// the shotgun, 0.70 long, the pivot sits at z 0.35, the barrel end at 0.70, the muzzle locator at
// 0.72 and the shell locator at 0.28.
ObjectTemplate GunTemplate(const GunLook& look, bool shotgun) {
    return ObjectTemplate{look.name, [look, shotgun](Transform* parent) {
                              GameObject* root = GameObject::Create(look.name, parent);
                              // The look sits on a child so the recoil kicks it without moving the barrels. The
                              // recoil works in the frame gun models are authored in (barrel along +x, the model
                              // turned 90 degrees about y at rest), so a pivot turns that frame onto ours.
                              GameObject* pivot = Child("ModelPivot", root->transform(), Vector3{0.0f, 0.0f, look.size.z * 0.5f});
                              // This turn and the opposite one on the model cancel out at rest, so
                              // the box's long side lies along the root's z axis.
                              pivot->transform()->SetLocalRotation(Engine::Quaternion::Euler(0.0f, -90.0f, 0.0f));
                              GameObject* model = Child("Model", pivot->transform(), Vector3{});
                              model->transform()->SetLocalRotation(Engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
                              auto* mesh = model->AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Box, look.size);
                              mesh->SetSharedMaterial(Engine::Material::Create(look.name, look.color));
                              model->AddComponent<Weapon::GunAnimation>();
                              GameObject* locator = Child("Locator", root->transform(), Vector3{0.0f, 0.0f, look.size.z});
                              // The extra barrels share the locator's position and differ in
                              // direction alone, so the spread opens from a single point.
                              if (shotgun) {
                                  for (std::size_t i = 0; i < kPelletSpread.size(); ++i) {
                                      GameObject* barrel = Child("Barrel", locator->transform(), Vector3{});
                                      barrel->transform()->SetLocalRotation(
                                          Engine::Quaternion::Euler(kPelletSpread[i][0], kPelletSpread[i][1], 0.0f));
                                  }
                              }
                              // Sits 0.02 ahead of the barrel end, which keeps it outside the
                              // gun's body.
                              Child("MuzzleLocator", root->transform(), Vector3{0.0f, 0.0f, look.size.z + 0.02f});
                              // Placed 0.07 to the side on the shotgun, its size.x. The quarter
                              // turn about y points the locator's forward axis out to that same
                              // side, away from the barrel line.
                              GameObject* shell = Child("ShellLocator", root->transform(), Vector3{look.size.x, 0.03f, look.size.z * 0.4f});
                              shell->transform()->SetLocalRotation(Engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
                              return root;
                          }};
}

ObjectTemplate LaserPointerTemplate() {
    return ObjectTemplate{kLaserPointer, [](Transform* parent) {
                              GameObject* o = GameObject::Create(kLaserPointer, parent);
                              auto* line = o->AddComponent<Engine::LineRenderer>();
                              line->SetWidth(0.012f);
                              // The end colour has zero alpha, so the beam fades out along its
                              // length instead of stopping at a hard edge.
                              line->SetColors(Color{1.0f, 0.1f, 0.1f, 0.9f}, Color{1.0f, 0.1f, 0.1f, 0.0f});
                              auto* actor = o->AddComponent<LaserPointerActor>();
                              // The object acts as its own pointer origin: the actor gets this
                              // transform and the line on the same object.
                              actor->laserPointers = {Engine::Ref<Transform>(o->transform())};
                              actor->lineRenderer = line;
                              actor->MaxLength = 12.0f;
                              return o;
                          }};
}

// The light reaches from 0.1 to 3.0 from its projector; raising InitLocalPosition far beyond the
// present 0.6 would use up that reach before the ground.
ObjectTemplate MuzzleFlashTemplate() {
    return ObjectTemplate{kMuzzleFlash, [](Transform* parent) {
                              GameObject* o = GameObject::Create(kMuzzleFlash, parent);
                              auto* light = o->AddComponent<Engine::LightProjector>(Engine::LightProjector::Mode::Light, 0.9f);
                              light->SetColor(Color{1.0f, 0.8f, 0.45f, 0.8f});
                              light->SetClipPlanes(0.1f, 3.0f);
                              // Above and ahead of the muzzle, lighting the ground in front of the player.
                              o->AddComponent<MuzzleFlash>()->InitLocalPosition = Vector3{0.0f, 0.6f, 0.9f};
                              return o;
                          }};
}

// A hand gun's flare is smaller than the preset's, which is sized for the air strike's scale.
ObjectTemplate Smaller(ObjectTemplate t, float scale) {
    // The old build function is moved into the new one before t.build is assigned, so the wrapper
    // owns the function it calls. Each built object is scaled afresh, and one without a particle
    // system is returned unchanged.
    t.build = [build = std::move(t.build), scale](Transform* parent) {
        GameObject* o = build(parent);
        if (auto* ps = o->GetComponentInChildren<Engine::ParticleSystem>(true)) {
            // Both ends of the range are scaled, which keeps the variation in proportion: with a
            // scale of 0.45, sizes from 0.2 to 0.4 become 0.09 to 0.18.
            ps->main.startSize = Engine::ParticleRange(ps->main.startSize.min * scale, ps->main.startSize.max * scale);
        }
        return o;
    };
    return t;
}

constexpr float kFlareScale = 0.45f;

}  // namespace

// The strings are taken and captured by value, so the template stays valid after the caller's own
// strings are gone. A false playerShot puts the object on the Default layer and marks the
// projectile as not the player's.
ObjectTemplate MakeProjectileTemplate(std::string name, std::string impactTemplate, std::string bloodImpactTemplate,
                                      Engine::Color color, bool playerShot) {
    return ObjectTemplate{name, [name, impactTemplate, bloodImpactTemplate, color, playerShot](Transform* parent) {
                              GameObject* o = GameObject::Create(name, parent);
                              o->SetLayer(playerShot ? Engine::Layers::PlayerProjectile : Engine::Layers::Default);
                              // The body is kinematic, without gravity or collision detection, so
                              // the physics step neither moves the projectile nor reports its
                              // hits. Flight and hits have to come from elsewhere than this body.
                              auto* body = o->AddComponent<Engine::Rigidbody>();
                              body->SetUseGravity(false);
                              body->SetIsKinematic(true);
                              body->SetDetectCollisions(false);
                              auto* look = o->AddComponent<Engine::MeshRenderer>();
                              Engine::MeshPart part;
                              // A capsule stands along y, here 0.25 tall; the quarter turn about x
                              // lays that length along z.
                              part.type = Engine::PrimitiveType::Capsule;
                              part.size = Vector3{0.04f, 0.25f, 0.04f};
                              part.rotation = Engine::Quaternion::Euler(90.0f, 0.0f, 0.0f);  // along the flight
                              part.glow = 1.0f;
                              look->SetParts({part});
                              look->SetSharedMaterial(Engine::Material::Create(name, color));
                              auto* projectile = o->AddComponent<ExplodingProjectile>();
                              // Impacts are stored as names, not as templates, which is why a
                              // projectile may be registered before the impact it refers to.
                              projectile->impactTemplate = impactTemplate;
                              projectile->bloodImpactTemplate = bloodImpactTemplate;
                              projectile->playerShoted = playerShot;
                              return o;
                          }};
}

// Has to accept exactly the names that RegisterWeaponTemplates registers. A template added there
// but not here would be refused by the content check; one added here alone would pass the check
// and then be missing. The match is exact, including case.
bool IsWeaponTemplate(std::string_view name) {
    for (const GunLook& g : kGuns) {
        if (name == g.name) return true;
    }
    for (const AmmoLook& a : kAmmo) {
        if (name == a.projectile || name == a.impact) return true;
    }
    for (const char* n : kFlares) {
        if (name == n) return true;
    }
    for (const char* n : kShells) {
        if (name == n) return true;
    }
    return name == kBlood || name == kMuzzleFlash || name == kLaserPointer;
}

// Registers 21 templates: four guns, three projectiles with their three impacts, four flares, four
// shells, the blood, the muzzle flash and the laser pointer.
void RegisterWeaponTemplates(Engine::World& world) {
    for (std::size_t i = 0; i < kGuns.size(); ++i) world.RegisterTemplate(GunTemplate(kGuns[i], i == 1));
    for (const AmmoLook& a : kAmmo) {
        // The three projectiles share one blood effect and are registered as player shots.
        world.RegisterTemplate(MakeProjectileTemplate(a.projectile, a.impact, kBlood, a.color, true));
        world.RegisterTemplate(MakePooledEffectTemplate(a.impact, "Impact", Engine::EffectPreset::Impact));
    }
    for (const char* n : kFlares) {
        world.RegisterTemplate(Smaller(MakePooledEffectTemplate(n, "MuzzleFlare", Engine::EffectPreset::MuzzleFlare), kFlareScale));
    }
    for (const char* n : kShells) world.RegisterTemplate(MakePooledEffectTemplate(n, "BulletShell", Engine::EffectPreset::BulletShell));
    world.RegisterTemplate(MakePooledEffectTemplate(kBlood, "BloodDropImpact", Engine::EffectPreset::BloodDrop));
    world.RegisterTemplate(MuzzleFlashTemplate());
    world.RegisterTemplate(LaserPointerTemplate());
}

// Gathers each unknown name as an error of its own rather than stopping at the first, so one run
// shows the whole list. It compares names only and builds nothing, so no scene is needed.
void CheckWeaponTemplates(const Content::ContentPack& pack, std::vector<Content::ContentError>& errors) {
    using Content::Detail::RecordName;
    const auto unknown = [](const std::string& name) { return "no such template \"" + name + "\""; };
    for (std::size_t i = 0; i < pack.guns.size(); ++i) {
        const GunSettings& g = *pack.guns[i];
        if (!IsWeaponTemplate(g._modelTemplate)) {
            errors.push_back({"guns.json", RecordName("guns", i, g._name), "_modelTemplate", unknown(g._modelTemplate)});
        }
    }
    // The outer index is the ammunition type and the inner one the gun type, the same order in
    // which the factory looks a record up.
    for (std::size_t a = 0; a < pack.projectileGrid.size(); ++a) {
        for (std::size_t g = 0; g < pack.projectileGrid[a].size(); ++g) {
            const ProjectileSettings* p = pack.projectileGrid[a][g];
            // An empty cell of the grid is skipped, not reported.
            if (p == nullptr) continue;
            const std::string record = RecordName("grid", a) + " guns[" + std::to_string(g) + "]";
            if (!IsWeaponTemplate(p->bombTemplate)) errors.push_back({"projectiles.json", record, "bombTemplate", unknown(p->bombTemplate)});
            // The flare's name counts only when its flag is set, so a record without a flare may
            // leave it blank. The extra flares below are checked whatever the flag says.
            if (p->hasMuzzleFlare && !IsWeaponTemplate(p->muzzleflare)) {
                errors.push_back({"projectiles.json", record, "muzzleflare", unknown(p->muzzleflare)});
            }
            for (const std::string& extra : p->muzzleflareExtra) {
                if (!IsWeaponTemplate(extra)) errors.push_back({"projectiles.json", record, "muzzleflareExtra", unknown(extra)});
            }
            if (p->hasShells && !IsWeaponTemplate(p->shellTemplate)) {
                errors.push_back({"projectiles.json", record, "shellTemplate", unknown(p->shellTemplate)});
            }
        }
    }
}

// Adds the check to the content loader's list. It has to run before the pack is checked, or
// unknown template names go unreported.
void RegisterWeaponContentCheck() {
    Content::RegisterContentCheck("weapon templates", [](const Content::ContentPack& pack, const std::filesystem::path&,
                                                         std::vector<Content::ContentError>& errors) {
        CheckWeaponTemplates(pack, errors);
    });
}

// The factories have to stand in the scene before a gun is anchored, because the requester finds
// them by type. Without a weapon factory its Anchor returns without building.
void AddWeaponSceneParts(Engine::GameObject& root, const Content::ContentPack& pack) {
    Engine::World& world = Engine::World::Current();
    // The pool manager is created only when the scene has none, so one made earlier is kept and
    // not doubled.
    if (world.FindObjectOfType<PoolManager>() == nullptr) GameObject::Create("PoolManager", root.transform())->AddComponent<PoolManager>();
    GameObject* weapons = GameObject::Create("Weapons", root.transform());
    // The factory keeps pointers to the pack's records, so the pack must outlive these scene
    // parts.
    weapons->AddComponent<WeaponFactory>()->SetContent(pack);
    weapons->AddComponent<LaserPointerFactory>();
    weapons->AddComponent<MuzzleFlashFactory>();

    GameObject* maker = GameObject::Create("AimMaker", root.transform());
    GameObject* marker = GameObject::Create("AimMarker", maker->transform());
    // A glow cast down from the aim pivot onto the ground round the target's feet: light on the
    // ground never hides the body it marks, and cannot be mistaken for the sparks of a hit, as a
    // solid disc at the pivot was.
    auto* glow = marker->AddComponent<Engine::LightProjector>(Engine::LightProjector::Mode::Light, 0.75f);
    glow->SetColor(Color{1.0f, 0.3f, 0.15f, 0.85f});
    glow->SetClipPlanes(0.2f, 4.0f);  // from the pivot down past the feet of the tallest body
    auto* aimMaker = maker->AddComponent<AimMaker>();
    aimMaker->Model = marker->transform();
    // Called after Model is assigned, so that the reset has the marker to work on.
    aimMaker->Reset();
}

// Automatic fire is added before the requester, so the requester's look-up on its own object can
// find it. Either anchor may be null: without a ragdoll anchor no copy is made for that hand.
// PlayAnimation is left null here, and a gun anchored while it is null gets no shoot listener.
PlayerWeaponParts AddPlayerWeaponParts(Engine::GameObject& player, Engine::Transform* weaponAnchor,
                                       Engine::Transform* weaponAnchorForRagdoll) {
    PlayerWeaponParts parts;
    parts.autoFire = player.AddComponent<AutoFireControlInputBasedOnGunSetting>();
    parts.ammoBar = player.AddComponent<AmmoBar>();
    parts.requester = player.AddComponent<WeaponRequester>();
    parts.requester->WeaponAnchor = weaponAnchor;
    parts.requester->WeaponAnchorForRagdoll = weaponAnchorForRagdoll;
    // Wired explicitly, so these three slots are already full when FindPartners runs for the first
    // gun.
    parts.requester->AutoFireControlInputBasedOnGunSetting = parts.autoFire;
    parts.requester->fireStartEvent = parts.autoFire;
    parts.requester->fireStopEvent = parts.autoFire;
    parts.swaper = player.AddComponent<Player::WeaponAndAmmoSwaper>();
    parts.swaper->WeaponRequester = parts.requester;
    parts.findAimTarget = player.AddComponent<FindAimTarget>();
    parts.lookAt = player.AddComponent<LookAtAimedTarget>();
    parts.lookAt->FindAimTarget = parts.findAimTarget;
    // The sight ray hangs on the gun hand and moves with it; without a hand anchor it hangs on the
    // player instead.
    GameObject* sight = GameObject::Create("SightRay", weaponAnchor != nullptr ? weaponAnchor : player.transform());
    parts.rayCheck = sight->AddComponent<RayCheck>();
    return parts;
}

}  // namespace VeldmarkStudio::Brannock
