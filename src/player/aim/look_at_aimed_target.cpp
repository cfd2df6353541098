/*
 * Compares the distance to the finder's pivot with AimDistance each frame and calls Aim or
 * Release. Both push their state to the mover, solvers and swapper at every call, while
 * PriviousState limits the events to changes. The solvers keep one scene object as their target,
 * found by name in Start; the monster's pivot goes only to the marker.
 */
#include "player/aim/look_at_aimed_target.h"

#include "platform/ik/aim_ik.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"
#include "player/aim/aim_hooks.h"
#include "player/aim/aim_maker.h"
#include "player/aim/find_aim_target.h"
#include "player/camera/follow_camera_target.h"

namespace VeldmarkStudio::Brannock {

void LookAtAimedTarget::Start() {
    if (!FindAimTarget) FindAimTarget = GetComponent<Brannock::FindAimTarget>();
    if (!FollowCameraTarget) FollowCameraTarget = Engine::World::Current().FindObjectOfType<Brannock::FollowCameraTarget>();
    Initializ(nullptr);
}

void LookAtAimedTarget::Initializ(Engine::Transform*) {
    Engine::GameObject* found = Engine::GameObject::Find(TargetName);
    aimTarget_ = found != nullptr ? found->transform() : nullptr;
    // When no object has that name, the solvers and the mover keep the targets they had.
    if (Engine::Transform* t = aimTarget_.get()) {
        if (auto* aim = AimSolver.get()) aim->SetTarget(t);
        if (auto* look = LookAtSolver.get()) look->SetTarget(t);
        if (PlayerMoveActor != nullptr) PlayerMoveActor->SetFireTarget(t);
    }
}

void LookAtAimedTarget::Update() {
    const Brannock::FindAimTarget* finder = FindAimTarget.get();
    Engine::Transform* target = finder != nullptr ? finder->target.get() : nullptr;
    // The limit is inclusive: a pivot exactly 10 away is still aimed at with the default
    // AimDistance. No finder or no pivot counts as out of range.
    if (target != nullptr && Engine::Vector3::Distance(transform()->position(), target->position()) <= AimDistance) {
        Aim();
        if (AimMaker::Instance != nullptr) AimMaker::Instance->SetValue(target, 0);
    } else {
        Release();
        if (AimMaker::Instance != nullptr) AimMaker::Instance->Reset();
        // Repeated every frame without an aim, so the solvers' target is at its rest anchor when
        // the next aim begins.
        if (PlayerAimSwaper != nullptr) PlayerAimSwaper->ImmediatelyAiming(AimSolverTargetAnchor.get());
    }
}

void LookAtAimedTarget::SwitchSolvers(bool on) {
    if (auto* aim = AimSolver.get()) aim->SetEnabled(on);
    if (auto* look = LookAtSolver.get()) look->SetEnabled(on);
    if (PlayerAimSwaper != nullptr) PlayerAimSwaper->SetAimingEnabled(on);
}

void LookAtAimedTarget::Aim() {
    if (PlayerMoveActor != nullptr) PlayerMoveActor->SetAimed(true);
    SwitchSolvers(true);
    CurrentState = State::Aim;
    // Calls in the order Aim, Aim, Release, Release raise aimEvent at the first and releaseEvent
    // at the third.
    if (PriviousState == State::Release) aimEvent.Invoke();
    PriviousState = State::Aim;
}

void LookAtAimedTarget::Release() {
    if (PlayerMoveActor != nullptr) PlayerMoveActor->SetAimed(false);
    SwitchSolvers(false);
    CurrentState = State::Release;
    if (PriviousState == State::Aim) {
        releaseEvent.Invoke();
        PriviousState = State::Release;
    }
}

// With PriviousState cleared, a following Release() switches everything off without an event, and
// the next Aim() raises aimEvent again.
void LookAtAimedTarget::Reset() {
    CurrentState = State::Release;
    PriviousState = State::Release;
}

}  // namespace VeldmarkStudio::Brannock
