/*
 * Describes the player's states with a builder whose calls depend on their order: a state joins
 * the layer named before it, and When or ExitTime applies to the transition just added. Triggers
 * start the timed states, which fall back to rest when their length has run.
 */
#include "player/controller/player_animator_controller.h"

namespace VeldmarkStudio::Brannock {

namespace {

std::shared_ptr<const Engine::AnimatorController> Build() {
    Engine::AnimatorControllerBuilder b("Player");
    b.Float("Forward").Float("Turn").Bool("Crouch").Bool("OnGround", true).Float("Jump").Float("JumpLeg");
    b.Bool("Aimed").Trigger("Roll").Trigger("Reload").Trigger("Shoot");
    b.Trigger("ReloadPistol").Trigger("ReloadShotgun").Trigger("ReloadAssaultRifle").Trigger("ReloadSniperRifle");

    b.Layer("Base Layer");
    // One walk cycle per 0.8 s at full forward; the body's limbs follow the cycle's clock.
    b.State("Grounded", 0.8f).Loop().Default();
    b.AnyStateTransition("Roll", false).When("Roll");
    b.State("Roll", 0.65f).Transition("Grounded").ExitTime(1.0f);

    b.Layer("Shoot");
    b.State("Idle", 1.0f).Loop().Default().Transition("Shoot").When("Shoot");
    b.State("Shoot", 0.15f).Transition("Idle").ExitTime(1.0f);

    b.Layer("Reload");
    b.State("Idle", 1.0f).Loop().Default();
    b.Transition("ReloadPistol").When("ReloadPistol");
    b.Transition("ReloadShotgun").When("ReloadShotgun");
    b.Transition("ReloadAssaultRifle").When("ReloadAssaultRifle");
    b.Transition("ReloadSniperRifle").When("ReloadSniperRifle");
    // Shares the pistol's state. All the reloads start from "Idle", so a running reload is not
    // interrupted by another trigger.
    b.Transition("ReloadPistol").When("Reload");
    b.State("ReloadPistol", 1.4f).Transition("Idle").ExitTime(1.0f);
    b.State("ReloadShotgun", 2.2f).Transition("Idle").ExitTime(1.0f);
    b.State("ReloadAssaultRifle", 2.0f).Transition("Idle").ExitTime(1.0f);
    b.State("ReloadSniperRifle", 2.6f).Transition("Idle").ExitTime(1.0f);

    return b.Build();
}

}  // namespace

std::shared_ptr<const Engine::AnimatorController> PlayerAnimatorController() {
    // The static is built on the first call, even with several threads, and later calls return the
    // same controller.
    static const std::shared_ptr<const Engine::AnimatorController> controller = Build();
    return controller;
}

}  // namespace VeldmarkStudio::Brannock
