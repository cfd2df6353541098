// Ragdolls: built on the same bones as the animated body, they fall and come to rest on the
// ground with every joint inside its limits, and a pose copies bone for bone.
#include <algorithm>
#include <cmath>
#include <vector>

#include "monsters/health/boom.h"
#include "monsters/health/childs_transform.h"
#include "monsters/health/copy_componets.h"
#include "monsters/health/do_zero_gravity.h"
#include "monsters/health/regdoll_builder.h"
#include "platform/graphics/body_builder.h"
#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "support/world_fixture.h"

namespace Brannock::Testing {
namespace {

namespace B = VeldmarkStudio::Brannock;

class RegdollTest : public WorldTest {
protected:
    void SetUp() override {
        Engine::GameObject* ground = Make("Ground");
        ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
        // Wide: a push of 25 throws a body a long way.
        ground->AddComponent<Engine::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
    }
    void Steps(int n) { world.StepFrames(n, 0.02); }
};

TEST_F(RegdollTest, HasTheAnimatedBodysBonesInTheSameOrder) {
    const Engine::BodySpec look = Engine::BodyBuilder::MonsterLook(1003);
    Engine::BodyRig animated = Engine::BodyBuilder::Build(look, "Body");
    Engine::BodyRig regdoll = B::RegdollBuilder::Build(look, "Regdoll", nullptr);
    auto* from = animated.root->AddComponent<VeldmarkStudio::Common::ChildsTransform>();
    auto* to = regdoll.root->AddComponent<VeldmarkStudio::Common::ChildsTransform>();
    ASSERT_EQ(from->Childs().size(), to->Childs().size());
    for (std::size_t i = 1; i < from->Childs().size(); ++i) {
        EXPECT_EQ(from->Childs()[i]->gameObject()->name(), to->Childs()[i]->gameObject()->name());
    }
    std::vector<Engine::Rigidbody*> bodies;
    regdoll.root->GetComponentsInChildren<Engine::Rigidbody>(bodies, true);
    std::vector<Engine::Joint*> joints;
    regdoll.root->GetComponentsInChildren<Engine::Joint>(joints, true);
    EXPECT_EQ(static_cast<int>(bodies.size()), B::RegdollBuilder::kBodiesPerRegdoll);
    EXPECT_EQ(static_cast<int>(joints.size()), B::RegdollBuilder::kJointsPerRegdoll);

    // A pose copies bone for bone, the root's place included.
    animated.leftLowerLeg->SetLocalRotation(Engine::Quaternion::Euler({40.0f, 0.0f, 0.0f}));
    animated.root->transform()->SetLocalPosition({1.0f, 0.0f, 2.0f});
    auto* copy = Make("Copier")->AddComponent<B::CopyComponets>();
    copy->From = from;
    copy->To = to;
    copy->Copy();
    EXPECT_EQ(regdoll.root->transform()->localPosition(), Engine::Vector3(1.0f, 0.0f, 2.0f));
    EXPECT_GT(std::fabs(Engine::Quaternion::Dot(regdoll.leftLowerLeg->localRotation(), animated.leftLowerLeg->localRotation())),
              0.9999f);
}

TEST_F(RegdollTest, PushedOverItFallsFlatAndItsJointsHold) {
    Engine::BodyRig rig = B::RegdollBuilder::Build(Engine::BodyBuilder::MonsterLook(0), "Regdoll", nullptr);
    rig.root->SetActive(true);
    const float standingHead = rig.head->position().y;
    B::Boom(1.5f, 25.0f, rig.chest->position() + Engine::Vector3{0.0f, 0.0f, -0.4f});
    Steps(200);  // 4 s

    // Down: the head near the ground, nothing sunk through it or flung away.
    EXPECT_LT(rig.head->position().y, standingHead * 0.4f);
    for (const Engine::Transform* bone : {rig.hips, rig.chest, rig.head, rig.leftLowerLeg, rig.rightLowerArm}) {
        SCOPED_TRACE(bone->gameObject()->name());
        EXPECT_GT(bone->position().y, -0.05f);
        EXPECT_LT((bone->position() - rig.hips->position()).magnitude(), 1.5f);
    }
    // Limbs stay joined: each bone is as far from its parent bone as it was built.
    const auto gap = [](const Engine::Transform* a, const Engine::Transform* b) { return (a->position() - b->position()).magnitude(); };
    Engine::BodyRig rest = Engine::BodyBuilder::Build(Engine::BodyBuilder::MonsterLook(0), "Rest");
    EXPECT_NEAR(gap(rig.leftLowerLeg, rig.leftUpperLeg), gap(rest.leftLowerLeg, rest.leftUpperLeg), 0.03f);
    EXPECT_NEAR(gap(rig.rightLowerArm, rig.rightUpperArm), gap(rest.rightLowerArm, rest.rightUpperArm), 0.03f);
    // Hinges inside their limits.
    std::vector<Engine::Joint*> joints;
    rig.root->GetComponentsInChildren<Engine::Joint>(joints);
    for (const Engine::Joint* j : joints) {
        if (j->kind() != Engine::JointKind::Hinge) continue;
        SCOPED_TRACE(j->gameObject()->name());
        EXPECT_TRUE(j->IsSimulated());
        EXPECT_GE(j->HingeAngle(), j->hingeLow() - 5.0f);
        EXPECT_LE(j->HingeAngle(), j->hingeHigh() + 5.0f);
    }
}

// A death moves the hidden ragdoll onto the body and shows it in the same frame as the push: the
// push must find its bones where they now stand, before any physics step has run, and nothing
// where the ragdoll was built.
TEST_F(RegdollTest, ShownAndPushedInOneFrameItIsFoundWhereItStands) {
    Engine::BodyRig rig = B::RegdollBuilder::Build(Engine::BodyBuilder::MonsterLook(0), "Regdoll", nullptr);
    const Engine::Vector3 built = rig.chest->position();
    rig.root->transform()->SetPosition({6.0f, 0.0f, -3.0f});
    rig.root->SetActive(true);
    const Engine::Vector3 chest = rig.chest->position();
    ASSERT_GT((chest - built).magnitude(), 6.0f);

    const B::Boom push(1.5f, 25.0f, chest + Engine::Vector3{0.0f, 0.0f, -0.4f});
    EXPECT_EQ(push.Pushed(), B::RegdollBuilder::kBodiesPerRegdoll);
    EXPECT_EQ(B::Boom(1.5f, 25.0f, built).Pushed(), 0);
    Steps(1);
    // Pushed away from the blast, which stood behind it.
    EXPECT_GT(rig.chest->position().z, chest.z);
}

// However a body is thrown, its knees fold backwards (or straight) and its elbows forwards (or
// straight) while it flies: the blast's first step, when every bone gets its own speed at once,
// used to flick an elbow some 90 degrees the wrong way. A hard landing may strain a joint past its
// stop for a step or two, no longer; and no bone sinks into the ground.
TEST_F(RegdollTest, KneesBendBackAndElbowsForwardHoweverItFalls) {
    struct Case {
        const char* push;
        Engine::Vector3 from;  // where the blast is, from the chest
        float power;
    };
    const Case cases[] = {
        {"shot in the face", {0.0f, 0.1f, 0.4f}, 30.0f},
        {"shot in the back", {0.0f, 0.1f, -0.4f}, 30.0f},
        {"from the left", {-0.4f, 0.0f, 0.0f}, 25.0f},
        {"from the right", {0.4f, -0.3f, 0.0f}, 40.0f},
        {"from below", {0.0f, -1.2f, 0.1f}, 50.0f},
        {"at the knees", {0.1f, -0.7f, 0.5f}, 40.0f},
    };
    constexpr int kInTheAir = 25;  // steps of 0.02 s: thrown, not yet down
    int look = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.push);
        Engine::BodyRig rig =
            B::RegdollBuilder::Build(Engine::BodyBuilder::MonsterLook(look++ % 3), "Regdoll", nullptr);
        rig.root->SetActive(true);
        B::Boom(1.5f, c.power, rig.chest->position() + c.from);
        // Knees open backwards (positive), elbows fold forwards (negative): how far each went the
        // other way past its stop, and for how many steps it was visibly so.
        float kneeWrong = 0.0f;
        float elbowWrong = 0.0f;
        int wrongSteps = 0;
        for (int step = 0; step < 200; ++step) {  // 4 s, looked at all the way down
            Steps(1);
            bool wrong = false;
            for (const Engine::Transform* knee : {rig.leftLowerLeg, rig.rightLowerLeg}) {
                const Engine::Joint* j = knee->gameObject()->GetComponent<Engine::Joint>();
                ASSERT_GT(j->hingeHigh(), 90.0f);
                const float past = j->hingeLow() - j->HingeAngle();
                kneeWrong = std::max(kneeWrong, past);
                wrong = wrong || past > 8.0f;
            }
            for (const Engine::Transform* elbow : {rig.leftLowerArm, rig.rightLowerArm}) {
                const Engine::Joint* j = elbow->gameObject()->GetComponent<Engine::Joint>();
                ASSERT_LT(j->hingeLow(), -90.0f);
                const float past = j->HingeAngle() - j->hingeHigh();
                elbowWrong = std::max(elbowWrong, past);
                wrong = wrong || past > 8.0f;
            }
            wrongSteps += wrong ? 1 : 0;
            if (step == kInTheAir - 1) {
                EXPECT_LT(kneeWrong, 8.0f) << "in the air";
                EXPECT_LT(elbowWrong, 8.0f) << "in the air";
            }
        }
        EXPECT_LE(wrongSteps, 3);
        for (const Engine::Transform* bone : {rig.hips, rig.head, rig.leftFoot, rig.rightHand}) {
            EXPECT_GT(bone->position().y, -0.05f) << bone->gameObject()->name();
        }
        Engine::Object::Destroy(rig.root);
        Steps(1);
    }
}

TEST_F(RegdollTest, FloatingUpTurnsGravityAndCollidersOffWithinTheSpeedRange) {
    Engine::BodyRig rig = B::RegdollBuilder::Build(Engine::BodyBuilder::MonsterLook(0), "Regdoll", nullptr);
    rig.root->SetActive(true);
    auto* childs = rig.root->AddComponent<VeldmarkStudio::Common::ChildsTransform>();
    auto* zero = Make("Floater")->AddComponent<B::DoZeroGravity>();
    zero->childsTransform = childs;
    struct Case {
        float up;
        float low;
        float high;
    };
    for (const Case& c : {Case{7.5f, 2.0f, 10.5f}, Case{3.9f, 1.0f, 4.5f}}) {
        SCOPED_TRACE(c.up);
        zero->UpForce({0.0f, c.up, 0.0f});
        ASSERT_EQ(static_cast<int>(zero->rigidbodies.size()), B::RegdollBuilder::kBodiesPerRegdoll);
        for (Engine::Rigidbody* b : zero->rigidbodies) {
            EXPECT_FALSE(b->useGravity());
            EXPECT_FALSE(b->GetComponent<Engine::Collider>()->enabled());
            EXPECT_GE(b->velocity().y, c.low);
            EXPECT_LE(b->velocity().y, c.high);
            EXPECT_EQ(b->velocity().x, 0.0f);
        }
    }
    zero->Initialize();
    for (Engine::Rigidbody* b : zero->rigidbodies) EXPECT_TRUE(b->useGravity());
}

}  // namespace
}  // namespace Brannock::Testing
