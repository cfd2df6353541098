/*
 * Passes shots, reloads and aiming on to an animator found on the object or among its children.
 * Awake looks up the layer indices once; without an animator they stay -1 and the calls do
 * nothing.
 */
#include "player/controller/play_animation.h"

#include "platform/runtime/game_object.h"
#include "platform/animation/animator.h"

namespace VeldmarkStudio::Brannock {

void PlayAnimation::Awake() {
    if (animator.get() == nullptr) animator = GetComponentInChildren<Engine::Animator>(true);
    if (const Engine::Animator* a = animator.get()) {
        shootLayer = a->GetLayerIndex("Shoot");
        reloadLayer = a->GetLayerIndex("Reload");
    }
}

void PlayAnimation::Shoot() {
    Engine::Animator* a = animator.get();
    if (a == nullptr) return;
    // A shot can start only from "Idle" in the player's controller, so a shot fired while the last
    // one still plays first puts the layer back there; otherwise its trigger would have to wait.
    if (shootLayer >= 0) a->Play("Idle", shootLayer, 0.0f);
    a->SetTrigger("Shoot");
}

void PlayAnimation::Reload() {
    Engine::Animator* a = animator.get();
    if (a == nullptr) return;
    switch (gunType) {
        case 0: a->SetTrigger("ReloadPistol"); break;
        case 1: a->SetTrigger("ReloadShotgun"); break;
        case 2: a->SetTrigger("ReloadAssaultRifle"); break;
        case 3: a->SetTrigger("ReloadSniperRifle"); break;
        default: break;
    }
}

void PlayAnimation::Stop() {
    Engine::Animator* a = animator.get();
    if (a != nullptr && reloadLayer >= 0) a->Play("Idle", reloadLayer, 0.0f);
}

void PlayerAnimatorActor::Awake() {
    if (animator.get() == nullptr) animator = GetComponentInChildren<Engine::Animator>(true);
}

void PlayerAnimatorActor::AimTarget(bool value) {
    if (Engine::Animator* a = animator.get()) a->SetBool("Aimed", value);
}

void PlayerAnimatorActor::AimRelease(bool value) {
    if (Engine::Animator* a = animator.get()) a->SetBool("Aimed", value);
}

void PlayerAnimatorActor::Reload() {
    // In the player's controller this plain trigger plays the pistol reload, whatever gun is held.
    if (Engine::Animator* a = animator.get()) a->SetTrigger("Reload");
}

}  // namespace VeldmarkStudio::Brannock
