#pragma once
// Aiming solvers for the procedural bodies. AimIK turns an arm chain so that an axis of its end
// (the gun hand, or the gun) points at the target; LookAtIK turns the spine a little and the head
// fully toward the target. Both solve every frame after the Updates and the animation (IKSystem,
// systems' LateUpdate, order 30) while enabled on an active object; a disabled solver lets the
// pose go back to what it is without it. `weight` blends from no effect (0) to full (1).
#include <memory>

#include "platform/ik/aim_chain.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {

class AimIK final : public Component {
public:
    AimIK() = default;
    AimIK(const AimIK& other);
    ~AimIK() override;

    void SetTarget(Transform* target) { target_ = target; }
    [[nodiscard]] Transform* target() const { return target_.get(); }
    [[nodiscard]] float weight() const { return weight_; }
    void SetWeight(float w);
    // The chain's end and the axis of it (in its own space) that should point at the target.
    void SetAimTransform(Transform* end, Vector3 localAxis = Vector3::forward()) { chain_.SetAim(end, localAxis); }
    [[nodiscard]] Transform* aimTransform() const { return chain_.aimTransform(); }
    // Bones from the root of the arm to its end; a lower weight makes a bone turn less.
    void AddBone(Transform* bone, float boneWeight = 1.0f) { chain_.AddBone(bone, boneWeight); }
    void ClearBones() { chain_.ClearBones(); }
    int iterations = 4;

    // Degrees between the aim axis and the direction to the target (180 without an aim end).
    [[nodiscard]] float AngleToTarget() const;
    // One solve now (the IK system calls this every frame).
    void Solve();

    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Transform> target_;
    float weight_ = 1.0f;
    AimChain chain_;
    bool registered_ = false;
};

class LookAtIK final : public Component {
public:
    LookAtIK() = default;
    LookAtIK(const LookAtIK& other);
    ~LookAtIK() override;

    void SetTarget(Transform* target) { target_ = target; }
    [[nodiscard]] Transform* target() const { return target_.get(); }
    [[nodiscard]] float weight() const { return weight_; }
    void SetWeight(float w);
    // Spine bones (root first) turn by bodyWeight of their share; the head turns fully.
    void AddSpine(Transform* bone) { spine_.push_back(bone); rebuild_ = true; }
    void SetHead(Transform* head, Vector3 localForward = Vector3::forward());
    [[nodiscard]] Transform* head() const { return head_.get(); }
    float bodyWeight = 0.3f;
    float headWeight = 1.0f;
    // Largest turn of one bone in one solve, degrees (0: none).
    float maxAngle = 80.0f;
    int iterations = 2;

    [[nodiscard]] float AngleToTarget() const;
    void Solve();

    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Rebuild();
    Ref<Transform> target_;
    float weight_ = 1.0f;
    std::vector<Ref<Transform>> spine_;
    Ref<Transform> head_;
    Vector3 headAxis_{0.0f, 0.0f, 1.0f};
    float builtBody_ = -1.0f;
    float builtHead_ = -1.0f;
    bool rebuild_ = true;
    AimChain chain_;
    bool registered_ = false;
};

}  // namespace Engine
