/*
 * Sets up a playable fight scene and drives it frame by frame. RegisterFightScene hands BuildFight
 * over as the scene's builder; BuildFight creates the world, player, monsters and HUD and stores
 * what it made in the director's fields. Start then equips the player, links it to the monsters
 * and holds it still while the camera introduction runs. Off gives control to the player, and
 * FramingReached sets playing_, which lets Update accept rolls. After that each Update polls the
 * keys and redraws the HUD from the live health, stamina and kill counts.
 */
#include "fight_scene.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "cards/card_setting.h"
#include "cards/damage_calculator.h"
#include "content/content_pack.h"
#include "content/scene_builder.h"
#include "content/scene_layout.h"
#include "monsters/entity/monster_factory.h"
#include "monsters/entity/monster_list.h"
#include "monsters/entity/monster_templates.h"
#include "monsters/health/combat_installer.h"
#include "monsters/health/do_die_for_player.h"
#include "monsters/health/health_bar.h"
#include "monsters/monster_settings.h"
#include "monsters/named/anger_gauge.h"
#include "monsters/named/combat_hud.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "player/aim/look_at_aimed_target.h"
#include "player/camera/cam_follow.h"
#include "player/camera/camera_move_controller.h"
#include "player/camera/camera_native_walk.h"
#include "player/camera/camera_zoom.h"
#include "player/camera/follow_camera_target.h"
#include "player/camera/positioner.h"
#include "player/controller/player_controller.h"
#include "player/controller/player_factory.h"
#include "player/controller/player_loadout.h"
#include "player/controller/player_template.h"
#include "player/input/joystick_input.h"
#include "player/monster_links/monster_links.h"
#include "player/movement/do_roll.h"
#include "player/stamina/stamina_manager.h"
#include "player/weapons/weapon_interfaces.h"
#include "player/weapons/weapon_requester.h"
#include "player/weapons/weapon_setup.h"
#include "pooling/pool_manager.h"
#include "stage_assembly.h"
#include "stage_spots.h"
#include "state/global_data_controller.h"

namespace Brannock::App {
namespace {

namespace B = VeldmarkStudio::Brannock;
namespace Content = VeldmarkStudio::Brannock::Content;
using B::CardSetting;
using Engine::Color;
using Engine::UI::RectSpec;
using G = B::GlobalDataController;

// Creates the text lines and leaves them in the director, whose Refresh() writes to them every
// frame without checking, so they have to exist before its first Update().
void MakeHud(FightDirector& director) {
    Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas("Fight Canvas", 10);
    Engine::Transform* root = canvas->transform();
    // Kept to the corner: the horde comes up the picture towards the hero.
    DevPanel panel(root, "FIGHT", 470, 140, 24);
    director.roundText = panel.Line("Fight Round", "", 20, Color::white());
    director.liveText = panel.Line("Fight Live", "", 20, Color::white());
    director.playerText = panel.Line("Fight Player", "", 20, Color{0.7f, 0.85f, 1.0f, 1.0f});
    director.noticeText = Engine::UI::CreateText(root, "Fight Notice", RectSpec::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 150}, {900, 60}), "", 34,
                                                 Color{1.0f, 0.9f, 0.4f, 1.0f});
    // The notice lies across the middle of the screen, so it is taken out of pointer hits and does
    // not catch presses meant for what is under it.
    director.noticeText->SetRaycastTarget(false);
    panel.Hint("Space  start / next batch     1-9  a monster     N  named (Tab picks)     R  next round     H  heal     WASD  walk     Q / E  roll",
               18, 1240, 44);
}

// The order follows who needs whom: the rig comes before the player factory, which takes its
// follow camera, and the director before both the factory and the monster side, which are given a
// pointer to it.
void BuildFight(const Content::SceneLayout& layout, Content::ContentPack& pack) {
    Engine::World& world = Engine::World::Current();
    InstallUiBasics(world);

    // The lobby's selection (the saved one when the game state runs), else the first of each.
    const LoadoutCards cards = CardsOf(pack, SavedLoadout());
    // An existing calculator is kept, since Instance is shared; one is made only when there is
    // none, and Start() asks it for the maximum health.
    if (B::DamageCalculator::Instance == nullptr) Engine::GameObject::Create("DamageCalculator")->AddComponent<B::DamageCalculator>();

    Content::BuiltStageScene built = Content::BuildStageScene(layout);
    B::RegisterWeaponTemplates(world);
    B::RegisterPlayerTemplates(world);
    Engine::GameObject* root = Engine::GameObject::Create("Fight");
    B::AddWeaponSceneParts(*root, pack);  // brings the pool manager the death effects use too
    Engine::GameObject::Create("Move Joystick", root->transform())->AddComponent<Engine::Joystick>("Move")->SetArea({0.0f, 0.0f, 0.5f, 1.0f});
    Engine::GameObject::Create("JoystickInput", root->transform())->AddComponent<VeldmarkStudio::Common::JoystickInput>();

    B::StageCameraRig rig = B::BuildStageCameraRig(layout, built);
    Engine::GameObject* directorObject = Engine::GameObject::Create("Fight Director", root->transform());
    auto* director = directorObject->AddComponent<FightDirector>();
    auto* stamina = Engine::GameObject::Create("StaminaManager", root->transform())->AddComponent<B::Stamina::StaminaManager>();

    auto* factory = Engine::GameObject::Create("PlayerFactory", root->transform())->AddComponent<B::PlayerFactory>();
    // The factory's inputs are all set before Initialize(), the call that returns the finished
    // player object.
    factory->playerConfig = pack.player;
    factory->FollowCameraTarget = rig.follow;
    factory->StageManager = director;
    Engine::GameObject* playerObject = factory->Initialize();
    if (playerObject == nullptr) return;
    auto* controller = playerObject->GetComponent<B::PlayerController>();
    auto* roll = playerObject->AddComponent<B::DoRoll>();
    roll->SetAnimator(controller->Animator.get());
    if (rig.follow != nullptr) rig.follow->player = playerObject;
    // Monster templates take the parts the player's weapons look for.
    director->TakeSide(BuildMonsterSide(world, pack, built, 0, kFightStage, director, true));
    Engine::UI::Canvas* combat = Engine::UI::CreateCanvas("Combat Canvas", 11);
    B::BuildNamedMonsterBar(combat->transform());

    // Start() and the frames after it read these fields. The health and death pointers are not
    // among them, because they come from linking the player to the monsters, which Start() does
    // itself.
    director->player = controller;
    director->roll = roll;
    director->weapon = cards.weapon;
    director->bullets = cards.ammo;
    director->body = cards.character;
    director->stamina = stamina;
    director->rig = rig;
    director->positionAxis = built.cameraPositionAxis;
    director->stageCount = static_cast<int>(layout.stagePositions.size());
    // The index is 1, so the layout needs at least two stage positions for a name to be taken:
    // with two, 1 < 2 picks the second; with one, 1 < 1 fails and the name stays unset.
    if (kFightStage < director->stageCount) director->stageObjectName = layout.stagePositions[kFightStage].name;
    MakeHud(*director);
}

}  // namespace

void FightDirector::Start() {
    BindKeys();
    // The gun and the player's health come after every part of the scene has woken, as a stage's
    // first-stage call does: the weapon factories and the damage calculator are ready by then.
    if (weapon != nullptr && bullets != nullptr && body != nullptr) {
        // The globals want non-const pointers while the director holds const ones, hence the
        // casts; nothing here writes through them. Setting them first means the global selection
        // already matches the three cards EquipPlayer() puts on the player.
        G::SelectedWeaponCard = const_cast<CardSetting*>(weapon);
        G::SelectedAmmoCard = const_cast<CardSetting*>(bullets);
        G::SelectedCharacterCard = const_cast<CardSetting*>(body);
        B::EquipPlayer(*player, *weapon, *bullets, *body);
    }
    // Without a calculator the base figure serves as the maximum unchanged. The link made from it
    // returns the health and death components that HealPlayer() and Refresh() use.
    const int maxHealth = B::DamageCalculator::Instance != nullptr ? B::DamageCalculator::Instance->GetMaxHealth(G::PlayerHealth) : G::PlayerHealth;
    const B::PlayerMonsterLink link = B::LinkPlayerToMonsters(*player, maxHealth);
    health = link.health;
    death = link.death;
    ListenForFieldEmpty();
    player->MonsterDeadEvent.AddListener(this, &FightDirector::OnMonsterDead);
    // The director serves the introduction as stage manager, as monster factory and as listener
    // for its end. All three are connected before Change() below, so nothing the introduction
    // reports is lost.
    if (rig.introduction != nullptr) {
        rig.introduction->MaxLevel = stageCount;
        rig.introduction->StageManager = this;
        rig.introduction->MonsterFactory = this;
        rig.introduction->ChangeCompleteEvent.AddListener(this, &FightDirector::FramingReached);
    }
    if (rig.zoom != nullptr) rig.zoom->UseDevelopmentKeys = false;  // Q and E roll here
    // The player is held here and the rail camera switched on; Off() reverses each of these, so a
    // change to one side needs its counterpart in the other.
    player->Deactive();
    player->DoStop();
    if (rig.railCamera != nullptr) rig.railCamera->SetEnabled(true);
    PlaceForStage();
    // With no introduction to report back, both steps are run here at once, in that order.
    // Otherwise the player would stay held and playing_ would stay false, leaving the roll keys
    // dead.
    if (rig.introduction != nullptr) {
        rig.introduction->Change(kFightStage);
    } else {
        Off();
        FramingReached();
    }
}

// Hands the scene from the rail camera to the player. The rig's parts and the laser pointer are
// each optional and checked one by one, so a missing one does not keep the rest from starting.
void FightDirector::Off() {
    if (rig.railCamera != nullptr) rig.railCamera->SetEnabled(false);
    player->Active();
    player->DoStart();
    if (rig.follow != nullptr) rig.follow->SetActivate(true);
    if (rig.walk != nullptr) rig.walk->Run();
    if (auto* r = player->GetComponent<B::WeaponRequester>(); r != nullptr && r->LaserPointer != nullptr) r->LaserPointer->SetActivate(true);
}

// Marks the end of the camera's opening move. Only from here does the position axis get its own
// follower, on the same target as the rig's follow camera, so this code leaves the axis alone
// during the introduction.
void FightDirector::FramingReached() {
    playing_ = true;
    if (positionAxis != nullptr && rig.follow != nullptr) {
        auto* follow = positionAxis->gameObject()->AddComponent<VeldmarkStudio::Camera::CustomCamFollow>();
        follow->aheadTarget = rig.follow->followTarget;
        follow->fixY = true;
    }
    if (rig.zoom != nullptr) rig.zoom->ZoomReset();
}

void FightDirector::PlaceForStage() {
    (void)PlaceAtStageSpots(stageObjectName, positioner != nullptr ? positioner : player->Positioner.get(), rig);
}

// Writes the stage into the schedule itself instead of keeping a copy, and KeysStage() reads it
// back from there, so waves and key-spawned monsters cannot disagree about where to appear.
void FightDirector::SetLevel(int stage) {
    if (schedule != nullptr) schedule->StageIndex = stage;
}

int FightDirector::KeysStage() const { return schedule->StageIndex; }

void FightDirector::HealPlayer() {
    // A dead player is left as it is, because refilling the health would not undo the death. A
    // missing death component counts as alive.
    if (health != nullptr && (death == nullptr || !death->IsDead())) health->SetHealth(health->MaxHealth());
}

void FightDirector::Update() {
    using Engine::KeyCode;
    using Engine::Input::GetKeyDown;
    PollKeys();
    if (GetKeyDown(KeyCode::H)) HealPlayer();
    // Rolls wait for the framing to finish, while healing and the keys handled by PollKeys() are
    // not held back by playing_ here.
    if (roll != nullptr && playing_) {
        if (GetKeyDown(KeyCode::Q)) roll->Roll(B::Direction::Left);
        if (GetKeyDown(KeyCode::E)) roll->Roll(B::Direction::Right);
    }
    Refresh();
}

void FightDirector::Refresh() {
    ShowRound();
    char line[160];
    std::snprintf(line, sizeof line, "Alive %d   killed %d / %d", list->Count(), dead_, total_);
    liveText->SetText(line);
    // Health below zero is shown as zero: with -15 left of 100 the line reads "Health 0 / 100".
    // Before Start() has linked the player, both figures show as 0.
    const int hp = health != nullptr ? std::max(0, health->Health()) : 0;
    const int maxHp = health != nullptr ? health->MaxHealth() : 0;
    std::snprintf(line, sizeof line, "Health %d / %d   stamina %d%s", hp, maxHp, stamina != nullptr ? stamina->Stamina : 0,
                  player->isTired ? " (tired)" : "");
    playerText->SetText(line);
    const bool dead = death != nullptr && death->IsDead();
    // Death is tested first, so if the player is down when the round clears, the death notice is
    // the one shown.
    noticeText->SetText(dead ? "The player is down" : keys_.RoundCleared() ? kRoundClearedNotice : "");
}

bool RegisterFightScene(Engine::World& world, Content::ContentPack& pack, std::string* error) {
    return RegisterWaveScene(world, pack, kFightSceneName, kFightStageName, "the fight", &BuildFight, error);
}

}  // namespace Brannock::App
