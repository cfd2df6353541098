/*
 * Connects the two aiming components to the IK system and to their bone chains. Enabling registers
 * a solver, disabling removes it and restores its bones, and the system calls Solve in between.
 * AimIK edits its chain directly, while LookAtIK keeps spine, head and weights apart and builds
 * the chain from them when they change. A copy starts unregistered and joins through its own
 * OnEnable; a copied LookAtIK also builds a new chain on its first solve.
 */
#include "platform/ik/aim_ik.h"

#include "platform/ik/ik_system.h"
#include "platform/math/mathf.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"

namespace Engine {

namespace {
template <class T>
void Forget(T* solver, bool registered) {
    // Used by the destructors, so it only looks the world and service up and does nothing if
    // either is gone; IKSystem::Of would create a missing service.
    if (!registered) return;
    if (World* w = World::CurrentOrNull()) {
        if (IKSystem* s = w->FindService<IKSystem>()) s->Remove(solver);
    }
}

// An enabled solver solves every frame; a disabled one hands its bones back to the animation.
template <class T>
void Join(T* solver, bool& registered) {
    IKSystem::Of(World::Current()).Add(solver);
    registered = true;
}

template <class T>
void Leave(T* solver, bool& registered, AimChain& chain) {
    // The flag is cleared so that the destructor does not remove the solver a second time.
    if (registered) IKSystem::Of(World::Current()).Remove(solver);
    registered = false;
    chain.Restore();
}
}  // namespace

// ---------------------------------------------------------------- AimIK

AimIK::AimIK(const AimIK& other)
    : Component(other), iterations(other.iterations), target_(other.target_), weight_(other.weight_), chain_(other.chain_) {}

AimIK::~AimIK() { Forget(this, registered_); }

void AimIK::SetWeight(float w) { weight_ = Mathf::Clamp01(w); }

void AimIK::OnEnable() { Join(this, registered_); }

void AimIK::OnDisable() { Leave(this, registered_, chain_); }

float AimIK::AngleToTarget() const {
    const Transform* t = target_.get();
    return t != nullptr ? chain_.AngleTo(t->position()) : 180.0f;
}

void AimIK::Solve() {
    const Transform* t = target_.get();
    if (t == nullptr) {
        chain_.Restore();
        return;
    }
    chain_.Solve(t->position(), weight_, iterations, 0.0f);
}

// ---------------------------------------------------------------- LookAtIK

LookAtIK::LookAtIK(const LookAtIK& other)
    : Component(other),
      bodyWeight(other.bodyWeight),
      headWeight(other.headWeight),
      maxAngle(other.maxAngle),
      iterations(other.iterations),
      target_(other.target_),
      weight_(other.weight_),
      spine_(other.spine_),
      head_(other.head_),
      headAxis_(other.headAxis_) {}

LookAtIK::~LookAtIK() { Forget(this, registered_); }

void LookAtIK::SetWeight(float w) { weight_ = Mathf::Clamp01(w); }

void LookAtIK::SetHead(Transform* head, Vector3 localForward) {
    head_ = head;
    headAxis_ = localForward;
    // The chain keeps the old head and axis until the next Solve, and AngleToTarget measures with
    // those until then.
    rebuild_ = true;
}

void LookAtIK::OnEnable() { Join(this, registered_); }

void LookAtIK::OnDisable() { Leave(this, registered_, chain_); }

void LookAtIK::Rebuild() {
    // Must come before ClearBones, which drops the saved base poses. Otherwise AddBone would take
    // the solver's own turn as the new base, and the turns would add up with each rebuild.
    chain_.Restore();
    chain_.ClearBones();
    for (const auto& bone : spine_) chain_.AddBone(bone.get(), bodyWeight);
    // The head goes last because the last bone's share is its full weight: with two spine bones at
    // 0.3 the shares are 0.1, 0.15 and 1.
    chain_.AddBone(head_.get(), headWeight);
    chain_.SetAim(head_.get(), headAxis_);
    builtBody_ = bodyWeight;
    builtHead_ = headWeight;
    rebuild_ = false;
}

float LookAtIK::AngleToTarget() const {
    const Transform* t = target_.get();
    return t != nullptr ? chain_.AngleTo(t->position()) : 180.0f;
}

void LookAtIK::Solve() {
    // The weights are public fields with no setter to mark a change, so they are compared with the
    // values last built.
    if (rebuild_ || builtBody_ != bodyWeight || builtHead_ != headWeight) Rebuild();
    const Transform* t = target_.get();
    if (t == nullptr) {
        chain_.Restore();
        return;
    }
    chain_.Solve(t->position(), weight_, iterations, maxAngle);
}

}  // namespace Engine
