#pragma once
// Poses a monster body's limbs every frame from how it moves and what its animator plays, so
// each kind shows its own gait: the walker's shuffle and limp, the runner's long stride, the
// jumper's springy hop, the soldier's march, the heavy sway of the big ones. The animator keeps
// the state machine and the attack's hit-frame timing; this gives the bones their motion.
#include <array>
#include <memory>

#include "platform/math/quaternion.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class Animator;
class NavMeshAgent;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

struct GaitStyle {
    float stride = 28.0f;      // leg swing, degrees each way
    float armSwing = 10.0f;    // arm swing, degrees each way
    float cadence = 0.9f;      // steps per unit walked
    float bob = 0.05f;         // body rise per step, units
    float sway = 4.0f;         // side roll per step, degrees
    float limp = 0.0f;         // 0 even .. 1 one leg drags
    float lurch = 3.0f;        // spine nod per step, degrees
    bool hop = false;          // both legs together, a springy bounce
    [[nodiscard]] static GaitStyle For(int monsterId);
};

class MonsterGait final : public Engine::Component {
public:
    MonsterGait() = default;
    explicit MonsterGait(GaitStyle style) : Style(style) {}
    MonsterGait(const MonsterGait& other) : Engine::Component(other), Style(other.Style) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    GaitStyle Style;
    [[nodiscard]] float Phase() const { return phase_; }

protected:
    void Awake() override;
    void OnEnable() override { ForgetPose(); }
    void LateUpdate() override;

private:
    enum Bone { Model, Spine, Head, LeftUpperArm, RightUpperArm, LeftLowerArm, RightLowerArm, LeftUpperLeg,
                RightUpperLeg, LeftLowerLeg, RightLowerLeg, BoneCount };
    // A bone's swing as pitch (about x) and roll (about z), degrees.
    struct Swing {
        float pitch = 0.0f;
        float roll = 0.0f;
        [[nodiscard]] bool operator==(const Swing&) const = default;
    };
    void Pose(Bone bone, Swing swing);
    void Rise(float rise);
    // Forgets what was written, so the next frame poses every bone.
    void ForgetPose();

    std::array<Engine::Transform*, BoneCount> bones_{};
    std::array<Engine::Quaternion, BoneCount> rest_{};
    // What each bone was last given: a bone whose swing did not change since is left alone, so a
    // body standing still or striking does not rewrite (and re-dirty) limbs that keep their pose.
    std::array<Swing, BoneCount> posed_{};
    std::array<bool, BoneCount> posedKnown_{};
    float rise_ = 0.0f;
    bool riseKnown_ = false;
    struct PoseInputs {
        float phase = 0.0f;
        float blend = 0.0f;
        int state = -1;
        float stateTime = 0.0f;  // only where the pose follows it (the strike)
        [[nodiscard]] bool operator==(const PoseInputs&) const = default;
    };
    PoseInputs lastInputs_{};
    bool inputsKnown_ = false;
    Engine::Vector3 modelRest_{};
    Engine::Ref<Engine::Animator> animator_;
    Engine::Ref<Engine::NavMeshAgent> agent_;
    Engine::Vector3 lastPosition_{};
    bool hasLast_ = false;
    float phase_ = 0.0f;
    float moveBlend_ = 0.0f;
    int attackState_ = -1;
    int jumpState_ = -1;
};

}  // namespace VeldmarkStudio::Brannock
