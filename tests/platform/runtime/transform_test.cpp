// Placement through the hierarchy, and the engine's rotation conventions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(RotationTest, EulerConventionsOfALeftHandedYUpWorld) {
    struct Case {
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},   // yaw right
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},    // pitch down
        {{0, 0, 90}, Vector3::right(), Vector3::up()},        // roll left
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        // z first, then x, then y: the roll turns right into up, the pitch up into forward,
        // the yaw forward into right.
        {{90, 90, 90}, Vector3::right(), Vector3::right()},
        {{90, 90, 90}, Vector3::up(), Vector3::forward()},
    };
    for (const Case& c : cases) {
        ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
    }
}

TEST(RotationTest, EulerAnglesRoundTripIntoZeroTo360) {
    const Vector3 angles[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 180}, {45, 135, 315}, {0, 0, 0}};
    for (const Vector3 a : angles) {
        const Vector3 back = Quaternion::Euler(a).eulerAngles();
        // Same rotation, even where the angles differ by a full turn.
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(a)), 0.01f);
        EXPECT_GE(back.x, 0.0f);
        EXPECT_LT(back.y, 360.0f);
    }
    ExpectNear(Quaternion::Euler(0, -90, 0).eulerAngles(), {0, 270, 0}, 1e-3f);
}

TEST(RotationTest, LookFromToAndSlerp) {
    ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::forward(), {1, 0, 0});
    ExpectNear(Quaternion::LookRotation({0, 0, -1}) * Vector3::up(), {0, 1, 0});
    ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {0, 0, 1}) * Vector3{1, 0, 0}, {0, 0, 1});
    ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3{1, 0, 0}, {-1, 0, 0});
    const Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(half.eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-3f);
}

TEST(MathfTest, RoundingHalvesToEven) {
    const std::pair<float, int> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
    for (const auto& [in, out] : cases) EXPECT_EQ(Mathf::RoundToInt(in), out) << in;
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
}

TEST(ColorTest, EightBitConversionRounds) {
    EXPECT_EQ(Color32::FromColor({1.0f, 0.5f, 0.0f, 0.25f}), Color32(255, 128, 0, 64));
    EXPECT_FLOAT_EQ(Color32(255, 0, 51, 255).ToColor().b, 0.2f);
}

class TransformTest : public WorldTest {};

TEST_F(TransformTest, WorldPlacementFollowsTheParentChain) {
    Transform* parent = Make("p")->transform();
    Transform* child = Make("c", parent)->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 0, 1});
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    child->SetPosition({10, 4, 0});
    ExpectNear(child->localPosition(), {0, 2, 0});
    ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    Transform* parent = Make("p")->transform();
    parent->SetPosition({5, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 180, 0));
    Transform* kept = Make("kept")->transform();
    kept->SetPosition({1, 1, 1});
    kept->SetParent(parent, true);
    ExpectNear(kept->position(), {1, 1, 1});
    ExpectNear(kept->localPosition(), {4, 1, -1});

    Transform* local = Make("local")->transform();
    local->SetPosition({1, 1, 1});
    local->SetParent(parent, false);
    ExpectNear(local->localPosition(), {1, 1, 1});
    ExpectNear(local->position(), {4, 1, -1});

    local->SetParent(nullptr);
    ExpectNear(local->position(), {4, 1, -1});
    EXPECT_EQ(parent->childCount(), 1);
}

TEST_F(TransformTest, ChildOrderSiblingIndexAndFind) {
    Transform* root = Make("root")->transform();
    Transform* a = Make("a", root)->transform();
    Transform* b = Make("b", root)->transform();
    Transform* c = Make("c", root)->transform();
    Make("deep", b);
    EXPECT_EQ(root->GetChild(2), c);
    c->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), a);
    EXPECT_EQ(root->Find("b/deep")->gameObject()->name(), "deep");
    EXPECT_EQ(root->Find("deep"), nullptr);  // direct children only
    EXPECT_EQ(root->Find("b/none"), nullptr);

    std::vector<std::string> order;
    root->ForEachDepthFirst([&](Transform& t) { order.push_back(t.gameObject()->name()); });
    EXPECT_EQ(order, (std::vector<std::string>{"root", "c", "b", "deep", "a"}));
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    struct Flag : Component {
        int disables = 0;
        void OnDisable() override { ++disables; }
    };
    GameObject* hidden = Make("hidden");
    hidden->SetActive(false);
    GameObject* go = Make("go");
    auto* f = go->AddComponent<Flag>();
    go->transform()->SetParent(hidden->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_EQ(f->disables, 1);
}

TEST(LayerTest, NamesAndMasks) {
    EXPECT_EQ(LayerNames::NameToLayer("Player Projectile"), Layers::PlayerProjectile);
    EXPECT_EQ(LayerNames::NameToLayer("Do Not Enter Sign"), Layers::DoNotEnterSign);
    EXPECT_EQ(LayerNames::NameToLayer("nope"), -1);
    EXPECT_EQ(LayerNames::GetMask({"Monster", "Zombie", "nope"}), MaskOf(Layers::Monster) | MaskOf(Layers::Zombie));
    EXPECT_EQ(LayerNames::LayerToName(Layers::Noting), "Noting");
}
