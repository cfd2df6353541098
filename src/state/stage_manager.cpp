/*
 * Runs a battle stage from the camera intro to the return to the lobby. Awake picks a stage
 * position and wires the events: the intro's end calls Load, the countdown's end calls
 * CountingEnd, and the monster list running empty calls RoundEnd. RoundEnd leads to the card
 * popup, whose button starts the next round through RoundStart. Death and revival arrive through
 * PlayerDeathHooks and share the player, health and HUD references that Initialize sets. Most
 * collaborators are optional, so steps check for null and skip what is absent.
 */
#include "state/stage_manager.h"

#include <cmath>

#include "cards/card_setting.h"
#include "cards/damage_calculator.h"
#include "economy/currency/coin_presenter.h"
#include "economy/currency/gem_presenter.h"
#include "economy/experience/exp_presenter.h"
#include "economy/music/song_manager.h"
#include "feedback/ui_player_canvas.h"
#include "feedback/ui_wave_count.h"
#include "lobby/popups/popups_manager.h"
#include "lobby/popups/ui_click_icon_presenter.h"
#include "monsters/entity/monster_factory.h"
#include "monsters/monster_settings.h"
#include "monsters/entity/monster_list.h"
#include "monsters/health/do_die_for_player.h"
#include "monsters/health/health_bar.h"
#include "platform/audio/audio.h"
#include "platform/camera/virtual_camera.h"
#include "platform/input/input.h"
#include "platform/input/joystick.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/time.h"
#include "platform/ui/button.h"
#include "platform/uikit/popup.h"
#include "platform/uikit/popup_opener.h"
#include "player/aim/auto_fire_control.h"
#include "player/aim/look_at_aimed_target.h"
#include "player/camera/cam_follow.h"
#include "player/camera/camera_move_controller.h"
#include "player/camera/camera_native_walk.h"
#include "player/camera/camera_zoom.h"
#include "player/camera/follow_camera_target.h"
#include "player/camera/positioner.h"
#include "player/controller/player_controller.h"
#include "player/controller/player_factory.h"
#include "player/controller/player_hit.h"
#include "player/controller/player_loadout.h"
#include "player/controller/player_template.h"
#include "player/gun_settings.h"
#include "player/handheld_controller.h"
#include "player/monster_links/monster_links.h"
#include "player/movement/move.h"
#include "player/movement/shield_effect.h"
#include "player/weapons/weapon_interfaces.h"
#include "player/weapons/weapon_requester.h"
#include "state/global_data_controller.h"
#include "state/monster_spawn_schedule_manager.h"
#include "state/slow_motion_time_manager.h"
#include "state/stage_parts.h"
#include "state/start_counter.h"
#include "state/ui_canvas_for_in_game.h"

namespace VeldmarkStudio::Brannock {

using G = GlobalDataController;

namespace {

constexpr const char* kMoveJoystick = "Move";

// Cards match by name, not by address, so two objects holding the same card count as unchanged. A
// missing card matches only another missing card.
bool SameCard(const CardSetting* a, const CardSetting* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return a->name == b->name;
}

// An index outside the list is dropped without an error, so a card type with no record entry adds
// no play time.
void AddPlayTime(std::vector<G::Data::AchievementRecord>& list, int index, double seconds) {
    if (index >= 0 && index < static_cast<int>(list.size())) list[static_cast<std::size_t>(index)].PlayTime += seconds;
}

}  // namespace

// Copies the scene references, name lists and callbacks. Run state such as the player, health,
// stopwatch, coroutine handles and the paid and left flags is not copied, so a clone starts its
// own stage. A new field that a clone must keep has to be added to this list.
StageManager::StageManager(const StageManager& other)
    : Engine::Component(other), StageNames(other.StageNames), CustomCamFollow(other.CustomCamFollow),
      FollowCameraTarget(other.FollowCameraTarget), VirtualCamera(other.VirtualCamera), CameraNativeWalk(other.CameraNativeWalk),
      PlayerFactory(other.PlayerFactory), MonsterRequester(other.MonsterRequester),
      MonsterSpawnScheduleManager(other.MonsterSpawnScheduleManager), PlayerPositioner(other.PlayerPositioner),
      FollowCameraPositioner(other.FollowCameraPositioner), DoNotEnterPositioner(other.DoNotEnterPositioner),
      AimSolverTargetPositioner(other.AimSolverTargetPositioner), StartCounter(other.StartCounter),
      CardSelectPopupOpener(other.CardSelectPopupOpener), PlayerCanvasPresenter(other.PlayerCanvasPresenter),
      BoomEffectTemplate(other.BoomEffectTemplate), BeamAura(other.BeamAura), ClickIconPresenter(other.ClickIconPresenter),
      WaveCountPresent(other.WaveCountPresent), DoNotEnterSign(other.DoNotEnterSign), MonsterList(other.MonsterList),
      StagePositionNames(other.StagePositionNames), PlayerBuilt(other.PlayerBuilt), CardPopupOpened(other.CardPopupOpened) {}

// ---- Creation and start.

void StageManager::Awake() {
    Instance = this;
    // References that are already set win; the scene search fills just the empty ones.
    // CameraMoveController is the exception and is looked up each time.
    if (MonsterRequester.get() == nullptr) MonsterRequester = Engine::FindObjectOfType<Brannock::MonsterRequester>();
    if (MonsterSpawnScheduleManager.get() == nullptr) {
        MonsterSpawnScheduleManager = Engine::FindObjectOfType<Brannock::MonsterSpawnScheduleManager>(true);
    }
    if (PlayerFactory.get() == nullptr) PlayerFactory = Engine::FindObjectOfType<Brannock::PlayerFactory>();
    if (FollowCameraTarget.get() == nullptr) FollowCameraTarget = Engine::FindObjectOfType<Brannock::FollowCameraTarget>();
    if (StartCounter.get() == nullptr) StartCounter = Engine::FindObjectOfType<Brannock::StartCounter>(true);
    if (ClickIconPresenter.get() == nullptr) ClickIconPresenter = Engine::FindObjectOfType<UI::UIClickIconPresenter>(true);
    CameraMoveController = Engine::FindObjectOfType<Brannock::CameraMoveController>();
    if (MonsterList.get() == nullptr) MonsterList = Engine::FindObjectOfType<Brannock::MonsterList>();
    if (WaveCountPresent.get() == nullptr) WaveCountPresent = Engine::FindObjectOfType<UI::MVP::UIWaveCountPresent>(true);

    // CountingEnd makes one pass per entry in StageNames, so this entry guarantees that at least
    // one pass starts the spawning.
    StageNames.emplace_back(kReadyStageName);
    if (SongManager* music = SongManager::Instance) music->PlayBattleSong(Engine::Random::Range(0, SongManager::BattleSongCount));

    int map = 0;
    if (const G* data = G::Instance) map = data->SelectedMap();
    // A map number outside MaxStages falls back to map 0, which keeps the lookup below in bounds.
    if (map < 0 || map >= static_cast<int>(G::MaxStages.size())) map = 0;
    int positions = G::MaxStages[static_cast<std::size_t>(map)];
    // A layout with fewer positions than the map's figure must not send the rail off its end.
    if (!StagePositionNames.empty() && static_cast<int>(StagePositionNames.size()) < positions) {
        positions = static_cast<int>(StagePositionNames.size());
    }
    // With a map figure of 5 but three position names, positions is 3 and the pick is 0, 1 or 2.
    // The schedule, the intro and the field items all work from this one value, so it is chosen
    // before they are told.
    StageIndex = Engine::Random::Range(0, positions);
    if (Brannock::MonsterSpawnScheduleManager* schedule = MonsterSpawnScheduleManager.get()) {
        schedule->StageIndex = StageIndex;
        // CallPopup invokes this event at the end of a round, which is how the schedule learns of
        // it.
        CallPopupEvent.AddListener(schedule, &Brannock::MonsterSpawnScheduleManager::IsEndRound);
    }
    if (Brannock::CameraMoveController* intro = CameraMoveController.get()) {
        intro->StageManager = this;
        intro->MaxLevel = positions;
        // Load is reached through this event, so it runs when the camera intro reports completion
        // and not straight after NextStage.
        intro->ChangeCompleteEvent.AddListener(this, &StageManager::Load);
    }
    if (Brannock::StartCounter* counter = StartCounter.get()) counter->EndEvent().AddListener(this, &StageManager::CountingEnd);
}

void StageManager::Start() {
    if (Brannock::MonsterList* list = MonsterList.get()) list->ListEmptyEvent.AddListener(this, &StageManager::RoundEnd);
    // The stick stays disabled through the intro and the countdown; CountingEnd enables it again.
    if (Engine::Joystick::Find(kMoveJoystick) != nullptr) Engine::Joystick::DisableJoystick(kMoveJoystick);
    if (IFieldItems* items = StageParts::FieldItems) items->SetStageIndex(StageIndex);
}

void StageManager::OnDestroy() {
    // Another manager may already have put itself in Instance; its pointer must not be wiped by
    // this one going away.
    if (Instance == this) Instance = nullptr;
    PlayerDeathHooks& hooks = PlayerDeathHooks::Current();
    hooks.PlayerDead = nullptr;
    hooks.PlayerResurrection = nullptr;
}

// ---- Building the player.

void StageManager::FirstStage() {
    // The player has to exist first: NextStage stops its controller and moves it to the stage. If
    // the build fails, Initialize returns early and the camera intro still runs.
    Initialize();
    NextStage();
}

// Builds the player, links its health to the monsters' side, equips the selected cards and leaves
// it stopped for the intro. Without a factory, a player object or a PlayerController it returns
// before any state here is set.
void StageManager::Initialize() {
    Brannock::PlayerFactory* factory = PlayerFactory.get();
    Engine::GameObject* player = factory != nullptr ? factory->Initialize() : nullptr;
    if (player == nullptr) return;
    PlayerController* controller = player->GetComponent<PlayerController>();
    if (controller == nullptr) return;
    playerController = controller;
    WeaponRequester = player->GetComponent<Brannock::WeaponRequester>();
    Move = controller->Move;
    G::Player = player->transform();
    if (Brannock::FollowCameraTarget* follow = FollowCameraTarget.get()) follow->player = player;
    // The callback runs before the health link below, so health_ and death_ are not yet set for
    // this player while it executes.
    if (PlayerBuilt) PlayerBuilt(*controller);

    const int maxHealth = PlayerMaxHealth();
    const PlayerMonsterLink link = LinkPlayerToMonsters(*controller, maxHealth);
    health_ = link.health;
    death_ = link.death;
    InstallDeathHooks();
    // The player must not act during the intro and countdown; Off is the counterpart that
    // activates and starts it.
    controller->Deactive();
    controller->DoStop();
    if (UI::UIPlayerCanvasPresenter* hud = PlayerCanvasPresenter.get()) {
        hud->UpdateMaxHP(maxHealth);
        hud->ResetHP();
    }

    // Passing true equips the gun even when the cards equal the previous ones, because this new
    // player holds none from this manager yet.
    ApplyCardsSelectedRobby(*controller, true);
    ConnectNewGun();
    // The laser stays dark during the intro; Load switches it on.
    if (Brannock::WeaponRequester* r = WeaponRequester.get(); r != nullptr && r->LaserPointer != nullptr) r->LaserPointer->SetActivate(false);

    // The rate is a percentage: base health 200 at rate 50 gives 200 * 50 * 0.01 = 100, rounded to
    // the nearest whole number. This follows ResetHP above, which would otherwise overwrite the
    // reduced figure on the HUD.
    if (G::NoEnergyStart) {
        // From the base health, not the card-raised maximum.
        const int reduced = static_cast<int>(std::lround(G::PlayerHealth * G::NoEnergyStartHealthPointRate * 0.01));
        if (HealthBar* h = health_.get()) h->SetHealth(reduced);
        if (UI::UIPlayerCanvasPresenter* hud = PlayerCanvasPresenter.get()) hud->UpdateCurrentHP(reduced);
    }
    // Comes last because it writes the flag into the player, health bar and HUD, which are all
    // connected by now.
    SetImmortal(false);
}

// The hooks capture nothing and look the manager up when they fire, so a call while Instance is
// null does nothing.
void StageManager::InstallDeathHooks() {
    PlayerDeathHooks& hooks = PlayerDeathHooks::Current();
    // Through the live instance: a later scene's manager takes the hooks over.
    hooks.PlayerDead = [] {
        if (StageManager* m = StageManager::Instance) m->PlayerDead();
    };
    hooks.PlayerResurrection = [] {
        if (StageManager* m = StageManager::Instance) m->PlayerResurrection();
    };
}

// The base health goes through the damage calculator when there is one; without it the base health
// is the maximum.
int StageManager::PlayerMaxHealth() const {
    return DamageCalculator::Instance != nullptr ? DamageCalculator::Instance->GetMaxHealth(G::PlayerHealth) : G::PlayerHealth;
}

// The death component decides when it exists, and the controller's flag is the fallback. With
// neither, the player counts as alive, so the timer in RoundEndPopupRoutine can still run out.
bool StageManager::IsPlayerAlive() const {
    const DoDieForPlayer* death = death_.get();
    if (death != nullptr) return !death->IsDead();
    const PlayerController* controller = playerController.get();
    return controller == nullptr || controller->IsAlived;
}

// The controller keeps its own gun reference, so this must run again after a swap or it would go
// on using the previous gun.
void StageManager::ConnectNewGun() {
    PlayerController* controller = playerController.get();
    Brannock::WeaponRequester* requester = WeaponRequester.get();
    if (controller != nullptr && requester != nullptr) controller->Gun = requester->Gun;
}

// Brings the player's gun, ammo and character in line with the selected cards. Initialize calls it
// with isFirst true, RoundStart with false. A changed weapon or ammo card means a new gun;
// unchanged cards keep the gun but recompute its settings.
void StageManager::ApplyCardsSelectedRobby(PlayerController& player, bool isFirst) {
    const CardSetting* weapon = G::SelectedWeaponCard;
    const CardSetting* ammo = G::SelectedAmmoCard;
    const bool changed = !SameCard(G::PreviousWeaponCard, weapon) || !SameCard(G::PreviousAmmoCard, ammo);
    if (changed || isFirst) {
        // The swap takes the old gun's muzzle flash down with the gun.
        if (weapon != nullptr && ammo != nullptr) EquipGun(player, *weapon, *ammo);
        ConnectNewGun();
        // A first equip skips the reload; a swap between rounds reloads the new gun.
        if (changed && !isFirst && player.Gun != nullptr) player.Gun->Reload();
    } else {
        // The settings are recomputed before UpdateMaxAmmo, so the refill uses the new maximum. If
        // cards raise it from 30 to 36, the gun is filled to 36.
        if (G* data = G::Instance; data != nullptr && data->SelectedGunSetting() != nullptr && G::SelectedBaseGunSetting != nullptr) {
            GunSettings* working = data->SelectedGunSetting();
            *working = G::UpdateGunSettingByCards(*working);
        }
        UpdateMaxAmmo();
        ConnectNewGun();
        if (player.Gun != nullptr) player.Gun->Reload();
    }
    // What is in the hand now is what a later pick is compared with.
    G::PreviousWeaponCard = G::SelectedWeaponCard;
    // Must come after the comparison above; updating earlier would make each pick look unchanged.
    G::PreviousAmmoCard = G::SelectedAmmoCard;
    // Character card types start at 300, so type 302 shows character 2.
    if (const CardSetting* character = G::SelectedCharacterCard) ShowCharacter(player, static_cast<int>(character->Type()) - 300);
    // Play time is measured from here; Record stops the clock at the round's end or at death.
    StartTimeWatch();
}

// Fills the working gun settings to their maximum and then resets the HUD's ammo display, in that
// order so the display follows the new count.
void StageManager::UpdateMaxAmmo() {
    if (G* data = G::Instance; data != nullptr && data->SelectedGunSetting() != nullptr) {
        GunSettings* working = data->SelectedGunSetting();
        working->SetCurrentAmmo(working->MaxAmmo());
    }
    if (UI::UIPlayerCanvasPresenter* hud = PlayerCanvasPresenter.get()) hud->ResetAmmo();
}

// ---- The opening move.

void StageManager::NextStage() {
    // On switches to the intro camera and stops the player before anything is moved. The intro
    // then travels to StageIndex and its completion leads to Load.
    On();
    PlaceOnStage();
    if (Brannock::CameraMoveController* intro = CameraMoveController.get()) intro->Change(StageIndex);
}

// Puts the stage in intro mode: virtual camera on, follow rig, player and sign off. Leaving this
// mode is split between Load, which brings back the sign and the follow rig, and Off, which ends
// the virtual camera and frees the player.
void StageManager::On() {
    if (VeldmarkStudio::Camera::CustomCamFollow* follow = CustomCamFollow.get()) {
        follow->SetEnabled(false);
        // The rig's local offset is zeroed while it is disabled, so it does not carry an old
        // offset when Load enables it later.
        follow->transform()->SetLocalPosition({});
    }
    if (Engine::VirtualCamera* v = VirtualCamera.get()) v->SetEnabled(true);
    if (Brannock::CameraNativeWalk* walk = CameraNativeWalk.get()) walk->Stop();
    if (PlayerController* controller = playerController.get()) {
        controller->Deactive();
        controller->DoStop();
    }
    if (Brannock::FollowCameraTarget* follow = FollowCameraTarget.get()) follow->SetActivate(false);
    if (Engine::GameObject* sign = DoNotEnterSign.get()) sign->SetActive(false);
    if (IStageFog* fog = StageParts::Fog) fog->DencityChange(kIntroFogIndex);
    Invoke([this] { DelayCameraWhoosh(); }, kWhooshDelay);
}

void StageManager::DelayCameraWhoosh() {
    if (Engine::AudioSystem* audio = Engine::AudioSystem::CurrentOrNull()) {
        audio->FireCustomEvent("SFX_CinematicCameraWhoosh", transform()->position());
    }
}

// Does not touch CustomCamFollow; Load enables that after its own delay.
void StageManager::Off() {
    if (Engine::VirtualCamera* v = VirtualCamera.get()) v->SetEnabled(false);
    if (PlayerController* controller = playerController.get()) {
        controller->Active();
        controller->DoStart();
    }
    if (Brannock::FollowCameraTarget* follow = FollowCameraTarget.get()) follow->SetActivate(true);
    if (IStageFog* fog = StageParts::Fog) fog->SmoothDisable();
}

// Moves the player, camera, sign and aim target to the marked spots of the chosen stage position.
// Objects are found by name, so renaming the stage object or its spots in the scene silently
// leaves things where they were. NextStage and Load both call it, and repeating it just sets the
// same targets again.
void StageManager::PlaceOnStage() {
    if (StageIndex < 0 || StageIndex >= static_cast<int>(StagePositionNames.size())) return;
    Engine::GameObject* stage = Engine::GameObject::Find(StagePositionNames[static_cast<std::size_t>(StageIndex)]);
    if (stage == nullptr) return;
    Engine::Transform* spots = stage->transform()->Find("Positioner Targets");
    if (spots == nullptr) return;
    // A missing positioner or spot skips that one object and the others are still placed.
    const auto place = [&](Positioner* p, const char* spot) {
        if (p == nullptr) return;
        if (Engine::Transform* t = spots->Find(spot)) {
            p->Target = t;
            p->Move();
        }
    };
    place(PlayerPositioner.get(), "Player Spawn");
    place(FollowCameraPositioner.get(), "Follow Camera Spawn");
    // Runs after the player and the follow camera have been moved, so the target is repositioned
    // against their new places.
    if (Brannock::FollowCameraTarget* follow = FollowCameraTarget.get()) follow->Reposition();
    place(DoNotEnterPositioner.get(), "Do Not Enter Spot");
    place(AimSolverTargetPositioner.get(), "Aim Target Spot");
}

// Takes over when the camera intro completes: restores the scene, shows the HUD and starts the
// countdown, whose end calls CountingEnd.
void StageManager::Load() {
    if (Brannock::CameraNativeWalk* walk = CameraNativeWalk.get()) walk->Run();
    PlaceOnStage();
    if (Engine::GameObject* sign = DoNotEnterSign.get()) sign->SetActive(true);
    // The follow rig is enabled after a delay, not in the same step as the placement above.
    StartCoroutine(WaitThenAct(kFollowRigDelay,
                               [this] {
                                   if (VeldmarkStudio::Camera::CustomCamFollow* follow = CustomCamFollow.get()) follow->SetEnabled(true);
                               }),
                   "WaitThenAct");
    if (Brannock::StartCounter* counter = StartCounter.get()) counter->Count();
    if (UI::UIPlayerCanvasPresenter* hud = PlayerCanvasPresenter.get()) hud->SetActivate(true);
    ConnectPlayerAndUIPlayerCanvas();
    DoBoomEffect();
    if (Brannock::WeaponRequester* r = WeaponRequester.get(); r != nullptr && r->LaserPointer != nullptr) r->LaserPointer->SetActivate(true);
    if (Engine::GameObject* aura = BeamAura.get()) aura->SetActive(false);
}

// The action is taken by value so that it lives in the coroutine's frame; a reference could dangle
// once the caller returns during the wait. The check matters because calling an empty
// std::function throws.
Engine::Routine StageManager::WaitThenAct(float seconds, std::function<void()> action) {
    co_await Engine::Wait::Seconds(seconds);
    if (action) action();
}

// Load calls this for the first connection and PlayerResurrection calls it again, because death
// removes the damage listeners. Without a health bar the HUD still follows the player but gets no
// damage events.
void StageManager::ConnectPlayerAndUIPlayerCanvas() {
    UI::UIPlayerCanvasPresenter* hud = PlayerCanvasPresenter.get();
    PlayerController* controller = playerController.get();
    if (hud == nullptr || controller == nullptr) return;
    hud->FollowPlayer(controller->gameObject());
    if (HealthBar* h = health_.get()) hud->ConnectDemagedListener(*h);
}

void StageManager::DoBoomEffect() {
    PlayerController* controller = playerController.get();
    if (controller == nullptr) return;
    // An unset or unregistered template skips the visual effect; the vibration below is still
    // tried.
    if (!BoomEffectTemplate.empty() && Engine::World::Current().FindTemplate(BoomEffectTemplate) != nullptr) {
        if (Engine::GameObject* boom = Engine::Instantiate(BoomEffectTemplate)) boom->transform()->SetPosition(controller->transform()->position());
    }
    const G* data = G::Instance;
    // The player's vibration setting is respected here, and without the saved data there is no
    // vibration at all.
    if (data == nullptr || !data->VibrationValue()) return;
    if (auto* handheld = Common::HandheldController::Instance; handheld != nullptr && handheld->MyVibrate != nullptr) {
        // A failing vibration service must not stop the stage.
        try {
            handheld->MyVibrate->DoVibrate(kBoomVibrationMilliseconds);
        } catch (...) {
        }
    }
}

// ---- Rounds.

void StageManager::CountingEnd() {
    if (UICanvasForInGame* canvas = UICanvasForInGame::Instance) canvas->SetActive(true);
    // Awake added an entry to StageNames, so the body runs at least once; further names would
    // repeat all of these start calls.
    for (std::size_t i = 0; i < StageNames.size(); ++i) {
        if (Brannock::MonsterSpawnScheduleManager* schedule = MonsterSpawnScheduleManager.get()) schedule->SpawnStart();
        if (Engine::Joystick::Find(kMoveJoystick) != nullptr) Engine::Joystick::EnableJoystick(kMoveJoystick);
        if (CameraZoom* zoom = CameraZoom::Instance) zoom->ZoomReset();
        if (IFieldItems* items = StageParts::FieldItems) items->RunSchedulerForMakeItem();
        if (IStageGuide* guide = StageParts::Guide; guide != nullptr && MonsterSpawnScheduleManager.get() != nullptr) {
            guide->AtCountdownEnd(MonsterSpawnScheduleManager->beSpawnedNamedMonster, MonsterSpawnScheduleManager->RemainRoundBySpwanNamedMonster);
        }
    }
    PlayRoundMusic();
    if (UI::UIClickIconPresenter* icon = ClickIconPresenter.get()) icon->SetActive(true);
    // Arms IsReadyCheck, which hides the click icon shown just above at the first touch.
    playerIsReady = true;
}

void StageManager::FixedUpdate() { IsReadyCheck(); }

// A one-shot check polled from FixedUpdate: the first touch or left mouse press hides the icon and
// disarms the flag, so later input costs one test.
void StageManager::IsReadyCheck() {
    if (!playerIsReady) return;
    if (Engine::Input::touchCount() > 0 || Engine::Input::GetMouseButton(0)) {
        if (UI::UIClickIconPresenter* icon = ClickIconPresenter.get()) icon->SetActive(false);
        playerIsReady = false;
    }
}

void StageManager::RoundEnd() {
    // If the list empties again during the wait, the old wait is dropped and a new one starts, so
    // one popup opens instead of two.
    StopCoroutine(popupRoutine);
    popupRoutine = StartCoroutine(RoundEndPopupRoutine(kRoundEndPopupDelay), "RoundEndPopup");
}

// Adds up time step by step instead of using a single wait, so that it can pause while the player
// is dead. With a 2 second wait and a death after 1.5 seconds, the remaining 0.5 is counted after
// the revival.
Engine::Routine StageManager::RoundEndPopupRoutine(float seconds) {
    popupTimer_ = 0.0f;
    for (;;) {
        co_await WFEF;
        // Time while the player lies dead does not count.
        if (IsPlayerAlive()) popupTimer_ += Engine::Time::deltaTime();
        if (popupTimer_ >= seconds) break;
    }
    CallPopup();
}

// Closes the round: clears the field, opens the card popup, wires its button to the next round and
// books the play time. The remaining steps run even when no popup could be opened.
void StageManager::CallPopup() {
    if (UICanvasForInGame* canvas = UICanvasForInGame::Instance) canvas->SetActive(false);
    if (IStageRewardBag* bag = StageParts::RewardBag; bag != nullptr && bag->IsPopupOpen()) bag->ClosePopup();
    if (IFieldItems* items = StageParts::FieldItems) {
        // The scheduler stops before the items are destroyed, so it cannot add a new one after the
        // clearing.
        items->StopSchedulerForMakeItem();
        items->DestoryAllItem();
    }
    Engine::UI::Popup* popup = nullptr;
    if (Engine::UI::PopupOpener* opener = CardSelectPopupOpener.get()) popup = opener->OpenPopup();
    IRoundCardPopup* cards = popup != nullptr ? popup->GetComponent<IRoundCardPopup>() : nullptr;
    if (Engine::UI::Button* ok = cards != nullptr ? cards->BasicButton() : nullptr) {
        if (Brannock::MonsterSpawnScheduleManager* schedule = MonsterSpawnScheduleManager.get()) {
            // The schedule's listener is added before RoundStart, which reads the schedule's
            // remaining-round counter to choose the guide and the music.
            ok->onClick.AddListener(schedule, &Brannock::MonsterSpawnScheduleManager::SpawnByNextRound);
        }
        ok->onClick.AddListener(this, &StageManager::RoundStart);
    }
    // The callback receives the popup after its button has been wired, so it can add to a finished
    // popup.
    if (popup != nullptr && CardPopupOpened) CardPopupOpened(*popup);
    if (PlayerController* controller = playerController.get()) controller->Initialize();
    if (UI::MVP::UIWaveCountPresent* wave = WaveCountPresent.get()) wave->SetActivate(false);
    CallPopupEvent.Invoke();
    // Stops the clock here, so time spent choosing cards is not counted; RoundStart restarts it
    // through ApplyCardsSelectedRobby.
    Record();
}

void StageManager::RoundStart() {
    if (IFieldItems* items = StageParts::FieldItems) items->RunSchedulerForMakeItem();
    // Health is refilled only when the cards changed the maximum; otherwise the player keeps the
    // health left from the last round. The bar and the HUD get the same figure so they agree.
    if (DamageCalculator* calc = DamageCalculator::Instance; calc != nullptr && calc->IsThereChangeMaxHealth()) {
        const int maxHealth = calc->GetMaxHealth(G::PlayerHealth);
        if (HealthBar* h = health_.get()) h->ResetHealth(maxHealth);
        if (UI::UIPlayerCanvasPresenter* hud = PlayerCanvasPresenter.get()) {
            hud->UpdateMaxHP(maxHealth);
            hud->UpdateCurrentHP(maxHealth);
        }
    }
    // Passing false lets unchanged cards keep the current gun; this call also restarts the
    // play-time clock.
    if (PlayerController* controller = playerController.get()) ApplyCardsSelectedRobby(*controller, false);
    if (CameraZoom* zoom = CameraZoom::Instance) zoom->ZoomReset();
    if (IStageGuide* guide = StageParts::Guide; guide != nullptr && MonsterSpawnScheduleManager.get() != nullptr) {
        guide->AtRoundStart(MonsterSpawnScheduleManager->beSpawnedNamedMonster, MonsterSpawnScheduleManager->RemainRoundBySpwanNamedMonster);
    }
    PlayRoundMusic();
    if (UICanvasForInGame* canvas = UICanvasForInGame::Instance) canvas->SetActive(true);
}

// A remaining-round counter of zero selects the named monster's song; any other value picks a
// random battle song from 0 to 9. CountingEnd and RoundStart both use it, so the first round
// follows the same rule as later ones.
void StageManager::PlayRoundMusic() {
    SongManager* music = SongManager::Instance;
    const Brannock::MonsterSpawnScheduleManager* schedule = MonsterSpawnScheduleManager.get();
    if (music == nullptr || schedule == nullptr) return;
    // The named monster's own song for its wave.
    if (schedule->RemainRoundBySpwanNamedMonster != 0) {
        music->PlayBattleSong(Engine::Random::Range(0, 10));
    } else {
        music->PlayerNamedBattleSong();
    }
}

// ---- Play time.

void StageManager::StartTimeWatch() {
    // Real time is used so that slow motion does not distort the measured play time. Starting
    // again while running discards the time since the last start.
    stopwatchStart_ = Engine::Time::realtimeSinceStartupAsDouble();
    stopwatchRunning_ = true;
}

// Stopping a stopped clock returns 0, so a second Record without a new start adds nothing. An
// elapsed 12.3456 becomes floor(12345.6) / 1000 = 12.345 seconds.
double StageManager::StopTimeWatch() {
    if (!stopwatchRunning_) return 0.0;
    stopwatchRunning_ = false;
    const double elapsed = Engine::Time::realtimeSinceStartupAsDouble() - stopwatchStart_;
    // Whole milliseconds, as seconds.
    return std::floor(elapsed * 1000.0) / 1000.0;
}

// Books the time since the last start to the stage total and to each selected card, then saves.
// The stage total grows even when there is no saved data to write to.
void StageManager::Record() {
    const double seconds = StopTimeWatch();
    recordedSeconds_ += seconds;
    G* data = G::Instance;
    if (data == nullptr) return;
    // Card types carry a base per kind: 100 for weapons, 200 for ammo, 300 for characters. Weapon
    // type 103 therefore goes to entry 3 of the weapon list.
    if (const CardSetting* c = G::SelectedWeaponCard) AddPlayTime(data->AchievementRecordListForWeapon(), static_cast<int>(c->Type()) - 100, seconds);
    if (const CardSetting* c = G::SelectedAmmoCard) AddPlayTime(data->AchievementRecordListForAmmo(), static_cast<int>(c->Type()) - 200, seconds);
    if (const CardSetting* c = G::SelectedCharacterCard) {
        AddPlayTime(data->AchievementRecordListForCharacter(), static_cast<int>(c->Type()) - 300, seconds);
    }
    data->Save();
}

// ---- Death and revival.

void StageManager::PlayerDead() {
    // Aiming, movement and the HUD are switched off at once; PlayerResurrection turns the same
    // three back on.
    if (Brannock::FollowCameraTarget* follow = FollowCameraTarget.get()) follow->SetActivate(false);
    if (VeldmarkStudio::Player::Move* move = Move.get()) move->SetActivate(false);
    if (UI::UIPlayerCanvasPresenter* hud = PlayerCanvasPresenter.get()) hud->SetActivate(false);
    // A death routine still in progress is stopped first, so two of them do not both change the
    // time scale.
    StopCoroutine(deathCameraRoutine);
    deathCameraRoutine = StartCoroutine(DeathCameraRoutine(), "DeathCamera");
    if (PlayerController* controller = playerController.get()) controller->Initialize();
    if (Engine::AudioSystem* audio = Engine::AudioSystem::CurrentOrNull()) {
        audio->StopBus("Reload");
        // The voice bus fades over 0.2 seconds and is then stopped. Its volume goes back to 1
        // afterwards, or later sounds on that bus would stay silent. The callback fetches the
        // audio system again because it may be gone when the fade ends.
        audio->FadeBusToVolume("Player Laugh", 0.0f, 0.2f, [] {
            if (Engine::AudioSystem* a = Engine::AudioSystem::CurrentOrNull()) {
                a->StopBus("Player Laugh");
                a->SetBusVolume("Player Laugh", 1.0f);
            }
        });
    }
    // The popup waits so the death camera can be seen, while Record below runs at once and keeps
    // that delay out of the play time.
    Invoke([this] { OpenPopupResultOrAgain(); }, kDeathPopupDelay);
    Record();
}

Engine::Routine StageManager::DeathCameraRoutine() {
    if (CameraZoom* zoom = CameraZoom::Instance) zoom->ReloadZoom();
    if (SlowMotionTimeManager* slow = SlowMotionTimeManager::Instance) slow->DoSlowMotion();
    co_await Engine::Wait::Seconds(kDeathSlowSeconds);
    // The manager is looked up again because the instance may have changed or gone during the
    // wait.
    if (SlowMotionTimeManager* slow = SlowMotionTimeManager::Instance) slow->Rollback();
    co_await Engine::Wait::Seconds(kDeathAfterSlowSeconds);
}

// The first death in a stage offers a revival. A start without energy, or a revival already used,
// goes straight to the result.
void StageManager::OpenPopupResultOrAgain() {
    PopupsManager* popups = PopupsManager::Instance;
    if (popups == nullptr) return;
    if (G::NoEnergyStart || G::ResurrectionCount > 0) {
        (void)popups->OpenResultPopup();
    } else {
        (void)popups->OpenAgainPopup();
    }
}

// Asks the death component to revive the player; this manager's own share of the work is
// PlayerResurrection, installed as a hook.
void StageManager::CallPlayerResurrection() {
    if (DoDieForPlayer* death = death_.get()) death->Resurrection();
}

// Undoes PlayerDead and gives the player full health, a reset gun and a short immortality. The
// order matters: listeners are reconnected before health is reset, so the HUD and damage numbers
// are attached again when it changes.
void StageManager::PlayerResurrection() {
    // OpenPopupResultOrAgain reads this count, so the next death leads to the result popup.
    G::ResurrectionCount += 1;
    if (CameraZoom* zoom = CameraZoom::Instance) zoom->ZoomReset();
    if (Brannock::FollowCameraTarget* follow = FollowCameraTarget.get()) follow->SetActivate(true);
    if (VeldmarkStudio::Player::Move* move = Move.get()) move->SetActivate(true);
    UI::UIPlayerCanvasPresenter* hud = PlayerCanvasPresenter.get();
    if (hud != nullptr) hud->SetActivate(true);
    // The death cut every listener of the player's damaged event: the health's own first.
    if (HealthBar* h = health_.get()) h->ReconnectListenter();
    ConnectPlayerAndUIPlayerCanvas();
    if (IPlayerDamageNumbers* numbers = StageParts::PlayerDamageNumbers) numbers->Connect();

    // The maximum is computed afresh, so card bonuses count, and the bar and HUD are both set from
    // it.
    const int maxHealth = PlayerMaxHealth();
    if (HealthBar* h = health_.get()) h->ResetHealth(maxHealth);
    if (hud != nullptr) {
        hud->UpdateMaxHP(maxHealth);
        hud->ResetHP();
    }
    if (PlayerController* controller = playerController.get()) {
        if (LookAtAimedTarget* aim = controller->LookAtAimedTarget.get()) {
            aim->Reset();
            aim->Release();
        }
        if (controller->Gun != nullptr) controller->Gun->Initialize();
    }
    if (hud != nullptr) hud->ResetAmmo();
    DoBoomEffect();
    // Without stopping the earlier routine, its delayed SetImmortal(false) would end the new
    // protection too soon.
    StopCoroutine(immortalRoutine);
    immortalRoutine = StartCoroutine(ImmortalRoutine(kImmortalSeconds), "Immortal");
}

Engine::Routine StageManager::ImmortalRoutine(float seconds) {
    SetImmortal(true);
    co_await Engine::Wait::Seconds(seconds);
    SetImmortal(false);
}

// Immortality is held in several places: here, the shield, the hit handler, the damage numbers,
// the health bar and the HUD. Change it through this method so they stay in step; setting one flag
// directly would, for example, show a shield on a player who still takes damage.
void StageManager::SetImmortal(bool value) {
    isImmortal = value;
    if (PlayerController* controller = playerController.get()) {
        if (Player::ShieldEffect* shield = controller->ShieldEffect.get()) shield->SetActive(value);
        if (PlayerHit* hit = controller->PlayerHit.get()) hit->IsImmortal = value;
    }
    if (IPlayerDamageNumbers* numbers = StageParts::PlayerDamageNumbers) numbers->SetImmortal(value);
    if (HealthBar* h = health_.get()) h->IsImmortal = value;
    if (UI::UIPlayerCanvasPresenter* hud = PlayerCanvasPresenter.get()) hud->IsImmortal = value;
}

// Paired with PlayerSetupOnClicked: this call protects the player and stops automatic fire, and
// the other reverses both.
void StageManager::PlayerSetupBeforeClick() {
    Engine::Debug::Log(kImmortalOnLog);
    SetImmortal(true);
    if (PlayerController* controller = playerController.get()) {
        if (auto* fire = controller->AutoFireControlInputBasedOnGunSetting.get()) fire->AllStop();
    }
}

void StageManager::PlayerSetupOnClicked() {
    Engine::Debug::Log(kImmortalOffLog);
    SetImmortal(false);
    if (PlayerController* controller = playerController.get()) {
        // Firing resumes without a reload, so the interruption does not cost the player one.
        if (auto* fire = controller->AutoFireControlInputBasedOnGunSetting.get()) fire->RestartNoReload();
    }
}

// ---- Leaving.

bool StageManager::PayStageGains(int times) {
    if (gainsPaid_) return false;
    // Set before paying, so a call made from within the payout is turned away.
    gainsPaid_ = true;
    if (IStageRewardBag* bag = StageParts::RewardBag) {
        // The bag handles the whole payout, so the direct route below must not run as well or the
        // gains would count twice.
        bag->GainReward(times);
        return true;
    }
    // Without the bag the stage's own counters hold the gains.
    if (auto* coins = Engine::FindObjectOfType<CoinPresenter>()) coins->AddCoin(G::StageGainedCoin * times);
    if (auto* gems = Engine::FindObjectOfType<GemPresenter>()) gems->AddGem(G::StageGainedGem * times);
    if (ExpPresenter* exp = ExpPresenter::Instance) exp->AddExp(G::StageGainedXP * times);
    return true;
}

// Clears up the stage before the lobby; the flag makes a second call, such as a double click, do
// nothing.
void StageManager::GoToRobby() {
    if (leftStage_) return;
    leftStage_ = true;
    if (IFieldItems* items = StageParts::FieldItems) {
        // As in CallPopup, item creation stops before the existing items are removed.
        items->StopSchedulerForMakeItem();
        items->DestoryAllItem();
    }
    if (UICanvasForInGame* canvas = UICanvasForInGame::Instance) canvas->SetActive(false);
    if (IStageGuide* guide = StageParts::Guide) guide->HideGuide();
    // A monster's death may have just slowed time: the next scene starts at normal speed.
    if (SlowMotionTimeManager* slow = SlowMotionTimeManager::Instance) slow->Rollback();
    // The shared stage data is initialized last, after the field, canvas, guide and time have been
    // dealt with.
    G::Initialize();
}

}  // namespace VeldmarkStudio::Brannock
