/*
 * Moves the transform that the aim solver points at, not the solver itself. Aiming is called from
 * both the physics step and the frame update, and each call closes a share of the gap that is
 * left. ImmediatelyAiming skips the glide.
 */
#include "player/controller/player_aim_swaper.h"

#include "platform/runtime/game_object.h"
#include "platform/ik/aim_ik.h"
#include "platform/math/mathf.h"
#include "platform/runtime/transform.h"
#include "player/aim/find_aim_target.h"

namespace VeldmarkStudio::Brannock {

void PlayerAimSwaper::Awake() {
    if (mAimSolver.get() == nullptr) mAimSolver = GetComponentInChildren<Engine::AimIK>(true);
    if (FindAimTarget.get() == nullptr) FindAimTarget = GetComponent<Brannock::FindAimTarget>();
    if (const Engine::AimIK* solver = mAimSolver.get(); solver != nullptr && solver->target() != nullptr) mAimSolverTarget = solver->target();
}

Engine::Transform* PlayerAimSwaper::SolverTarget() {
    // Looked up only while none is held, so a target given to the solver after Awake is still
    // found; one already held stays, even when mAimSolver is replaced.
    if (mAimSolverTarget.get() == nullptr) {
        if (const Engine::AimIK* solver = mAimSolver.get()) mAimSolverTarget = solver->target();
    }
    return mAimSolverTarget.get();
}

void PlayerAimSwaper::FixedUpdate() {
    if (const Brannock::FindAimTarget* search = FindAimTarget.get()) Aiming(search->target.get());
}

void PlayerAimSwaper::Update() { Aiming(AimTarget.get()); }

void PlayerAimSwaper::Aiming(const Engine::Transform* target) {
    Engine::Transform* solverTarget = SolverTarget();
    if (target == nullptr || solverTarget == nullptr) return;
    const Engine::Vector3 p = solverTarget->position();
    // With Speed 0.1 a gap of 10 shrinks to 9, then 8.1; the clamp prevents overshooting.
    solverTarget->SetPosition(p + (target->position() - p) * Engine::Mathf::Clamp01(Speed));
}

void PlayerAimSwaper::ImmediatelyAiming(Engine::Transform* target) {
    Engine::Transform* solverTarget = SolverTarget();
    if (target == nullptr || solverTarget == nullptr) return;
    solverTarget->SetPosition(target->position());
}

}  // namespace VeldmarkStudio::Brannock
