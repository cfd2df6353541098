/*
 * Turns a chain of bones so that the aim axis points at a target, while remembering for each bone
 * the pose it had without the solver. Every solve first returns to that pose, then turns the bones
 * in root-to-end order, and last blends by weight and records what it wrote. That record lets the
 * next call tell its own result from a pose set by other code.
 */
#include "platform/ik/aim_chain.h"

#include "platform/math/mathf.h"
#include "platform/runtime/transform.h"

namespace Engine {

void AimChain::AddBone(Transform* bone, float weight) {
    Bone b;
    b.transform = bone;
    b.weight = Mathf::Clamp01(weight);
    if (bone != nullptr) b.baseLocal = bone->localRotation();
    bones_.push_back(b);
}

void AimChain::SetAim(Transform* aimTransform, Vector3 localAxis) {
    aim_ = aimTransform;
    // An axis too short to normalize falls back to forward.
    axis_ = localAxis.sqrMagnitude() > 1e-12f ? localAxis.normalized() : Vector3::forward();
}

void AimChain::TakeBasePose() {
    for (Bone& b : bones_) {
        Transform* t = b.transform.get();
        if (t == nullptr) continue;
        // Untouched since our last write: go back to the base. Moved by someone: that is the base.
        if (b.written && t->localRotation() == b.writtenLocal) {
            t->SetLocalRotation(b.baseLocal);
        } else {
            b.baseLocal = t->localRotation();
        }
        b.written = false;
    }
}

void AimChain::Restore() { TakeBasePose(); }

float AimChain::AngleTo(Vector3 target) const {
    const Transform* a = aim_.get();
    if (a == nullptr) return 180.0f;
    return Vector3::Angle(a->rotation() * axis_, target - a->position());
}

void AimChain::Solve(Vector3 target, float weight, int iterations, float maxDegreesPerBone) {
    // Runs before the early return, so a weight of 0 still puts the base pose back.
    TakeBasePose();
    Transform* aim = aim_.get();
    weight = Mathf::Clamp01(weight);
    if (aim == nullptr || weight <= 0.0f || bones_.empty()) return;
    const std::size_t n = bones_.size();
    for (int it = 0; it < Mathf::Max(1, iterations); ++it) {
        for (std::size_t i = 0; i < n; ++i) {
            Transform* t = bones_[i].transform.get();
            // A skipped bone still counts in n, so it does not enlarge the shares of the bones
            // before it.
            if (t == nullptr || bones_[i].weight <= 0.0f) continue;
            const Vector3 toTarget = target - aim->position();
            if (toTarget.sqrMagnitude() < 1e-10f) break;
            // Each bone takes an even share of what is left to turn; the last takes the rest.
            const float share = bones_[i].weight / static_cast<float>(n - i);
            // With three bones of weight 1 the shares are 1/3, 1/2 and 1: of 60 degrees each turns
            // about 20, ignoring the shift of the aim position. The aim is read again for each
            // bone because the turns before it have moved it.
            Quaternion delta = Quaternion::Slerp(Quaternion::identity(),
                                                 Quaternion::FromToRotation(aim->rotation() * axis_, toTarget), share);
            if (maxDegreesPerBone > 0.0f) delta = Quaternion::RotateTowards(Quaternion::identity(), delta, maxDegreesPerBone);
            t->SetRotation(delta * t->rotation());
        }
    }
    for (Bone& b : bones_) {
        Transform* t = b.transform.get();
        if (t == nullptr) continue;
        if (weight < 1.0f) t->SetLocalRotation(Quaternion::Slerp(b.baseLocal, t->localRotation(), weight));
        // Read back from the transform, not taken from the computed value, because TakeBasePose
        // compares for exact equality.
        b.writtenLocal = t->localRotation();
        b.written = true;
    }
}

}  // namespace Engine
