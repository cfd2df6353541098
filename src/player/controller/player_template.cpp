/*
 * Builds the player, its blob shadow and its shield in code and registers them, with the footstep
 * effect, as templates that are copied by name. The content check compares the names in the player
 * record with the same constants, so a wrong name is reported as a content error. ShowCharacter
 * works on a living player instead: it switches the visible body and moves the gun anchor, the
 * solvers and the references to them over to that body.
 */
#include "player/controller/player_template.h"

#include <string>

#include "content/content_loader.h"
#include "feedback/stage_feedback.h"
#include "platform/animation/animator.h"
#include "platform/effects/effect_presets.h"
#include "platform/graphics/body_builder.h"
#include "platform/graphics/graphics.h"
#include "platform/ik/aim_ik.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"
#include "player/aim/find_aim_target.h"
#include "player/aim/look_at_aimed_target.h"
#include "player/camera/positioner.h"
#include "player/controller/body_locomotion.h"
#include "player/controller/character_model_controller.h"
#include "player/controller/play_animation.h"
#include "player/controller/player_aim_swaper.h"
#include "player/controller/player_animator_controller.h"
#include "player/controller/player_controller.h"
#include "player/controller/player_hit.h"
#include "player/controller/transform_extension.h"
#include "player/movement/push_guard.h"
#include "player/movement/move.h"
#include "player/movement/move_effect.h"
#include "player/movement/my_third_person_character.h"
#include "player/movement/player_move_actor.h"
#include "player/movement/shield_effect.h"
#include "player/weapons/weapon_requester.h"
#include "player/weapons/weapon_setup.h"
#include "pooling/pooled_object_catalog.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

namespace {

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

// The collider and the push guard both take their size from these two values, so they keep the
// same shape.
constexpr float kCapsuleRadius = 0.4f;
constexpr float kCapsuleHeight = 1.8f;

// The arms' rest pose with a gun: the right arm forward, the left reaching to the grip.
void HoldGun(const Engine::BodyRig& rig) {
    // The elbow's -10 adds to the shoulder's -80, which brings the right forearm level at -90,
    // pointing forward.
    if (rig.rightUpperArm != nullptr) rig.rightUpperArm->SetLocalEulerAngles({-80.0f, 0.0f, 0.0f});
    if (rig.rightLowerArm != nullptr) rig.rightLowerArm->SetLocalEulerAngles({-10.0f, 0.0f, 0.0f});
    if (rig.leftUpperArm != nullptr) rig.leftUpperArm->SetLocalEulerAngles({-75.0f, 0.0f, 35.0f});
    if (rig.leftLowerArm != nullptr) rig.leftLowerArm->SetLocalEulerAngles({-20.0f, 0.0f, 0.0f});
}

// Gives one body its own pair of solvers, placed on the body's root where ShowCharacter looks for
// them. Limbs missing from the rig are left out.
void AddSolvers(const Engine::BodyRig& rig) {
    GameObject* root = rig.root;
    auto* aim = root->AddComponent<Engine::AimIK>();
    // The weights share out the turn toward the target: the upper arm follows most, the forearm
    // half as much and the chest least.
    if (rig.chest != nullptr) aim->AddBone(rig.chest, 0.3f);
    if (rig.rightUpperArm != nullptr) aim->AddBone(rig.rightUpperArm, 1.0f);
    if (rig.rightLowerArm != nullptr) aim->AddBone(rig.rightLowerArm, 0.5f);
    // The hand serves as the aiming part until ShowCharacter puts the weapon anchor in its place.
    if (rig.rightHand != nullptr) aim->SetAimTransform(rig.rightHand);
    // Both solvers start off, so the body keeps its rest pose until aiming enables them.
    aim->SetEnabled(false);
    auto* look = root->AddComponent<Engine::LookAtIK>();
    if (rig.spine != nullptr) look->AddSpine(rig.spine);
    if (rig.chest != nullptr) look->AddSpine(rig.chest);
    if (rig.head != nullptr) look->SetHead(rig.head);
    look->SetEnabled(false);
}

GameObject* BuildPlayer(Transform* parent) {
    GameObject* player = GameObject::Create(std::string(kPlayerTemplate), parent);
    player->SetTag(std::string(Engine::Tags::Player));
    player->SetLayer(Engine::Layers::Player);
    auto* body = player->AddComponent<Engine::Rigidbody>();
    body->SetUseGravity(false);  // until the actor frees it, 0.2 s after it starts
    body->SetConstraints(Engine::RigidbodyConstraints::FreezeAll);
    auto* capsule = player->AddComponent<Engine::CapsuleCollider>();
    capsule->SetRadius(kCapsuleRadius);
    capsule->SetHeight(kCapsuleHeight);
    // Half the height puts the capsule from 0 to 1.8, with its bottom at the object's origin.
    capsule->SetCenter({0.0f, kCapsuleHeight * 0.5f, 0.0f});
    auto* guard = player->AddComponent<PushGuard>();
    guard->centreHeight = kCapsuleHeight * 0.5f;
    guard->radius = kCapsuleRadius;
    player->AddComponent<Engine::Animator>(PlayerAnimatorController());

    // One body per character type, in model-type order; the first shows until a character is chosen.
    GameObject* models = GameObject::Create("Model", player->transform());
    auto* bodies = models->AddComponent<CharacterModelController>();
    Transform* firstHand = nullptr;
    for (int i = 0; i < GlobalDataController::ModelTypeCount; ++i) {
        const Engine::BodyRig rig = Engine::BodyBuilder::Build(Engine::BodyBuilder::CharacterLook(i), "Character " + std::to_string(i),
                                                               models->transform());
        if (rig.root == nullptr) continue;
        // A layer belongs to a single object, so the limbs have to be set as well as the root.
        rig.root->transform()->ForEachDepthFirst([](Transform& b) { b.gameObject()->SetLayer(Engine::Layers::Player); });
        HoldGun(rig);
        AddSolvers(rig);
        // Only body 0 starts visible, and firstHand is taken from that same body, so the gun
        // anchor begins in a hand that can be seen.
        rig.root->SetActive(i == 0);
        bodies->Models.emplace_back(rig.root);
        if (i == 0) firstHand = rig.rightHand;
    }
    // ShowCharacter finds this anchor again by its name and takes the first match, so no other
    // object under the player may use that name.
    GameObject* anchor = GameObject::Create(std::string(kWeaponAnchorName), firstHand != nullptr ? firstHand : player->transform());
    anchor->transform()->SetLocalPosition({0.0f, -0.08f, 0.04f});
    // The ragdoll body of a death is not part of the player yet; its gun goes to a hidden hand.
    GameObject* ragdollHand = GameObject::Create("Ragdoll Weapon Anchor", player->transform());
    ragdollHand->SetActive(false);

    // Hit feedback before the controller: monster attacks take the first hit receiver they find.
    player->AddComponent<PlayerHit>();
    auto* move = player->AddComponent<VeldmarkStudio::Player::Move>();
    // The same as the controller's defaultMovePower; another value would last only until the
    // controller next sets the player rested.
    move->power = 8.0f;
    player->AddComponent<MyThirdPersonCharacter>();
    auto* actor = player->AddComponent<PlayerMoveActor>();
    player->AddComponent<BodyLocomotion>();
    player->AddComponent<Player::MoveEffect>()->Template = std::string(kFootstepTemplate);
    player->AddComponent<Player::ShieldEffect>()->Template = std::string(kShieldTemplate);
    player->AddComponent<Positioner>();
    auto* shoot = player->AddComponent<PlayAnimation>();
    auto* swaper = player->AddComponent<PlayerAimSwaper>();

    // Needs both anchors made above. The parts it returns are then wired to the components already
    // added, so this call has to come after them.
    const PlayerWeaponParts parts = AddPlayerWeaponParts(*player, anchor->transform(), ragdollHand->transform());
    parts.requester->PlayAnimation = shoot;
    parts.lookAt->PlayerMoveActor = actor;
    parts.lookAt->PlayerAimSwaper = swaper;
    swaper->FindAimTarget = parts.findAimTarget;
    // The aim's rest point: ahead of the chest, where the arms point without a target.
    GameObject* rest = GameObject::Create("Aim Rest", player->transform());
    rest->transform()->SetLocalPosition({0.0f, 1.35f, 4.0f});
    parts.lookAt->AimSolverTargetAnchor = rest->transform();
    // Added after the parts above, so its FindParts can find them on this object when Awake runs.
    player->AddComponent<PlayerController>();
    // Its health comes when the player is linked to the monsters; the numbers find it later.
    AddDamageNumbers(*player, true);
    return player;
}

GameObject* BuildShadow(Transform* parent) {
    GameObject* shadow = GameObject::Create(std::string(kBlobShadowTemplate), parent);
    shadow->transform()->SetLocalPosition({0.0f, 2.0f, 0.0f});
    // Pitch 90 points the projector straight down. From 2 above the origin, the far plane at 3
    // reaches 1 below it, so ground further down gets no shadow.
    shadow->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto* blob = shadow->AddComponent<Engine::LightProjector>(Engine::LightProjector::Mode::Shadow, 0.9f);
    blob->SetClipPlanes(0.1f, 3.0f);
    blob->SetColor(Engine::Color{0.0f, 0.0f, 0.0f, 0.65f});
    return shadow;
}

GameObject* BuildShield(Transform* parent) {
    GameObject* shield = GameObject::Create(std::string(kShieldTemplate), parent);
    auto* mesh = shield->AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Sphere, Vector3{2.2f, 2.4f, 2.2f});
    // Centred at 1.0, the 2.4 high sphere covers -0.2 to 2.2 and so encloses the whole capsule.
    shield->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    mesh->SetSharedMaterial(Engine::Material::Create("PlayerShield", Engine::Color{0.35f, 0.75f, 1.0f, 0.28f}, Engine::ShaderKind::Transparent));
    mesh->SetReceiveShadows(false);
    return shield;
}

}  // namespace

bool IsPlayerTemplate(std::string_view name) {
    return name == kPlayerTemplate || name == kBlobShadowTemplate || name == kFootstepTemplate || name == kShieldTemplate;
}

void RegisterPlayerTemplates(Engine::World& world) {
    // The player template stands for all four: once it is registered, a further call changes
    // nothing.
    if (world.FindTemplate(kPlayerTemplate) != nullptr) return;
    world.RegisterTemplate({std::string(kPlayerTemplate), BuildPlayer});
    world.RegisterTemplate({std::string(kBlobShadowTemplate), BuildShadow});
    world.RegisterTemplate({std::string(kShieldTemplate), BuildShield});
    world.RegisterTemplate(MakePooledEffectTemplate(std::string(kFootstepTemplate), "Walk", Engine::EffectPreset::Footstep));
}

void RegisterPlayerContentCheck() {
    Content::RegisterContentCheck(
        "player templates", [](const Content::ContentPack& pack, const std::filesystem::path&, std::vector<Content::ContentError>& errors) {
            const PlayerConfig& p = pack.player;
            // An empty name passes this check without an error, and the shadow's name is looked at
            // only when the record uses a shadow. Errors are collected, so both names can be
            // reported in one run.
            if (!p.template_.empty() && p.template_ != kPlayerTemplate) {
                errors.push_back({"player.json", "player", "template",
                                  "no player template \"" + p.template_ + "\" (the game has \"" + std::string(kPlayerTemplate) + "\")"});
            }
            if (p.useShadow && !p.ShadowProjector.empty() && p.ShadowProjector != kBlobShadowTemplate) {
                errors.push_back({"player.json", "player", "ShadowProjector",
                                  "no shadow template \"" + p.ShadowProjector + "\" (the game has \"" + std::string(kBlobShadowTemplate) + "\")"});
            }
        });
}

// Shows another body on a living player and hands over what hangs on it. An index without a body
// returns before anything has changed.
void ShowCharacter(PlayerController& player, int index) {
    CharacterModelController* models = player.Model.get();
    if (models == nullptr || index < 0 || static_cast<std::size_t>(index) >= models->Models.size()) return;
    models->ChangedCharacter(index);
    GameObject* shown = models->Current();
    if (shown == nullptr) return;
    const Engine::BodyRig rig = Engine::BodyBuilder::FindRig(*shown);
    auto* aim = shown->GetComponent<Engine::AimIK>();
    auto* look = shown->GetComponent<Engine::LookAtIK>();
    // The anchor lives under the hand of the body shown last.
    Transform* anchor = nullptr;
    player.transform()->ForEachDepthFirst([&anchor](Transform& t) {
        // The walk goes on after a match, so the null test is what keeps the first one.
        if (anchor == nullptr && t.gameObject()->name() == kWeaponAnchorName) anchor = &t;
    });
    if (anchor != nullptr && rig.rightHand != nullptr) {
        // The anchor is carried from the old hand to the new one with the gun under it. Position
        // and rotation are then set again, with the same offset as in BuildPlayer, so that the gun
        // sits alike in every hand.
        anchor->SetParent(rig.rightHand, false);
        anchor->SetLocalPosition({0.0f, -0.08f, 0.04f});
        anchor->SetLocalRotation(Engine::Quaternion::identity());
    }
    // From here the solver points the anchor, and with it the gun, at the target and not the bare
    // hand.
    if (aim != nullptr && anchor != nullptr) aim->SetAimTransform(anchor);
    // The solvers of the shown body take over, aimed where the old ones were.
    const bool aiming = player.AimSolver.get() != nullptr && player.AimSolver->enabled();
    Transform* target = player.AimSolver.get() != nullptr ? player.AimSolver->target() : nullptr;
    // The aim decision's own target object wins over the old solver's target, which may be
    // missing.
    if (LookAtAimedTarget* decision = player.LookAtAimedTarget.get(); decision != nullptr && decision->AimTargetObject() != nullptr) {
        target = decision->AimTargetObject();
    }
    for (Engine::Component* old : {static_cast<Engine::Component*>(player.AimSolver.get()), static_cast<Engine::Component*>(player.LookAtSolver.get())}) {
        // When the same body is shown again, the old solvers are also the new ones; the enabling
        // below then restores them.
        if (old != nullptr) old->SetEnabled(false);
    }
    player.AimSolver = aim;
    player.LookAtSolver = look;
    if (aim != nullptr) {
        // The target is set before the solver is enabled, so it does not start without the one
        // handed over.
        aim->SetTarget(target);
        aim->SetEnabled(aiming);
    }
    if (look != nullptr) {
        look->SetTarget(target);
        look->SetEnabled(aiming);
    }
    // The aim decision and the swaper hold references of their own. Left alone, they would go on
    // steering the solvers of the hidden body.
    if (LookAtAimedTarget* decision = player.LookAtAimedTarget.get()) {
        decision->AimSolver = aim;
        decision->LookAtSolver = look;
    }
    // Only the solver is replaced; a target transform that the swaper already holds is kept.
    if (PlayerAimSwaper* swaper = player.PlayerAimSwaper.get()) swaper->mAimSolver = aim;
}

}  // namespace VeldmarkStudio::Brannock
