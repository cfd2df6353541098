/*
 * Runs the player's death in two steps and can reverse it. The zero-health event calls Die, which
 * marks the player as not alive and clears the muzzle flash; a moment later Die2 swaps the bodies,
 * pushes the ragdoll, plays effect and sound and stops the controls. Resurrection restores the
 * body, tag, colliders and listener. The dead_ flag joins them: Die2 sets it and does nothing
 * while it is set, and Resurrection clears it so that the player can die again.
 */
#include "monsters/health/do_die_for_player.h"

#include "monsters/health/boom.h"
#include "monsters/health/copy_componets.h"
#include "monsters/health/do_zero_gravity.h"
#include "monsters/monster_parts.h"
#include "platform/audio/audio.h"
#include "platform/effects/particle_system.h"
#include "platform/graphics/renderers.h"
#include "platform/physics/physics.h"
#include "platform/random/random.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

PlayerDeathHooks& PlayerDeathHooks::Current() {
    static PlayerDeathHooks hooks;
    return hooks;
}

namespace {
template <class F, class... A>
void Call(const F& hook, A... args) {
    // Calling an empty std::function throws, so the test is what lets a hook be left unset.
    if (hook) hook(args...);
}
}  // namespace

void DoDieForPlayer::Awake() {
    copyComponets = GetComponent<CopyComponets>();
    haveHealth = GetComponent<IHaveHealth>();
    doZeroGravity = GetComponent<DoZeroGravity>();
    blink = GetComponentInChildren<IBlink>(true);
    canDestory = GetComponent<ICanDestory>();
    if (haveHealth != nullptr) haveHealth->GetZeroHealthEvent().AddListener(this, &DoDieForPlayer::Die);
}

void DoDieForPlayer::Die() {
    const PlayerDeathHooks& hooks = PlayerDeathHooks::Current();
    Call(hooks.SetPlayerAlive, false);
    Call(hooks.ClearMuzzleFlash);
    Call(hooks.RemoveMuzzleFlashPool);
    // Die doesn't set dead_, so two zero-health events close together schedule Die2 twice; the
    // second call returns at its check.
    Invoke([this] { Die2(); }, kSecondStepDelay);
}

void DoDieForPlayer::SetCollidersAndProjector(bool on) {
    if (auto* collider = GetComponent<Engine::Collider>()) collider->SetEnabled(on);
    if (auto* projector = GetComponentInChildren<Engine::LightProjector>(true)) projector->SetEnabled(on);
}

void DoDieForPlayer::Die2() {
    // A second fatal hit in the same step must not kill twice.
    if (dead_) return;
    dead_ = true;
    SetCollidersAndProjector(false);
    gameObject()->SetTag("DeadPlayer");
    if (haveHealth != nullptr) {
        haveHealth->GetZeroHealthEvent().RemoveListener(this, &DoDieForPlayer::Die);
        // Resurrection puts back only the zero-health listener; reconnecting the damaged event is
        // left to the stage manager's PlayerResurrection hook.
        haveHealth->GetDamagedEvent().RemoveAllListeners();
    }
    // Copied before the swap, so the ragdoll takes over in the pose of the controlled body.
    if (copyComponets != nullptr) copyComponets->Copy();
    if (Engine::GameObject* control = ControlModel.get()) control->SetActive(false);
    if (Engine::GameObject* ragdoll = RagdollModel.get()) ragdoll->SetActive(true);

    // The push centre is moved off the player by whole units, so the body doesn't fall the same
    // way each time: at (4, 0, 2), draws of -1, 0 and 1 give (3, 0, 3).
    const Engine::Vector3 at = transform()->position() +
                               Engine::Vector3{static_cast<float>(Engine::Random::Range(-1, 2)),
                                               static_cast<float>(Engine::Random::Range(0, 1)),
                                               static_cast<float>(Engine::Random::Range(-1, 2))};
    boom = DoDie::Push{true, Boom::kDefaultPower, at};
    // Constructing push applies the force, while boom above only records it. The ragdoll must
    // already be active here.
    Boom push(at);
    OnDieEvent.Invoke(transform()->position());

    if (Engine::GameObject* effect = deadEffect.get()) {
        effect->SetActive(true);
        if (auto* particles = effect->GetComponent<Engine::ParticleSystem>()) particles->Play();
    }
    if (Engine::AudioSystem* audio = Engine::AudioSystem::CurrentOrNull()) {
        switch (GlobalDataController::GetGenderTypeOnSelectedCharacter()) {
            case GlobalDataController::GenderType::Female: audio->FireCustomEvent("SFX_FemaleDeath", at); break;
            case GlobalDataController::GenderType::Male: audio->FireCustomEvent("SFX_MaleDeath", at); break;
            // Any other gender value plays no death sound.
            default: break;
        }
    }
    const PlayerDeathHooks& hooks = PlayerDeathHooks::Current();
    Call(hooks.StopShooting);
    Call(hooks.PlayerDead);
    Call(hooks.RunPlayerController, false);
}

void DoDieForPlayer::Resurrection() {
    const PlayerDeathHooks& hooks = PlayerDeathHooks::Current();
    dead_ = false;
    Call(hooks.SetPlayerAlive, true);
    if (haveHealth != nullptr) {
        // Removing first keeps a single subscription even if Die2 never took the listener off; a
        // double one would run Die twice for one death.
        haveHealth->GetZeroHealthEvent().RemoveListener(this, &DoDieForPlayer::Die);
        haveHealth->GetZeroHealthEvent().AddListener(this, &DoDieForPlayer::Die);
    }
    if (Engine::GameObject* control = ControlModel.get()) control->SetActive(true);
    if (Engine::GameObject* ragdoll = RagdollModel.get()) ragdoll->SetActive(false);
    SetCollidersAndProjector(true);
    gameObject()->SetTag("Player");
    Call(hooks.StartShooting);
    Call(hooks.PlayerResurrection);
    Call(hooks.RunPlayerController, true);
}

}  // namespace VeldmarkStudio::Brannock
