// Joints: chains hang and come to rest, hinges and cones keep to their limits, and a joint leaves
// and rejoins the simulation with its bodies.
#include <cmath>
#include <vector>

#include "physics_fixture.h"
#include "platform/runtime/object.h"

namespace Brannock::Testing {
namespace {

using Engine::Joint;
using Engine::JointKind;
using Engine::Rigidbody;
using Engine::Vector3;

constexpr float kRadToDeg = 57.29577951308232f;

class JointTest : public PhysicsTest {
protected:
    // A link of `length` whose origin (and pivot) is at its near end, lying along +x.
    Rigidbody* Link(const char* name, Vector3 nearEnd, float length = 1.0f) {
        Engine::GameObject* o = Make(name);
        o->transform()->SetPosition(nearEnd);
        auto* rb = o->AddComponent<Rigidbody>();
        auto* capsule = o->AddComponent<Engine::CapsuleCollider>();
        capsule->SetDirection(0);
        capsule->SetRadius(0.1f);
        capsule->SetHeight(length);
        capsule->SetCenter({length * 0.5f, 0.0f, 0.0f});
        return rb;
    }

    Joint* Hold(Rigidbody* body, Rigidbody* to, JointKind kind, Vector3 axis = {1.0f, 0.0f, 0.0f}) {
        auto* j = body->gameObject()->AddComponent<Joint>();
        j->SetKind(kind);
        j->SetAxis(axis);
        j->SetConnectedBody(to);
        return j;
    }

    // Angle of the link's own x axis below the horizontal, degrees.
    static float Droop(const Rigidbody* link) {
        const Vector3 dir = link->transform()->right();
        return std::asin(std::fabs(dir.y)) * kRadToDeg;
    }
};

TEST_F(JointTest, ChainReleasedSidewaysHangsStraightDownAndComesToRest) {
    constexpr int kChainLinks = 5;
    std::vector<Rigidbody*> links;
    for (int i = 0; i < kChainLinks; ++i) {
        Rigidbody* link = Link("Link", {static_cast<float>(i), 10.0f, 0.0f});
        link->SetDrag(0.5f);
        link->SetAngularDrag(0.5f);
        Hold(link, links.empty() ? nullptr : links.back(), JointKind::Point);
        links.push_back(link);
    }
    Steps(1);
    EXPECT_EQ(physics().stats().joints, kChainLinks);
    Steps(1500);  // 30 s

    const Vector3 top{0.0f, 10.0f, 0.0f};
    for (int i = 0; i < kChainLinks; ++i) {
        SCOPED_TRACE(i);
        const Vector3 p = links[static_cast<std::size_t>(i)]->transform()->position();
        // Each pivot hangs one link length below the one above, straight under the fixed point.
        EXPECT_NEAR(p.x, top.x, 0.1f);
        EXPECT_NEAR(p.z, top.z, 0.1f);
        EXPECT_NEAR(p.y, top.y - static_cast<float>(i), 0.1f);
        EXPECT_LT(links[static_cast<std::size_t>(i)]->velocity().magnitude(), 0.1f);
    }
}

struct LimitCase {
    const char* name;
    JointKind kind;
    float limit;  // degrees
};

TEST_F(JointTest, ArmHeldOutSidewaysDroopsNoFurtherThanItsLimit) {
    const std::vector<LimitCase> cases = {
        {"hinge 10", JointKind::Hinge, 10.0f},
        {"hinge 40", JointKind::Hinge, 40.0f},
        {"cone 15", JointKind::ConeTwist, 15.0f},
        {"cone 45", JointKind::ConeTwist, 45.0f},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* arm = Link("Arm", {0.0f, 5.0f, 0.0f});
        arm->SetAngularDrag(1.0f);
        // A body's mass sits at its origin (the pivot), so a weight at the far end gives the torque.
        Rigidbody* weight = Ball("Weight", {1.0f, 5.0f, 0.0f}, 0.2f)->GetComponent<Rigidbody>();
        weight->SetDrag(1.0f);
        Joint* hold = Hold(weight, arm, JointKind::Point);
        hold->SetAnchor({0.0f, 0.0f, 0.0f});
        // The hinge turns about z (gravity swings the arm about it); the cone is centred on the arm.
        Joint* j = Hold(arm, nullptr, c.kind, c.kind == JointKind::Hinge ? Vector3{0, 0, 1} : Vector3{1, 0, 0});
        if (c.kind == JointKind::Hinge) {
            j->SetHingeLimits(-c.limit, c.limit);
        } else {
            j->SetConeLimits(c.limit, c.limit, 10.0f);
        }
        Steps(250);
        EXPECT_TRUE(j->IsSimulated());
        // Free it would hang at 90 degrees; the limit stops it (a little give is the solver's).
        EXPECT_LE(Droop(arm), c.limit + 3.0f);
        EXPECT_GE(Droop(arm), c.limit - 3.0f);
        // The pivot stays put.
        EXPECT_NEAR((arm->transform()->position() - Vector3{0.0f, 5.0f, 0.0f}).magnitude(), 0.0f, 0.05f);
        if (c.kind == JointKind::Hinge) {
            EXPECT_NEAR(std::fabs(j->HingeAngle()), c.limit, 3.0f);
        }
        Engine::Object::Destroy(arm->gameObject());
        Engine::Object::Destroy(weight->gameObject());
        Steps(1);
    }
}

TEST_F(JointTest, LimitsMeasureFromTheCapturedRestPoseNotFromThePoseWhenSimulated) {
    // A ragdoll captures its rest pose when built, then is posed (bent) before it is switched on.
    Rigidbody* arm = Link("Arm", {0.0f, 5.0f, 0.0f});
    arm->SetUseGravity(false);
    arm->gameObject()->SetActive(false);
    Joint* j = Hold(arm, nullptr, JointKind::Hinge, {0, 0, 1});
    j->SetHingeLimits(-20.0f, 20.0f);
    j->CaptureRestPose();
    arm->transform()->SetRotation(Engine::Quaternion::Euler({0.0f, 0.0f, 60.0f}));  // bent past the limit
    arm->gameObject()->SetActive(true);
    Steps(100);
    EXPECT_LE(Droop(arm), 23.0f);
}

TEST_F(JointTest, JointLeavesTheSimulationWithEitherBodyAndComesBack) {
    Rigidbody* upper = Link("Upper", {0.0f, 5.0f, 0.0f});
    upper->SetIsKinematic(true);
    Rigidbody* lower = Link("Lower", {1.0f, 5.0f, 0.0f});
    Joint* j = Hold(lower, upper, JointKind::ConeTwist);
    Steps(1);
    ASSERT_TRUE(j->IsSimulated());

    upper->SetEnabled(false);
    EXPECT_FALSE(j->IsSimulated());
    Steps(5);
    EXPECT_FALSE(j->IsSimulated());
    EXPECT_EQ(physics().stats().joints, 0);
    upper->SetEnabled(true);
    Steps(1);
    EXPECT_TRUE(j->IsSimulated());

    j->SetEnabled(false);
    EXPECT_FALSE(j->IsSimulated());
    j->SetEnabled(true);
    Steps(1);
    EXPECT_TRUE(j->IsSimulated());

    // A destroyed connected body holds the joint to the world where it was.
    Engine::Object::Destroy(upper->gameObject());
    Steps(2);
    EXPECT_TRUE(j->IsSimulated());
    Steps(100);
    EXPECT_NEAR((lower->transform()->position() - Vector3{1.0f, 5.0f, 0.0f}).magnitude(), 0.0f, 0.05f);
    Engine::Object::Destroy(lower->gameObject());
    Steps(2);
    EXPECT_EQ(physics().stats().joints, 0);
}

TEST_F(JointTest, LinkedBodiesThatOverlapDoNotPushEachOtherApart) {
    Rigidbody* a = Ball("A", {0.0f, 5.0f, 0.0f})->GetComponent<Rigidbody>();
    a->SetIsKinematic(true);
    Rigidbody* b = Ball("B", {0.3f, 5.0f, 0.0f})->GetComponent<Rigidbody>();
    b->SetUseGravity(false);
    Hold(b, a, JointKind::Point);
    Steps(50);
    EXPECT_NEAR(b->transform()->position().x, 0.3f, 0.02f);
    EXPECT_LT(b->velocity().magnitude(), 0.05f);
}

TEST_F(JointTest, LimbWhoseWeightIsAlongItSwingsDownFromItsJoint) {
    // The origin is the joint; the weight sits half way along, as in a ragdoll's limbs.
    Rigidbody* limb = Link("Limb", {0.0f, 5.0f, 0.0f});
    limb->SetCenterOfMass({0.5f, 0.0f, 0.0f});
    limb->SetAngularDrag(3.0f);
    limb->SetDrag(3.0f);
    EXPECT_EQ(limb->worldCenterOfMass(), Vector3(0.5f, 5.0f, 0.0f));
    Hold(limb, nullptr, JointKind::Point);
    Steps(600);
    // Hanging straight down from the joint, which has not moved.
    EXPECT_GT(Droop(limb), 85.0f);
    EXPECT_NEAR((limb->transform()->position() - Vector3{0.0f, 5.0f, 0.0f}).magnitude(), 0.0f, 0.02f);
    EXPECT_NEAR((limb->position() - limb->transform()->position()).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR((limb->worldCenterOfMass() - Vector3{0.0f, 4.5f, 0.0f}).magnitude(), 0.0f, 0.03f);
}

TEST_F(JointTest, OffCentreMassRestsOnTheGroundWhereItsCollidersAre) {
    Ground();
    Rigidbody* bar = Link("Bar", {0.0f, 1.0f, 0.0f});
    bar->SetCenterOfMass({0.5f, 0.0f, 0.0f});
    Steps(150);
    // The capsule (radius 0.1) lies on the ground: its centre line at 0.1, the origin with it.
    EXPECT_NEAR(bar->transform()->position().y, 0.1f, 0.02f);
    EXPECT_NEAR(bar->worldCenterOfMass().y, 0.1f, 0.02f);
    EXPECT_LT(Droop(bar), 3.0f);
}

}  // namespace
}  // namespace Brannock::Testing
