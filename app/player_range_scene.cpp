/*
 * Builds and runs a practice range on one stage layout, where the hero walks, rolls and shoots at
 * standing targets while keys swap the gun, ammunition and character. Registration loads the
 * layout and stores a builder; the builder creates the objects and fills in the fields of
 * RangeDriver, which must be complete before its Start runs. The driver then repeats one cycle:
 * the player is held while the camera rides in, is released when the ride ends, and counts as
 * playing once the stage's framing is reached. The N key starts the cycle again at the next stage.
 * The `playing` flag ties these steps together and decides which keys act.
 */
#include "player_range_scene.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cards/card_setting.h"
#include "cards/damage_calculator.h"
#include "content/content_pack.h"
#include "content/scene_builder.h"
#include "content/scene_layout.h"
#include "monsters/monster_settings.h"
#include "platform/bars/bars.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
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
#include "player/camera/rail_controller.h"
#include "player/camera/stage_camera_rig.h"
#include "player/controller/player_controller.h"
#include "player/controller/player_factory.h"
#include "player/controller/player_hooks.h"
#include "player/controller/player_loadout.h"
#include "player/controller/player_template.h"
#include "player/input/joystick_input.h"
#include "player/movement/do_roll.h"
#include "player/movement/swipe_controller.h"
#include "player/movement/player_move_actor.h"
#include "player/stamina/stamina_bar_view.h"
#include "player/stamina/stamina_manager.h"
#include "player/stamina/tired_effect.h"
#include "player/target_body.h"
#include "player/weapons/weapon_interfaces.h"
#include "player/weapons/weapon_requester.h"
#include "player/weapons/weapon_setup.h"
#include "stage_assembly.h"
#include "stage_spots.h"
#include "state/global_data_controller.h"

namespace Brannock::App {
namespace {

namespace B = VeldmarkStudio::Brannock;
namespace Content = VeldmarkStudio::Brannock::Content;
using B::CardSetting;
using Engine::Color;
using Engine::Vector3;
using Engine::UI::RectSpec;
using G = B::GlobalDataController;

// A choice is an index from 0 to its count minus 1, added to 100, 200 or 300 to give the card
// type. Guns take the keys from 1 and ammunition those from 5, so a fifth gun would share key 5
// with the first ammunition.
constexpr int kGuns = 4;
constexpr int kAmmo = 3;
constexpr int kCharacters = G::ModelTypeCount;
constexpr int kTargetHealth = 120;

// A red flash over the screen when the player is hit.
class HitFlash final : public Engine::Component, public B::IDamageEffect {
public:
    Engine::Ref<Engine::UI::Image> Screen;
    void Show() override {
        Engine::UI::Image* s = Screen.get();
        if (s == nullptr) return;
        // A hit during an earlier fade starts the flash afresh. Without this the old fade would go
        // on working on the same image beside the new one.
        Engine::Tween::KillTweensOf(s);
        s->SetColor(Color{0.85f, 0.05f, 0.05f, 0.45f});
        Engine::Tween::Fade(s, 0.0f, 0.35f).SetEase(Engine::Ease::OutQuad);
    }
};

// Runs the range: the introduction, the hand-over to play, the keys and the panel.
class RangeDriver final : public Engine::Component, public B::IStageIntroduction {
public:
    // Borrowed, not owned: the pack has to live as long as the scene. This pointer, `player` and
    // `positionAxis` are used without a null test, so they must be set before Start.
    const Content::ContentPack* pack = nullptr;
    B::PlayerController* player = nullptr;
    B::StageCameraRig rig;
    Engine::Transform* positionAxis = nullptr;
    B::Stamina::StaminaManager* stamina = nullptr;
    Engine::BarFilledRenderer* staminaBar = nullptr;  // shown only in play, as the head-up display is
    std::vector<B::TargetBody*> targets;
    Engine::UI::Text* loadoutText = nullptr;
    Engine::UI::Text* stateText = nullptr;
    // Counted from 0 and used as an index into stageNames; the panel shows it plus one.
    int stage = kPlayerRangeStartStage;
    int stageCount = 1;
    int gun = 0;
    int ammo = 0;
    int character = 0;
    // Set once the play camera has flown into the stage's framing.
    bool playing = false;

    // Brings the range into its state before play, for the first ride as well as for each later
    // stage. The player, the walk and the follow camera are stopped before PlaceForStage moves
    // things to the new spots, and the ride is started last, when everything stands in place. What
    // is switched off here comes back in two steps, in Off and in FramingReached.
    void BeginIntroduction() {
        playing = false;
        // FramingReached adds this component once per round, so the one from the last round has to
        // go: it would keep moving the camera's mount during the ride, and each further round
        // would add another. On the first call there is none.
        if (auto* follow = positionAxis->gameObject()->GetComponent<VeldmarkStudio::Camera::CustomCamFollow>()) {
            Engine::Object::Destroy(follow);
        }
        player->Deactive();
        player->DoStop();
        if (rig.walk != nullptr) rig.walk->Stop();
        if (rig.follow != nullptr) rig.follow->SetActivate(false);
        SetLaser(false);
        if (rig.railCamera != nullptr) rig.railCamera->SetEnabled(true);
        if (staminaBar != nullptr) staminaBar->SetOpacity(0.0f);
        PlaceForStage();
        if (rig.introduction != nullptr) rig.introduction->Change(stage);
    }

    // The stage driver's part at the end of the ride: rail camera off, player free, follow on.
    void Off() override {
        // Gives back what BeginIntroduction took away, except the stamina bar and `playing`. Those
        // wait for FramingReached, so the Q, E and N keys do nothing yet.
        if (rig.railCamera != nullptr) rig.railCamera->SetEnabled(false);
        player->Active();
        player->DoStart();
        if (rig.follow != nullptr) rig.follow->SetActivate(true);
        if (rig.walk != nullptr) rig.walk->Run();
        SetLaser(true);
    }

    // Runs on the introduction's ChangeCompleteEvent, connected in Start. Play proper begins here:
    // the roll keys and N start to act and the stamina bar becomes visible.
    void FramingReached() {
        playing = true;
        if (staminaBar != nullptr) staminaBar->SetOpacity(1.0f);
        // From here the play camera's mount keeps its offset to the follow point.
        auto* follow = positionAxis->gameObject()->AddComponent<VeldmarkStudio::Camera::CustomCamFollow>();
        // The mount follows the same point as the rig's follow camera, so both move with one
        // target.
        follow->aheadTarget = rig.follow->followTarget;
        follow->fixY = true;
        if (rig.zoom != nullptr) rig.zoom->ZoomReset();
    }

    // Looks up the cards for the three current indices and puts them on the player. Gun 2,
    // ammunition 0 and character 1 give the card types 102, 200 and 301. All three are looked up
    // before anything is changed, so when one is not in the pack the player keeps the equipment it
    // had.
    void Equip() {
        const CardSetting* weapon = pack->FindCard(static_cast<CardSetting::CardType>(100 + gun));
        const CardSetting* bullets = pack->FindCard(static_cast<CardSetting::CardType>(200 + ammo));
        const CardSetting* body = pack->FindCard(static_cast<CardSetting::CardType>(300 + character));
        if (weapon == nullptr || bullets == nullptr || body == nullptr) return;
        // The global selection points at the pack's own cards. The cast only fits the pointer to
        // the type of the field; nothing is written through it here. The selection is set before
        // EquipPlayer, so code that reads it while equipping finds the new cards.
        G::SelectedWeaponCard = const_cast<CardSetting*>(weapon);
        G::SelectedAmmoCard = const_cast<CardSetting*>(bullets);
        G::SelectedCharacterCard = const_cast<CardSetting*>(body);
        B::EquipPlayer(*player, *weapon, *bullets, *body);
        // A new gun starts firing on the next aim: let the aim decision take its target afresh.
        if (B::LookAtAimedTarget* aim = player->LookAtAimedTarget.get()) aim->Reset();
        if (rig.zoom != nullptr) rig.zoom->ZoomReset();
        SetLaser(playing);
        RefreshLoadout();
    }

protected:
    void Start() override {
        if (rig.introduction != nullptr) {
            // The range is always this map, whatever map the lobby last chose: a longer map's
            // stage count would send the last stage's ride past the rail and never end it.
            rig.introduction->MaxLevel = stageCount;
            // Connected before BeginIntroduction starts the first ride, so that neither the call
            // to Off nor the completion event can come while nobody listens.
            rig.introduction->StageManager = this;
            rig.introduction->ChangeCompleteEvent.AddListener(this, &RangeDriver::FramingReached);
        }
        if (rig.zoom != nullptr) rig.zoom->UseDevelopmentKeys = false;  // Q and W walk and roll here
        // Gives the player its first equipment from the indices that BuildRange stored, before the
        // ride begins.
        Equip();
        BeginIntroduction();
    }

    void Update() override {
        using Engine::KeyCode;
        using Engine::Input::GetKeyDown;
        // Key presses only change these copies; the comparison further down then equips once per
        // frame at most. Several keys in one frame cost a single Equip, and pressing the key of
        // the gun already in hand does nothing.
        int newGun = gun, newAmmo = ammo, newCharacter = character;
        for (int i = 0; i < kGuns; ++i) {
            // Relies on the number keys having consecutive key codes: Alpha1 + 2 is the key 3 and
            // selects gun index 2. When two of them go down in the same frame, the higher one
            // wins.
            if (GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + i))) newGun = i;
        }
        for (int i = 0; i < kAmmo; ++i) {
            if (GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha5) + i))) newAmmo = i;
        }
        // The gamepad has one button for each list, so it steps onward from the current choice and
        // wraps, gun 3 going back to 0. Read after the number keys, it overrides them within a
        // frame.
        if (GetKeyDown(KeyCode::JoystickButton2)) newGun = (gun + 1) % kGuns;
        if (GetKeyDown(KeyCode::JoystickButton3)) newAmmo = (ammo + 1) % kAmmo;
        // The count is added before 1 is taken off because % keeps the sign of a negative number
        // in C++: from character 0, a plain -1 would stay -1 and be no valid index, whereas this
        // gives the last character.
        if (GetKeyDown(KeyCode::C) || GetKeyDown(KeyCode::JoystickButton4)) newCharacter = (character + kCharacters - 1) % kCharacters;
        if (GetKeyDown(KeyCode::V) || GetKeyDown(KeyCode::JoystickButton5)) newCharacter = (character + 1) % kCharacters;
        if (newGun != gun || newAmmo != ammo || newCharacter != character) {
            gun = newGun;
            ammo = newAmmo;
            character = newCharacter;
            Equip();
        }
        // The roll keys wait for `playing`, so they cannot move the hero while the camera is still
        // riding in.
        if (auto* roll = player->GetComponent<B::DoRoll>(); roll != nullptr && playing) {
            if (GetKeyDown(KeyCode::Q)) roll->Roll(B::Direction::Left);
            if (GetKeyDown(KeyCode::E) || GetKeyDown(KeyCode::JoystickButton1)) roll->Roll(B::Direction::Right);
        }
        if (GetKeyDown(KeyCode::R) || GetKeyDown(KeyCode::JoystickButton0)) {
            for (B::TargetBody* t : targets) t->Revive();
        }
        // Sets the value instead of subtracting from it, so pressing the key again does not drain
        // stamina any further.
        if (GetKeyDown(KeyCode::T) && stamina != nullptr) stamina->Stamina = 20;
        if (GetKeyDown(KeyCode::Y)) player->DamagedToMonster(5);
        // Asking for `playing` keeps a second press from starting a new ride in the middle of one.
        // The stage wraps: with three stages, 2 is followed by 0.
        if (GetKeyDown(KeyCode::N) && playing) {
            stage = (stage + 1) % stageCount;
            BeginIntroduction();
        }
        // Comes after the keys, so the panel already shows the stage, stamina and targets as this
        // frame's input left them.
        RefreshState();
    }

private:
    void SetLaser(bool on) {
        // The pointer is read afresh on every call because the equipment can change between calls.
        // A player without a requester, or a requester without a laser, is passed over.
        if (auto* requester = player->GetComponent<B::WeaponRequester>(); requester != nullptr && requester->LaserPointer != nullptr) {
            requester->LaserPointer->SetActivate(on);
        }
    }

    // The player, the follow points and the aim target at this stage's spots; the targets around it.
    void PlaceForStage() {
        // Moves the player's positioner and the rig's points to the stage's spots and returns
        // their parent. When that parent or its player spot is not found, the targets stay where
        // they were.
        Engine::Transform* spots = PlaceAtStageSpots(StageObjectName(), player->Positioner.get(), rig);
        if (spots == nullptr) return;
        // The targets stand in an arc ahead of the player, within the aim's reach, clear of props.
        Engine::Transform* start = spots->Find(std::string(Content::SceneNames::PlayerTarget));
        if (start == nullptr) return;
        // The overlap tests below ask the physics world, which has to learn of the transforms just
        // moved before its answers can be relied on.
        Engine::Physics::SyncTransforms();
        // Only colliders on these two layers can rule a place out; whatever stands on another
        // layer is not counted.
        constexpr Engine::LayerMask solid = Engine::MaskOf(Engine::Layers::Props) | Engine::MaskOf(Engine::Layers::Barrier);
        std::size_t placed = 0;
        // Tries up to 21 places, three rings of seven, the nearest ring first. The radii are 7.5,
        // 9 and 10.5, and the angles run from -45 to 45 degrees in steps of 15. A blocked place is
        // skipped and the same target tries the next one. When the places run out first, the
        // remaining targets are neither moved nor revived.
        for (int ring = 0; ring < 3 && placed < targets.size(); ++ring) {
            const float radius = 7.5f + 1.5f * static_cast<float>(ring);
            for (int k = 0; k < 7 && placed < targets.size(); ++k) {
                const float angle = (-45.0f + 15.0f * static_cast<float>(k)) * Engine::Mathf::Deg2Rad;
                // Angle 0 points along the world's z axis, whichever way the start spot is turned.
                // Ring 1 with k = 4 gives radius 9 at 15 degrees, which is about 2.3 to the side
                // and 8.7 ahead.
                const Vector3 at = start->position() + Vector3{radius * std::sin(angle), 0.0f, radius * std::cos(angle)};
                Engine::Collider* hit[1] = {};
                // The sphere reaches from 0.1 to 1.7 above the spot, so it covers a standing body
                // without touching ground at the spot's own height. One slot in the array is
                // enough, since the question is only whether there is a hit at all.
                if (Engine::Physics::OverlapSphereNonAlloc(at + Vector3{0.0f, 0.9f, 0.0f}, 0.8f, hit, solid,
                                                           Engine::QueryTriggerInteraction::Ignore) != 0) {
                    continue;
                }
                targets[placed]->transform()->SetPosition(at);
                // The target has to be in its new position before it is turned, since the
                // direction to the player's spot depends on it. The revival then lets each stage
                // begin with the placed targets standing.
                targets[placed]->transform()->LookAt(start->position());
                targets[placed]->Revive();
                ++placed;
            }
        }
    }

    // The index stays in range because `stage` wraps at stageCount, which BuildRange takes from
    // the same list as the names. With no names the result is empty.
    [[nodiscard]] std::string StageObjectName() const { return stageNames.empty() ? std::string() : stageNames[static_cast<std::size_t>(stage)]; }

    void RefreshLoadout() {
        if (loadoutText == nullptr) return;
        const auto name = [this](int type) {
            const CardSetting* c = pack->FindCard(static_cast<CardSetting::CardType>(type));
            // Equip calls RefreshLoadout only after finding all three cards, so the question mark
            // is a fallback for calls from elsewhere.
            return c != nullptr ? c->name : std::string("?");
        };
        loadoutText->SetText(name(100 + gun) + "  /  " + name(200 + ammo) + "  /  " + name(300 + character));
    }

    void RefreshState() {
        if (stateText == nullptr) return;
        int standing = 0;
        for (const B::TargetBody* t : targets) standing += t->IsDead() ? 0 : 1;
        char line[160];
        const int s = stamina != nullptr ? stamina->Stamina : 0;
        // Without a stamina manager the line shows 0. snprintf never writes past the buffer; a
        // longer line would be cut off.
        std::snprintf(line, sizeof line, "stamina %d%s   targets %d / %d   stage %d", s, player->isTired ? " (tired)" : "", standing,
                      static_cast<int>(targets.size()), stage + 1);
        stateText->SetText(line);
    }

public:
    // One name per stage in the layout's order, filled in by BuildRange. PlaceForStage uses the
    // current one to find the stage's spots.
    std::vector<std::string> stageNames;
};

// Places a line from the panel's top left corner, so a more negative y lies further down.
Engine::UI::Text* PanelLine(Engine::Transform* panel, const char* name, float y, const char* text, int size, Color c) {
    return Engine::UI::CreateText(panel, name, RectSpec::At({0, 1}, {0, 1}, {16, y}, {400, 28}), text, size, c,
                                  Engine::UI::TextAnchor::MiddleLeft);
}

// Assembles the range in the current world, in an order set by what each part needs: the stage
// scene before the camera rig that takes parts from it, the templates before the factory makes the
// player, and the player before the driver that holds it.
void BuildRange(const Content::ContentPack& pack, const Content::SceneLayout& layout) {
    Engine::World& world = Engine::World::Current();
    InstallUiBasics(world);

    // The selection the lobby would have made (the saved one when the game state runs).
    const LoadoutIndices saved = SavedLoadout();
    // These are only handed to the driver at the end; the cards themselves are put on by its first
    // Equip.
    const int gun = saved.gun, ammo = saved.ammo, character = saved.character;
    // The calculator is reached through a shared instance, so one is created only when none exists
    // yet.
    if (B::DamageCalculator::Instance == nullptr) Engine::GameObject::Create("DamageCalculator")->AddComponent<B::DamageCalculator>();

    Content::BuiltStageScene built = Content::BuildStageScene(layout);
    B::RegisterWeaponTemplates(world);
    B::RegisterPlayerTemplates(world);
    Engine::GameObject* root = Engine::GameObject::Create("Player Range");
    B::AddWeaponSceneParts(*root, pack);

    Engine::GameObject* stickObject = Engine::GameObject::Create("Move Joystick", root->transform());
    // Takes the left half of the screen and leaves the right half to the swipe zone, so that a
    // walking drag and a rolling drag start in different places.
    stickObject->AddComponent<Engine::Joystick>("Move")->SetArea({0.0f, 0.0f, 0.5f, 1.0f});
    Engine::GameObject::Create("JoystickInput", root->transform())->AddComponent<VeldmarkStudio::Common::JoystickInput>();

    B::StageCameraRig rig = B::BuildStageCameraRig(layout, built);
    if (built.mainCamera != nullptr) {
        if (auto* brain = built.mainCamera->GetComponent<Engine::CameraBrain>()) brain->defaultBlend = 1.2f;
    }

    // Screen: the tint of a tired player, the hit flash, the panel and the hint.
    Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas("Player Range Canvas", 10);
    Engine::Transform* c = canvas->transform();
    Engine::UI::Image* tint = Engine::UI::CreateImage(c, "Tired Screen", RectSpec::Fill(), "UI/White", Color{0.6f, 0.05f, 0.05f, 0.0f});
    // The tint, the flash, the panel and the hint strip all give up the pointer. The swipe zone is
    // the one image here that keeps it, so a drag begun over any of the others is not caught by
    // them.
    tint->SetRaycastTarget(false);
    tint->gameObject()->SetActive(false);
    auto* tired = Engine::GameObject::Create("TiredEffect", root->transform())->AddComponent<B::UI::TiredEffect>();
    tired->Screen = tint;
    tired->Color = Color{0.6f, 0.05f, 0.05f, 0.0f};
    tired->endValue = 0.35f;
    Engine::UI::Image* flash = Engine::UI::CreateImage(c, "Hit Flash", RectSpec::Fill(), "UI/White", Color{0.85f, 0.05f, 0.05f, 0.0f});
    flash->SetRaycastTarget(false);
    Engine::GameObject::Create("Hit Flash Effect", root->transform())->AddComponent<HitFlash>()->Screen = flash;

    // A quick drag on the right half of the screen rolls the hero that way.
    Engine::UI::Image* swipeZone = Engine::UI::CreateImage(c, "Swipe Zone", RectSpec::At({1.0f, 0.5f}, {1.0f, 0.5f}, {0, 0}, {640, 720}),
                                                           "UI/White", Color{1.0f, 1.0f, 1.0f, 0.0f});
    auto* swipe = swipeZone->gameObject()->AddComponent<B::SwipeController>();
    // Kept small in the corner: the targets stand ahead of the hero, up the picture.
    Engine::UI::Image* panel = Engine::UI::CreateImage(c, "Panel", RectSpec::At({0, 1}, {0, 1}, {16, -16}, {430, 106}), "UI/Panel",
                                                       Color{0.08f, 0.09f, 0.12f, 0.72f});
    panel->SetRaycastTarget(false);
    Engine::Transform* p = panel->transform();
    PanelLine(p, "Title", -8, "PLAYER RANGE", 22, Color{1.0f, 0.82f, 0.35f, 1.0f});
    Engine::UI::Text* loadout = PanelLine(p, "Loadout", -40, "", 19, Color::white());
    Engine::UI::Text* state = PanelLine(p, "State", -70, "", 17, Color{0.85f, 0.88f, 0.95f, 1.0f});
    Engine::UI::Image* strip = Engine::UI::CreateImage(c, "Hint Strip", RectSpec::At({0.5f, 0}, {0.5f, 0}, {0, 14}, {1240, 44}), "UI/Panel",
                                                       Color{0.08f, 0.09f, 0.12f, 0.7f});
    strip->SetRaycastTarget(false);
    Engine::UI::CreateText(strip->transform(), "Hint", RectSpec::Fill(),
                           "WASD / stick  walk     swipe  roll     1-4  gun     5-7  ammo     C / V  character     Q / E  roll     R  targets     T  tire     Y  hit     N  next stage",
                           18, Color{1.0f, 1.0f, 1.0f, 0.95f});

    // Stamina, shown as a bar under the player.
    Engine::GameObject* staminaObject = Engine::GameObject::Create("StaminaManager", root->transform());
    Engine::GameObject* barObject = Engine::GameObject::Create("Stamina Bar", root->transform());
    barObject->AddComponent<Engine::Bar>();
    auto* barFollow = barObject->AddComponent<Engine::BarFollowObject>();
    barFollow->SetWorldOffset({0.0f, -0.25f, 0.0f});
    barFollow->SetScreenOffset({0.0f, -18.0f});
    auto* barRenderer = barObject->AddComponent<Engine::BarFilledRenderer>();
    barRenderer->SetSize({90.0f, 10.0f});
    auto* barView = barObject->AddComponent<B::Stamina::StaminaBarView>();
    auto* stamina = staminaObject->AddComponent<B::Stamina::StaminaManager>();
    stamina->PlayerCanvasPresenter = barView;
    stamina->FilledRenderer = barRenderer;
    // The bar takes its first colour from the manager, so that the two agree from the start.
    barRenderer->SetBarColor(stamina->StaminaColor);

    // The player, as the stage's factory makes it.
    auto* factory = Engine::GameObject::Create("PlayerFactory", root->transform())->AddComponent<B::PlayerFactory>();
    factory->playerConfig = pack.player;
    factory->FollowCameraTarget = rig.follow;
    Engine::GameObject* playerObject = factory->Initialize();
    // Without a player the build ends here: the stage and the screen exist, but there are no
    // targets and no driver.
    if (playerObject == nullptr) return;
    auto* controller = playerObject->GetComponent<B::PlayerController>();
    auto* roll = playerObject->AddComponent<B::DoRoll>();
    roll->SetAnimator(controller->Animator.get());
    // The swipe zone was made before the player, so its event can be connected only now that the
    // roll component exists.
    swipe->swipeEvent.AddListener(roll, &B::DoRoll::Roll);
    barFollow->SetFollowObject(playerObject);
    if (rig.follow != nullptr) rig.follow->player = playerObject;

    // Target bodies; each kill reaches the player as a monster death would.
    const B::MonsterSettings* settings = pack.FindMonster(B::MonsterSettings::MonsterID::WeakZombie);
    auto* driver = root->AddComponent<RangeDriver>();
    for (int i = 0; i < kPlayerRangeTargets; ++i) {
        // All targets start at the origin; the first PlaceForStage spreads them over the arc. The
        // names count from 1.
        B::TargetBody* t = B::TargetBody::Create(root->transform(), Vector3{}, kTargetHealth, settings, "Target " + std::to_string(i + 1));
        t->GetZeroHealthEvent().AddListener([] {
            // The player is looked up when the target dies and is not captured, so the listener
            // holds no pointer that could outlive it. With no player at that moment nothing is
            // sent.
            if (B::PlayerController* pc = B::PlayerController::Instance) pc->MonsterDeadEvent.Invoke();
        });
        driver->targets.push_back(t);
    }
    // The fields are filled in after AddComponent, which works because Start runs later. A new
    // field that Start, Equip or BeginIntroduction reads has to be set here as well.
    driver->pack = &pack;
    driver->player = controller;
    driver->rig = rig;
    driver->positionAxis = built.cameraPositionAxis;
    driver->stamina = stamina;
    driver->staminaBar = barRenderer;
    driver->loadoutText = loadout;
    driver->stateText = state;
    driver->gun = gun;
    driver->ammo = ammo;
    driver->character = character;
    driver->stageCount = static_cast<int>(layout.stagePositions.size());
    for (const auto& s : layout.stagePositions) driver->stageNames.push_back(s.name);
    // The preset start stage may lie beyond a short layout. With three stages only 0 to 2 are
    // valid, so a preset of 3 falls back to 0.
    if (driver->stage >= driver->stageCount) driver->stage = 0;
}

}  // namespace

// Loads the layout at registration, so that a pack without it is reported to the caller at once
// and not when the scene is opened. On failure nothing is registered and false is returned;
// `error` may be null when the caller does not want the text.
bool RegisterPlayerRangeScene(Engine::World& world, const Content::ContentPack& pack, std::string* error) {
    Content::SceneLayoutSet layouts = Content::LoadSceneLayouts(pack.directory);
    const Content::SceneLayout* layout = layouts.Find(kPlayerRangeStageName);
    if (layout == nullptr) {
        if (error != nullptr) {
            *error = std::string("the player range needs the stage scene layout \"") + kPlayerRangeStageName + "\" in " +
                     Content::SceneLayoutDirectory(pack.directory).string();
        }
        return false;
    }
    // `layout` points into `layouts`, which ends with this function. The builder therefore keeps
    // its own shared copy, which stays good each time the scene is built.
    auto kept = std::make_shared<const Content::SceneLayout>(*layout);
    // Unlike the layout, the pack is not copied. The builder, and later the driver, hold only its
    // address, so the pack has to outlive the registered scene.
    const Content::ContentPack* packRef = &pack;
    world.RegisterScene(kPlayerRangeSceneName, [kept, packRef] { BuildRange(*packRef, *kept); });
    return true;
}

}  // namespace Brannock::App
