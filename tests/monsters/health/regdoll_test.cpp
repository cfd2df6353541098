// Ragdolls: built on the same bones as the animated body, they fall and come to rest on the
// ground with every joint inside its limits, and a pose copies bone for bone.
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
