/*
 * Ties the parts of the player object together and drives its tiredness, laughter and freezing.
 * Awake publishes Instance, fills the references and then subscribes to the aim, sight and kill
 * events. Update compares stamina with the threshold and acts only when isTired has to change. The
 * other methods are switches for outside callers, and each skips a part that is absent.
 */
#include "player/controller/player_controller.h"

#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/graphics/renderers.h"
#include "platform/ik/aim_ik.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "player/aim/auto_fire_control.h"
#include "player/aim/look_at_aimed_target.h"
#include "player/aim/ray_check.h"
#include "player/camera/positioner.h"
#include "player/controller/character_model_controller.h"
#include "player/controller/play_animation.h"
#include "player/controller/player_aim_swaper.h"
#include "player/controller/player_hit.h"
#include "player/movement/move.h"
#include "player/movement/my_third_person_character.h"
#include "player/movement/player_move_actor.h"
#include "player/movement/shield_effect.h"
#include "player/stamina/stamina_manager.h"
#include "player/stamina/tired_effect.h"
#include "player/weapons/weapon_interfaces.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

namespace {
constexpr const char* kBreathingBus = "SFX Breathing";
using Gender = GlobalDataController::GenderType;
}  // namespace

PlayerController* PlayerController::Instance = nullptr;

PlayerController::PlayerController() : WFS(Engine::Wait::Seconds(LaughDelay)) {}

// Most references are looked up only while empty, so one assigned beforehand is kept.
void PlayerController::FindParts() {
    Engine::GameObject* me = gameObject();
    if (Move.get() == nullptr) Move = me->GetComponent<VeldmarkStudio::Player::Move>();
    if (Animator.get() == nullptr) Animator = me->GetComponentInChildren<Engine::Animator>(true);
    if (MyThirdPersonCharacter.get() == nullptr) MyThirdPersonCharacter = me->GetComponent<Brannock::MyThirdPersonCharacter>();
    if (PlayerMoveActor.get() == nullptr) PlayerMoveActor = me->GetComponent<Brannock::PlayerMoveActor>();
    // Read afresh on each call, unlike the references around it. It is null when the health is
    // attached after Awake, and then has to be set from outside.
    haveHealth = me->GetComponent<IHaveHealth>();
    if (PlayerHit.get() == nullptr) PlayerHit = me->GetComponent<Brannock::PlayerHit>();
    // Each body of the player template has its own solvers; ShowCharacter replaces these two
    // references when another body is shown.
    if (AimSolver.get() == nullptr) AimSolver = me->GetComponentInChildren<Engine::AimIK>(true);
    if (LookAtSolver.get() == nullptr) LookAtSolver = me->GetComponentInChildren<Engine::LookAtIK>(true);
    if (PlayerAimSwaper.get() == nullptr) PlayerAimSwaper = me->GetComponent<Brannock::PlayerAimSwaper>();
    if (AutoFireControlInputBasedOnGunSetting.get() == nullptr) {
        AutoFireControlInputBasedOnGunSetting = me->GetComponent<Brannock::AutoFireControlInputBasedOnGunSetting>();
    }
    if (Positioner.get() == nullptr) Positioner = me->GetComponent<Brannock::Positioner>();
    if (Model.get() == nullptr) Model = me->GetComponentInChildren<CharacterModelController>(true);
    if (LookAtAimedTarget.get() == nullptr) LookAtAimedTarget = me->GetComponent<Brannock::LookAtAimedTarget>();
    if (PlayAnimation.get() == nullptr) PlayAnimation = me->GetComponent<Brannock::PlayAnimation>();
    if (ShieldEffect.get() == nullptr) ShieldEffect = me->GetComponent<Player::ShieldEffect>();
    if (RayCheck.get() == nullptr) RayCheck = me->GetComponentInChildren<Brannock::RayCheck>(true);
    if (staminaManager.get() == nullptr) staminaManager = Engine::World::Current().FindObjectOfType<Stamina::StaminaManager>(true);
    // These are interface views of the components held above, so they can be set only after the
    // lookups. They do not follow a later change of the references.
    aim = LookAtAimedTarget.get();
    haveHit = PlayerHit.get();
}

void PlayerController::Awake() {
    Instance = this;
    FindParts();
    if (Brannock::LookAtAimedTarget* look = LookAtAimedTarget.get()) {
        look->AimEvent().AddListener(this, &PlayerController::RelayAim);
        look->ReleaseEvent().AddListener(this, &PlayerController::RelayRelease);
    }
    if (Brannock::RayCheck* ray = RayCheck.get()) ray->RayHitEvent.AddListener(this, &PlayerController::RelaySight);
    MonsterDeadEvent.AddListener(this, &PlayerController::Laugh);
}

void PlayerController::RelayAim() {
    // The reference is read at each call, so a fire control assigned after Awake still gets the
    // event.
    if (auto* fire = AutoFireControlInputBasedOnGunSetting.get()) fire->aimEvent.Invoke();
}

void PlayerController::RelayRelease() {
    if (auto* fire = AutoFireControlInputBasedOnGunSetting.get()) fire->releaseEvent.Invoke();
}

void PlayerController::RelaySight(bool hit) {
    // The sight result is stored as a state and not sent as an event, so the fire control sees the
    // last reported value whenever it reads the flag.
    if (auto* fire = AutoFireControlInputBasedOnGunSetting.get()) fire->IsSightAlimentComplete = hit;
}

void PlayerController::Start() {
    // The stamina manager may have come into the scene after the player was made.
    if (staminaManager.get() == nullptr) staminaManager = Engine::World::Current().FindObjectOfType<Stamina::StaminaManager>(true);
}

void PlayerController::OnDestroy() {
    // A newer player may already have taken Instance in its Awake; the check keeps the old one's
    // destruction from clearing it.
    if (Instance == this) Instance = nullptr;
}

void PlayerController::Update() { UpdateMoveSpeed(); }

void PlayerController::UpdateMoveSpeed() {
    const Stamina::StaminaManager* stamina = staminaManager.get();
    if (stamina == nullptr) return;
    const int s = stamina->Stamina;
    // Testing isTired as well makes the effects run once per crossing and not every frame. Stamina
    // of 26, 25, 24, 26 gives nothing, BecomeTired, nothing, BecomeRested.
    if (s <= TiredStamina && !isTired) {
        BecomeTired();
    } else if (s > TiredStamina && isTired) {
        BecomeRested(true);
    }
}

void PlayerController::BecomeTired() {
    isTired = true;
    if (auto* move = Move.get()) move->power = minMovePower;
    // BecomeRested fades this bus to 0, so the volume has to be raised again before the breathing
    // sound starts, or it would not be heard.
    Engine::Audio::SetBusVolume(kBreathingBus, 1.0f);
    const Gender gender = GlobalDataController::GetGenderTypeOnSelectedCharacter();
    const Engine::Vector3 at = transform()->position();
    if (gender == Gender::Female) {
        Engine::Audio::FireCustomEvent("SFX_FemaleBreathing", at);
    } else if (gender == Gender::Male) {
        Engine::Audio::FireCustomEvent("SFX_MaleBreathing", at);
    }
    if (UI::TiredEffect* tint = UI::TiredEffect::Instance) tint->Show();
    if (auto* stamina = staminaManager.get()) stamina->SetStaminaColor(true);
}

void PlayerController::BecomeRested(bool touchStaminaColor) {
    isTired = false;
    if (auto* move = Move.get()) move->power = defaultMovePower;
    // The bus is stopped in the fade's callback, so the breathing dies away and is not cut off.
    Engine::Audio::FadeBusToVolume(kBreathingBus, 0.0f, 1.0f, [] { Engine::Audio::StopBus(kBreathingBus); });
    if (UI::TiredEffect* tint = UI::TiredEffect::Instance) tint->Stop();
    // Update passes true; Initialize passes false because it resets the stamina right afterwards.
    if (touchStaminaColor) {
        if (auto* stamina = staminaManager.get()) stamina->SetStaminaColor(false);
    }
}

void PlayerController::Active() {
    if (auto* m = Move.get()) m->SetEnabled(true);
    if (auto* c = MyThirdPersonCharacter.get()) c->SetEnabled(true);
    if (auto* a = PlayerMoveActor.get()) a->SetEnabled(true);
}

void PlayerController::Deactive() {
    if (auto* m = Move.get()) m->SetEnabled(false);
    if (auto* c = MyThirdPersonCharacter.get()) c->SetEnabled(false);
    if (auto* a = PlayerMoveActor.get()) a->SetEnabled(false);
    // Active does not switch the two solvers back on, so after a freeze they stay off until
    // something else enables them.
    if (auto* s = AimSolver.get()) s->SetEnabled(false);
    if (auto* s = LookAtSolver.get()) s->SetEnabled(false);
}

void PlayerController::DoStart() {
    if (auto* a = PlayerMoveActor.get()) a->RigidbodyContol(true);
}

void PlayerController::DoStop() {
    if (auto* a = PlayerMoveActor.get()) a->RigidbodyContol(false);
}

void PlayerController::Initialize() {
    // Runs whether or not the player was tired, so the walking power, breathing and tint reach the
    // rested state from either side.
    BecomeRested(false);
    if (auto* stamina = staminaManager.get()) stamina->Reset();
}

void PlayerController::Reload() {
    if (Gun != nullptr) Gun->Reload();
}

void PlayerController::Laugh() {
    if (!IsAlived) return;
    // Cancelling the waiting laugh makes each further kill start the delay again: kills at 0, 0.1
    // and 0.15 s give one laugh at 0.35 s.
    StopCoroutine(laughRoutine);
    laughRoutine = StartCoroutine(LaughRoutine(), "LaughRoutine");
}

Engine::Routine PlayerController::LaughRoutine() {
    co_await WFS;
    // Gender and position are read after the wait, so the laugh sounds where the player is by
    // then.
    const Gender gender = GlobalDataController::GetGenderTypeOnSelectedCharacter();
    const Engine::Vector3 at = transform()->position();
    if (gender == Gender::Female) {
        Engine::Audio::FireCustomEvent("SFX_FemaleLaugh", at);
    } else if (gender == Gender::Male) {
        Engine::Audio::FireCustomEvent("SFX_MaleLaugh", at);
    }
}

void PlayerController::DamagedToMonster(int damage) {
    if (haveHealth != nullptr) {
        // The damage leaves here only as an event. Without a health component the amount is
        // dropped, but the hit feedback below still plays.
        haveHealth->GetDamagedEvent().Invoke(damage, transform()->position(), "default", ProjectileSettings::GunType::MonsterGun_0);
    }
    // PlayerHit does not use the position, so a zero vector is enough.
    if (Brannock::PlayerHit* hit = PlayerHit.get()) hit->Hit(Engine::Vector3{});
}

void PlayerController::Hit(Engine::Vector3 /*hitPositon*/) { Engine::Debug::Log("do nothing!!"); }

}  // namespace VeldmarkStudio::Brannock
