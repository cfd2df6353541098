// A jointed body that is put away and brought back (a pooled ragdoll falling again) keeps its
// constraints instead of making new ones; it must fall exactly as a body made afresh does, with
// the limits as they are set when it comes back, and a constraint made ahead of the first fall
// must behave like one made when the bodies arrive.
#include <cmath>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace Brannock::Testing {
namespace {

using Engine::GameObject;
using Engine::Joint;
using Engine::JointKind;
using Engine::Rigidbody;
using Engine::Vector3;

constexpr int kLinks = 3;
// Far enough apart that dolls never meet.
constexpr float kApart = 20.0f;

struct Doll {
    GameObject* root = nullptr;
    std::vector<Rigidbody*> links;
    std::vector<Joint*> joints;
};

class JointReuseTest : public PhysicsTest {
protected:
    // Three one-metre links lying along +x from a pivot held to the world at `origin`, each
    // jointed to the one before; released, they swing down about z into their limits.
    Doll MakeDoll(Vector3 origin, JointKind kind, bool parked = false) {
        Doll d;
        d.root = Make("Doll");
        d.root->transform()->SetPosition(origin);
        if (parked) d.root->SetActive(false);
        for (int i = 0; i < kLinks; ++i) {
            GameObject* o = Make("Link", d.root->transform());
            o->transform()->SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
            auto* rb = o->AddComponent<Rigidbody>();
            auto* capsule = o->AddComponent<Engine::CapsuleCollider>();
            capsule->SetDirection(0);
            capsule->SetRadius(0.1f);
            capsule->SetHeight(1.0f);
            capsule->SetCenter({0.5f, 0.0f, 0.0f});
            auto* j = o->AddComponent<Joint>();
            j->SetKind(kind);
            j->SetAxis(kind == JointKind::Hinge ? Vector3{0.0f, 0.0f, 1.0f} : Vector3{1.0f, 0.0f, 0.0f});
            j->SetConnectedBody(d.links.empty() ? nullptr : d.links.back());
            if (kind == JointKind::Hinge) j->SetHingeLimits(-30.0f, 30.0f);
            if (kind == JointKind::ConeTwist) j->SetConeLimits(30.0f, 30.0f, 15.0f);
            d.links.push_back(rb);
            d.joints.push_back(j);
        }
        return d;
    }

    // Back to the pose it was made in, at rest (while it is put away).
    static void Repose(Doll& d) {
        for (int i = 0; i < kLinks; ++i) {
            Rigidbody* rb = d.links[static_cast<std::size_t>(i)];
            rb->transform()->SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
            rb->transform()->SetLocalRotation(Engine::Quaternion::identity());
            rb->SetVelocity({0.0f, 0.0f, 0.0f});
            rb->SetAngularVelocity({0.0f, 0.0f, 0.0f});
        }
    }

    // Each link's position from its doll's origin must match the other doll's.
    static void ExpectSamePose(const Doll& a, const Doll& b, float tolerance) {
        const Vector3 oa = a.root->transform()->position();
        const Vector3 ob = b.root->transform()->position();
        for (int i = 0; i < kLinks; ++i) {
            SCOPED_TRACE(i);
            const Vector3 pa = a.links[static_cast<std::size_t>(i)]->transform()->position() - oa;
            const Vector3 pb = b.links[static_cast<std::size_t>(i)]->transform()->position() - ob;
            EXPECT_NEAR(pa.x, pb.x, tolerance);
            EXPECT_NEAR(pa.y, pb.y, tolerance);
            EXPECT_NEAR(pa.z, pb.z, tolerance);
            // The comparison means something only if the doll moved (the first link turns about
            // its own origin, the pivot).
            if (i > 0) {
                EXPECT_GT(Vector3::Distance(pa, {static_cast<float>(i), 0.0f, 0.0f}), 0.05f);
            }
        }
    }
};

struct KindCase {
    const char* name;
    JointKind kind;
};

class JointReuseKindTest : public JointReuseTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(JointReuseKindTest, ADollPutAwayAndDroppedAgainFallsAsANewOneDoes) {
    const JointKind kind = GetParam().kind;
    Doll used = MakeDoll({0.0f, 10.0f, 0.0f}, kind);
    Steps(40);  // swings into its limits (the hinge guard narrows the stops meanwhile)
    for (const Joint* j : used.joints) ASSERT_TRUE(j->IsSimulated());

    used.root->SetActive(false);
    for (const Joint* j : used.joints) EXPECT_FALSE(j->IsSimulated());
    Repose(used);
    Doll fresh = MakeDoll({kApart, 10.0f, 0.0f}, kind);
    used.root->SetActive(true);
    Steps(40);
    for (const Joint* j : used.joints) EXPECT_TRUE(j->IsSimulated());
    ExpectSamePose(used, fresh, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, JointReuseKindTest,
                         ::testing::Values(KindCase{"Point", JointKind::Point}, KindCase{"Hinge", JointKind::Hinge},
                                           KindCase{"ConeTwist", JointKind::ConeTwist}),
                         [](const ::testing::TestParamInfo<KindCase>& p) { return std::string(p.param.name); });

TEST_F(JointReuseTest, LimitsChangedWhileADollIsPutAwayHoldWhenItFallsAgain) {
    const auto narrow = [](Doll& d) {
        for (Joint* j : d.joints) j->SetHingeLimits(-10.0f, 10.0f);
    };
    Doll used = MakeDoll({0.0f, 10.0f, 0.0f}, JointKind::Hinge);
    Steps(40);
    used.root->SetActive(false);
    Repose(used);
    narrow(used);
    Doll fresh = MakeDoll({kApart, 10.0f, 0.0f}, JointKind::Hinge);
    narrow(fresh);
    // Beside them, one that keeps the old limits: the two sets of limits must tell apart.
    Doll wide = MakeDoll({2.0f * kApart, 10.0f, 0.0f}, JointKind::Hinge);
    used.root->SetActive(true);
    Steps(40);
    ExpectSamePose(used, fresh, 0.01f);
    const Vector3 tipFresh = fresh.links.back()->transform()->position() - fresh.root->transform()->position();
    const Vector3 tipWide = wide.links.back()->transform()->position() - wide.root->transform()->position();
    EXPECT_GT(Vector3::Distance(tipFresh, tipWide), 0.05f);
}

TEST_F(JointReuseTest, AConstraintMadeAheadOfTheFirstFallActsAsOneMadeOnArrival) {
    // Made put away, as a pooled copy waits: rest pose taken and the constraints made, none simulated.
    Doll early = MakeDoll({0.0f, 10.0f, 0.0f}, JointKind::ConeTwist, true);
    for (Joint* j : early.joints) {
        j->CaptureRestPose();
        j->PrebuildConstraint();
        EXPECT_FALSE(j->IsSimulated());
    }
    Doll usual = MakeDoll({kApart, 10.0f, 0.0f}, JointKind::ConeTwist);
    early.root->SetActive(true);
    Steps(40);
    for (const Joint* j : early.joints) EXPECT_TRUE(j->IsSimulated());
    ExpectSamePose(early, usual, 0.01f);
}

TEST_F(JointReuseTest, AConstraintMadeAheadIsRemadeWhenItsConnectedBodyChanges) {
    Doll d = MakeDoll({0.0f, 10.0f, 0.0f}, JointKind::Point, true);
    for (Joint* j : d.joints) {
        j->CaptureRestPose();
        j->PrebuildConstraint();
    }
    // The last link let go of the middle one: held to the world where it is, it must not stay
    // tied to the middle link by the constraint made ahead.
    d.joints.back()->SetConnectedBody(nullptr);
    d.root->SetActive(true);
    Steps(100);
    const Vector3 last = d.links.back()->transform()->position();
    EXPECT_NEAR(last.x, 2.0f, 0.05f);
    EXPECT_NEAR(last.y, 10.0f, 0.05f);
    const Vector3 middle = d.links[1]->transform()->position();
    EXPECT_LT(middle.y, 9.5f) << "the middle link hangs from the first";
}

}  // namespace
}  // namespace Brannock::Testing
