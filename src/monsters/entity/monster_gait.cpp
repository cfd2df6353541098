#include "monsters/entity/monster_gait.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/graphics/body_builder.h"
#include "platform/math/mathf.h"
#include "platform/navigation/navigation.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Brannock {

namespace {

constexpr float kFadedOut = 1e-6f;

}  // namespace

GaitStyle GaitStyle::For(int monsterId) {
    GaitStyle g;
    switch (monsterId) {
        case 0: g.limp = 0.6f; g.stride = 22.0f; g.cadence = 1.1f; break;                       // walker shuffles
        case 1: g.stride = 26.0f; g.armSwing = 22.0f; g.sway = 6.0f; break;                     // thrower, lanky
        case 2: g.stride = 48.0f; g.armSwing = 40.0f; g.cadence = 0.55f; g.bob = 0.09f; break;  // runner
        case 3: g.stride = 24.0f; g.sway = 7.0f; g.limp = 0.3f; break;                          // farmer
        case 4: g.hop = true; g.stride = 18.0f; g.bob = 0.22f; g.cadence = 0.7f; break;          // daughter hops
        case 5: g.limp = 0.8f; g.sway = 9.0f; g.lurch = 6.0f; break;                            // hobo staggers
        case 6: g.stride = 30.0f; g.armSwing = 18.0f; break;                                    // road worker
        case 7: g.stride = 40.0f; g.armSwing = 30.0f; g.sway = 1.5f; g.lurch = 1.0f; break;     // soldier marches
        case 8: g.stride = 20.0f; g.sway = 10.0f; g.bob = 0.08f; g.cadence = 0.8f; break;        // trucker, heavy
        case 1004: g.hop = true; g.stride = 16.0f; g.bob = 0.3f; g.cadence = 0.5f; break;        // Serena leaps
        case 1007: g.stride = 44.0f; g.armSwing = 12.0f; g.lurch = 8.0f; g.cadence = 0.5f; break; // Webster charges
        default:
            if (monsterId >= 1000) {  // the big ones: slow heavy steps
                g.stride = 24.0f;
                g.sway = 8.0f;
                g.bob = 0.1f;
                g.cadence = 0.45f;
                g.lurch = 4.0f;
            }
            break;
    }
    return g;
}

void MonsterGait::Awake() {
    const Engine::BodyRig rig = Engine::BodyBuilder::FindRig(*gameObject());
    bones_ = {rig.model,        rig.spine,         rig.head,         rig.leftUpperArm,
              rig.rightUpperArm, rig.leftLowerArm, rig.rightLowerArm, rig.leftUpperLeg,
              rig.rightUpperLeg, rig.leftLowerLeg, rig.rightLowerLeg};
    for (int i = 0; i < BoneCount; ++i) {
        if (bones_[static_cast<std::size_t>(i)] != nullptr) rest_[static_cast<std::size_t>(i)] = bones_[static_cast<std::size_t>(i)]->localRotation();
    }
    if (rig.model != nullptr) modelRest_ = rig.model->localPosition();
    animator_ = GetComponent<Engine::Animator>();
    agent_ = GetComponentInParent<Engine::NavMeshAgent>();
    if (const Engine::Animator* a = animator_.get(); a != nullptr && a->controller() != nullptr) {
        attackState_ = a->controller()->FindState(0, "Attack");
        jumpState_ = a->controller()->FindState(0, "Jump");
    }
}

void MonsterGait::ForgetPose() {
    posedKnown_.fill(false);
    riseKnown_ = false;
    inputsKnown_ = false;
}

void MonsterGait::Pose(Bone bone, Swing swing) {
    const auto i = static_cast<std::size_t>(bone);
    Engine::Transform* t = bones_[i];
    if (t == nullptr) return;
    if (posedKnown_[i] && posed_[i] == swing) return;
    posed_[i] = swing;
    posedKnown_[i] = true;
    // The pitch after the roll, as Euler(pitch, 0, roll) composes them, written out: a turn about
    // x times a turn about z, without the yaw's identity turn or the axes' normalising.
    const float pitch = swing.pitch * Engine::Mathf::Deg2Rad * 0.5f;
    const float sx = std::sin(pitch), cx = std::cos(pitch);
    Engine::Quaternion turn(sx, 0.0f, 0.0f, cx);
    if (swing.roll != 0.0f) {
        const float roll = swing.roll * Engine::Mathf::Deg2Rad * 0.5f;
        const float sz = std::sin(roll), cz = std::cos(roll);
        turn = Engine::Quaternion(sx * cz, -sx * sz, cx * sz, cx * cz);
    }
    t->SetLocalRotation(rest_[i] * turn);
}

void MonsterGait::Rise(float rise) {
    Engine::Transform* model = bones_[Model];
    if (model == nullptr || (riseKnown_ && rise_ == rise)) return;
    rise_ = rise;
    riseKnown_ = true;
    model->SetLocalPosition(modelRest_ + Engine::Vector3(0.0f, rise, 0.0f));
}

void MonsterGait::LateUpdate() {
    const float dt = Engine::Time::deltaTime();
    if (dt <= 0.0f) return;
    // Speed from how far the body moved, so leaps and pushes show too, not only the agent's walk.
    const Engine::Vector3 position = transform()->position();
    float speed = 0.0f;
    if (hasLast_) {
        const Engine::Vector3 d = position - lastPosition_;
        speed = std::sqrt(d.x * d.x + d.z * d.z) / dt;
    }
    lastPosition_ = position;
    hasLast_ = true;

    const Engine::Animator* animator = animator_.get();
    int state = -1;
    float stateTime = 0.0f;
    if (animator != nullptr && animator->hasController()) {
        const Engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        state = info.stateIndex;
        stateTime = info.normalizedTime;
    }

    const float target = speed > 0.2f ? 1.0f : 0.0f;
    moveBlend_ += (target - moveBlend_) * std::min(1.0f, dt * 8.0f);
    // A stand's fade ends at rest once the walk's share of the pose is a hundred-thousandth of a
    // degree (left alone it shrinks for ten seconds more, the last of them in denormal arithmetic
    // that costs a hundred times a normal multiply per limb).
    if (target == 0.0f && moveBlend_ < kFadedOut) moveBlend_ = 0.0f;
    phase_ += speed * Style.cadence * dt * Engine::Mathf::PI;
    if (phase_ > 2.0f * Engine::Mathf::PI) phase_ -= 2.0f * Engine::Mathf::PI;

    // The pose is a function of these alone: a body standing in one pose (idle, or faded out to
    // its stand) gives the same limbs as last frame, so there is nothing to work out or write.
    const PoseInputs inputs{phase_, moveBlend_, state, state >= 0 && state == attackState_ ? stateTime : 0.0f};
    if (inputsKnown_ && inputs == lastInputs_) return;
    lastInputs_ = inputs;
    inputsKnown_ = true;

    const float s = std::sin(phase_);
    const float c = std::cos(phase_);
    const float w = moveBlend_;
    float legL = Style.hop ? -std::fabs(s) * Style.stride : s * Style.stride;
    float legR = Style.hop ? legL : -s * Style.stride * (1.0f - 0.6f * Style.limp);
    float kneeL = std::max(0.0f, -c) * Style.stride * 0.9f;
    float kneeR = Style.hop ? kneeL : std::max(0.0f, c) * Style.stride * 0.9f * (1.0f - Style.limp);
    float armL = -s * Style.armSwing;
    float armR = s * Style.armSwing;
    float spinePitch = std::fabs(s) * Style.lurch;
    const float roll = s * Style.sway;
    float rise = (Style.hop ? std::fabs(s) : std::fabs(c)) * Style.bob;

    if (state >= 0 && state == attackState_) {
        // Raise both arms, then slam them down at the hit frame (about halfway through).
        const float t = std::clamp(stateTime, 0.0f, 1.0f);
        const float swing = t < 0.5f ? -110.0f * (t / 0.5f) : -110.0f + 150.0f * ((t - 0.5f) / 0.5f);
        armL = armR = swing;
        spinePitch = t < 0.5f ? -10.0f * t * 2.0f : 18.0f;
        legL = legR = kneeL = kneeR = 0.0f;
        rise = 0.0f;
    } else if (state >= 0 && state == jumpState_) {
        armL = armR = -80.0f;
        legL = legR = -50.0f;
        kneeL = kneeR = 80.0f;
        spinePitch = 12.0f;
        rise = 0.0f;
    } else {
        legL *= w;
        legR *= w;
        kneeL *= w;
        kneeR *= w;
        armL *= w;
        armR *= w;
        spinePitch *= w;
        rise *= w;
    }

    Pose(LeftUpperLeg, {legL});
    Pose(RightUpperLeg, {legR});
    Pose(LeftLowerLeg, {kneeL});
    Pose(RightLowerLeg, {kneeR});
    Pose(LeftUpperArm, {armL});
    Pose(RightUpperArm, {armR});
    Pose(Spine, {spinePitch, roll * w});
    Pose(Head, {0.0f, -roll * 0.5f * w});
    Rise(rise);
}

}  // namespace VeldmarkStudio::Brannock
