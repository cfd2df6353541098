// Aiming solvers: the arm's end points at the target, weights blend, the pose never builds up,
// switching off gives the pose back, and the head turns more than the spine.
#include <gtest/gtest.h>

#include "platform/ik/aim_ik.h"
#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

// The resting arm runs along +x at height 1.5, with the shoulder at x 0.2, the elbow at 0.5 and
// the hand at 0.8. The tests move the target, run a frame and then read the angle that is left.
class AimIKTest : public WorldTest {
protected:
    void SetUp() override {
        body = Make("Body");
        body->transform()->SetPosition({0, 0, 0});
        shoulder = Make("Shoulder", body->transform());
        shoulder->transform()->SetLocalPosition({0.2f, 1.5f, 0});
        elbow = Make("Elbow", shoulder->transform());
        elbow->transform()->SetLocalPosition({0.3f, 0, 0});
        hand = Make("Hand", elbow->transform());
        hand->transform()->SetLocalPosition({0.3f, 0, 0});
        target = Make("Aim IK Target");
        aim = body->AddComponent<AimIK>();
        aim->AddBone(shoulder->transform());
        aim->AddBone(elbow->transform());
        aim->AddBone(hand->transform());
        aim->SetAimTransform(hand->transform(), Vector3::right());  // the gun points along the arm
        aim->SetTarget(target->transform());
    }
    GameObject* body = nullptr;
    GameObject* shoulder = nullptr;
    GameObject* elbow = nullptr;
    GameObject* hand = nullptr;
    GameObject* target = nullptr;
    AimIK* aim = nullptr;
};

TEST_F(AimIKTest, ChainEndPointsAtTheTarget) {
    // The one target moves on between cases, so each solve follows another aim instead of a fresh
    // arm. The points lie ahead, to the left, low down, behind the body and almost on the line of
    // the resting arm.
    const Vector3 targets[] = {{5, 1.5f, 5}, {-3, 2, 6}, {0, 0.2f, 8}, {4, 4, -2}, {10, 1, 0.5f}};
    for (const Vector3& p : targets) {
        target->transform()->SetPosition(p);
        Frames(1);
        EXPECT_LT(aim->AngleToTarget(), 1.0f) << p.x << " " << p.y << " " << p.z;
    }
}

TEST_F(AimIKTest, WeightBlendsBetweenRestAndAimed) {
    target->transform()->SetPosition({0, 1.5f, 6});  // 90 degrees off the resting arm
    // At weight 0 the arm stays at rest, which gives the reference angle. From the hand at x 0.8
    // the target lies along (-0.8, 0, 6), about 98 degrees from +x.
    aim->SetWeight(0.0f);
    Frames(1);
    const float rest = aim->AngleToTarget();
    EXPECT_GT(rest, 80.0f);
    aim->SetWeight(0.5f);
    Frames(1);
    const float half = aim->AngleToTarget();
    EXPECT_GT(half, 20.0f);
    // With about 98 degrees at rest, half weight has to land between 20 and 78. The bounds ask for
    // a real blend without fixing its curve.
    EXPECT_LT(half, rest - 20.0f);
    aim->SetWeight(1.0f);
    Frames(1);
    EXPECT_LT(aim->AngleToTarget(), 1.0f);
}

TEST_F(AimIKTest, PoseDoesNotBuildUpAndSwitchingOffGivesItBack) {
    const Quaternion restShoulder = shoulder->transform()->localRotation();
    target->transform()->SetPosition({2, 3, 4});
    Frames(1);
    const Quaternion solved = shoulder->transform()->localRotation();
    // The target stands still, so ten more solves must repeat the first result; a solver that
    // started from its own last output could drift.
    Frames(10);
    EXPECT_LT(Quaternion::Angle(shoulder->transform()->localRotation(), solved), 0.01f);

    // An animator posing the bone this frame: that pose is the new base, not the solver's output.
    shoulder->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 30));
    Frames(1);
    EXPECT_LT(aim->AngleToTarget(), 1.0f);

    aim->SetEnabled(false);
    // No frame runs after switching off, so SetEnabled itself has to put the pose back, and to the
    // 30 degrees set above rather than to the first rest pose.
    EXPECT_LT(Quaternion::Angle(shoulder->transform()->localRotation(), Quaternion::Euler(0, 0, 30)), 0.01f);
    aim->SetEnabled(true);
    aim->SetTarget(nullptr);  // no target: the pose as it is without the solver
    shoulder->transform()->SetLocalRotation(restShoulder);
    Frames(2);
    EXPECT_LT(Quaternion::Angle(shoulder->transform()->localRotation(), restShoulder), 0.01f);
}

TEST_F(AimIKTest, LookAtTurnsTheHeadFullyAndTheSpineALittle) {
    GameObject* spine = Make("Spine", body->transform());
    spine->transform()->SetLocalPosition({0, 1.2f, 0});
    GameObject* head = Make("Head", spine->transform());
    head->transform()->SetLocalPosition({0, 0.5f, 0});
    // The AimIK from SetUp also stays active on this body with the same target, but its bones are
    // the arm, so the spine and head are left to this solver.
    auto* look = body->AddComponent<LookAtIK>();
    look->AddSpine(spine->transform());
    look->SetHead(head->transform());
    look->SetTarget(target->transform());
    // The head rests at height 1.2 + 0.5 = 1.7, level with the target, so the turn is purely
    // sideways: about 63 degrees from +z.
    target->transform()->SetPosition({6, 1.7f, 3});
    Frames(1);
    EXPECT_LT(look->AngleToTarget(), 2.0f);
    const float spineTurn = Quaternion::Angle(spine->transform()->localRotation(), Quaternion::identity());
    EXPECT_GT(spineTurn, 1.0f);
    EXPECT_LT(spineTurn, 40.0f);
    look->SetEnabled(false);
    // The head is a child of the spine, so its world rotation is back to identity only when both
    // bones have been given back.
    EXPECT_LT(Quaternion::Angle(head->transform()->rotation(), Quaternion::identity()), 0.01f);
}

}  // namespace
