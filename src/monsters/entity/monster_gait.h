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
    void LateUpdate() override;

private:
    enum Bone { Model, Spine, Head, LeftUpperArm, RightUpperArm, LeftLowerArm, RightLowerArm, LeftUpperLeg,
                RightUpperLeg, LeftLowerLeg, RightLowerLeg, BoneCount };
    void Pose(Bone bone, Engine::Vector3 eulerOffset);

    std::array<Engine::Transform*, BoneCount> bones_{};
    std::array<Engine::Quaternion, BoneCount> rest_{};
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
