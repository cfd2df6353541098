// Placement through the hierarchy, and the engine's rotation conventions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

// The tolerance is absolute and holds for each component by itself, not for the distance between
// the points.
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
    // In the last row the roll turns up into left, the pitch leaves left alone because it lies on
    // the x axis, and the yaw turns left into forward. Another order of the three turns would end
    // elsewhere.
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
    // Several triples of angles can name one rotation, so the round trip is judged by the angle
    // between the two rotations, and the angles read back are only checked against the ends of
    // their range.
    for (const Vector3 a : angles) {
        const Vector3 back = Quaternion::Euler(a).eulerAngles();
        // Same rotation, even where the angles differ by a full turn.
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(a)), 0.01f);
        EXPECT_GE(back.x, 0.0f);
        EXPECT_LT(back.y, 360.0f);
    }
    // A quarter turn to the left comes back as 270, not as -90.
    ExpectNear(Quaternion::Euler(0, -90, 0).eulerAngles(), {0, 270, 0}, 1e-3f);
}

TEST(RotationTest, LookFromToAndSlerp) {
    ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::forward(), {1, 0, 0});
    // Looking backwards is a half turn about the y axis, so up must stay up; a half turn about x
    // would look the same way but upside down.
    ExpectNear(Quaternion::LookRotation({0, 0, -1}) * Vector3::up(), {0, 1, 0});
    ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {0, 0, 1}) * Vector3{1, 0, 0}, {0, 0, 1});
    // Opposite directions have a zero cross product and so no axis of their own. Any perpendicular
    // axis will do, which is why only the turned vector is checked and not the rotation.
    ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3{1, 0, 0}, {-1, 0, 0});
    // Half of the way from no turn to a yaw of 90 degrees is a yaw of 45.
    const Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(half.eulerAngles().y, 45.0f, 1e-3f);
    // The sign depends on the axis given last: seen about up, forward to right is positive, as a
    // yaw is.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-3f);
}

TEST(MathfTest, RoundingHalvesToEven) {
    // A half goes to its even neighbour, so 1.5 and 2.5 both give 2, and -0.5 gives 0 where
    // rounding away from zero would give -1.
    const std::pair<float, int> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
    for (const auto& [in, out] : cases) EXPECT_EQ(Mathf::RoundToInt(in), out) << in;
    // Zero counts as positive here; there is no third result of 0.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    // The fraction is clamped to 1, so 1.5 stops at the end value instead of running on to 15.
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    // The short way round passes through 360: 20 degrees forward, not 340 back.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
}

TEST(ColorTest, EightBitConversionRounds) {
    // 0.5 is 127.5 of 255 and 0.25 is 63.75; cutting off the fraction would give 127 and 63.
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
    // The child's local offset (0, 0, 1) is doubled by the scale, turned by the yaw into (2, 0, 0)
    // and added to the parent's (10, 0, 0).
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    child->SetPosition({10, 4, 0});
    // The way back divides by the scale: the child is 4 above its parent in the world, so 2 in the
    // parent's units. The y axis is not touched by the yaw.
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
    // From the parent the object lies at (-4, 1, 1); undoing the half turn flips x and z, which
    // gives (4, 1, -1).
    ExpectNear(kept->localPosition(), {4, 1, -1});

    Transform* local = Make("local")->transform();
    local->SetPosition({1, 1, 1});
    local->SetParent(parent, false);
    ExpectNear(local->localPosition(), {1, 1, 1});
    // Here the local (1, 1, 1) stays and the world place moves: turned it is (-1, 1, -1), and the
    // parent's (5, 0, 0) added gives (4, 1, -1).
    ExpectNear(local->position(), {4, 1, -1});

    // Without the second argument the world placement is kept, as with true.
    local->SetParent(nullptr);
    ExpectNear(local->position(), {4, 1, -1});
    // Only the first object is still a child, so the detached one has left the parent's list.
    EXPECT_EQ(parent->childCount(), 1);
}

TEST_F(TransformTest, ChildOrderSiblingIndexAndFind) {
    Transform* root = Make("root")->transform();
    Transform* a = Make("a", root)->transform();
    Transform* b = Make("b", root)->transform();
    Transform* c = Make("c", root)->transform();
    Make("deep", b);
    EXPECT_EQ(root->GetChild(2), c);
    // Moving a child shifts the others along without swapping: a, b, c becomes c, a, b, and with a
    // sent last, c, b, a.
    c->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), a);
    // A slash goes down one level, so a grandchild is found only by its whole path from the root.
    EXPECT_EQ(root->Find("b/deep")->gameObject()->name(), "deep");
    EXPECT_EQ(root->Find("deep"), nullptr);  // direct children only
    EXPECT_EQ(root->Find("b/none"), nullptr);

    std::vector<std::string> order;
    // A node is visited before its children, and siblings in their present order, so "deep" comes
    // right after "b" and before "a".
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
    // The object's own active flag is not touched; the inactive parent alone must turn it off, and
    // its components hear of it once.
    go->transform()->SetParent(hidden->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_EQ(f->disables, 1);
}

TEST(LayerTest, NamesAndMasks) {
    EXPECT_EQ(LayerNames::NameToLayer("Player Projectile"), Layers::PlayerProjectile);
    EXPECT_EQ(LayerNames::NameToLayer("Do Not Enter Sign"), Layers::DoNotEnterSign);
    EXPECT_EQ(LayerNames::NameToLayer("nope"), -1);
    // An unknown name adds no bit to the mask. Shifting by the -1 that NameToLayer gives for it
    // would be undefined.
    EXPECT_EQ(LayerNames::GetMask({"Monster", "Zombie", "nope"}), MaskOf(Layers::Monster) | MaskOf(Layers::Zombie));
    EXPECT_EQ(LayerNames::LayerToName(Layers::Noting), "Noting");
}

namespace {

// World placement recomputed from the local values up the chain, with the same operations: what
// a kept world placement must equal bit for bit, whenever and in whatever order it was asked.
struct Placement {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// Climbs to the root, whose local values are its world values, and builds the placement on the way
// back down. It reads only local values, so a stale kept placement cannot slip into the expected
// result.
Placement FromLocals(const Transform& t) {
    if (t.parent() == nullptr) return {t.localPosition(), t.localRotation(), t.localScale()};
    const Placement up = FromLocals(*t.parent());
    // The order of the operations is part of the check: floating-point results depend on grouping,
    // so another formula for the same placement could differ in the last bits. The local position
    // is scaled first, then turned, then moved.
    return {up.position + up.rotation * Vector3::Scale(up.scale, t.localPosition()), up.rotation * t.localRotation(),
            Vector3::Scale(up.scale, t.localScale())};
}

// Compares with == and no tolerance, so a placement kept from before a change shows even when the
// difference is tiny. The text names the change and the node in a failure.
void ExpectSameBits(const Transform& t, const std::string& when) {
    const Placement want = FromLocals(t);
    const Vector3 p = t.position();
    const Quaternion r = t.rotation();
    const Vector3 s = t.lossyScale();
    EXPECT_TRUE(p.x == want.position.x && p.y == want.position.y && p.z == want.position.z) << when;
    EXPECT_TRUE(r.x == want.rotation.x && r.y == want.rotation.y && r.z == want.rotation.z && r.w == want.rotation.w)
        << when;
    EXPECT_TRUE(s.x == want.scale.x && s.y == want.scale.y && s.z == want.scale.z) << when;
}

}  // namespace

TEST_F(TransformTest, AKeptWorldPlacementFollowsEveryChangeAboveIt) {
    // root > mid > leaf, plus a spare root to move things under; every node is asked after
    // every change, so each change lands on placements already kept.
    Transform* root = Make("root")->transform();
    Transform* mid = Make("mid", root)->transform();
    Transform* leaf = Make("leaf", mid)->transform();
    Transform* spare = Make("spare")->transform();
    // The spare gets a place and a turn of its own, so moving a node under it must change the
    // node's local values to keep its world placement.
    spare->SetPosition({-3, 1, 2});
    spare->SetRotation(Quaternion::Euler(10, 20, 30));
    mid->SetLocalPosition({0, 1, 0});
    leaf->SetLocalPosition({0.5f, 0, 2});

    // The changes add up: each starts from the hierarchy the one before left, so their order
    // matters. The lambdas capture nothing and so turn into plain function pointers, and each is
    // handed all four nodes whether it uses them or not.
    const struct {
        const char* what;
        void (*change)(Transform& root, Transform& mid, Transform& leaf, Transform& spare);
    } cases[] = {
        {"root moved", [](Transform& r, Transform&, Transform&, Transform&) { r.SetLocalPosition({4, 0, -1}); }},
        {"root turned", [](Transform& r, Transform&, Transform&, Transform&) { r.SetLocalRotation(Quaternion::Euler(0, 37, 0)); }},
        {"root scaled", [](Transform& r, Transform&, Transform&, Transform&) { r.SetLocalScale({2, 1, 0.5f}); }},
        {"mid turned in world space", [](Transform&, Transform& m, Transform&, Transform&) { m.Rotate({0, 15, 5}, Space::World); }},
        {"mid placed in world space", [](Transform&, Transform& m, Transform&, Transform&) { m.SetPosition({1, 2, 3}); }},
        {"mid translated", [](Transform&, Transform& m, Transform&, Transform&) { m.Translate({0, 0, 1}); }},
        {"mid turned round a point", [](Transform&, Transform& m, Transform&, Transform&) { m.RotateAround({0, 0, 0}, {0, 1, 0}, 45); }},
        {"leaf looks at a point", [](Transform&, Transform&, Transform& l, Transform&) { l.LookAt(Vector3{9, 0, 9}); }},
        {"mid moved under the spare, keeping its place",
         [](Transform&, Transform& m, Transform&, Transform& s) { m.SetParent(&s, true); }},
        {"mid moved back, keeping its local values",
         [](Transform& r, Transform& m, Transform&, Transform&) { m.SetParent(&r, false); }},
        {"leaf made a root", [](Transform&, Transform&, Transform& l, Transform&) { l.SetParent(nullptr); }},
        {"leaf under the root again", [](Transform& r, Transform&, Transform& l, Transform&) { l.SetParent(&r); }},
        {"spare placed and root moved in one go",
         [](Transform& r, Transform&, Transform&, Transform& s) {
             // Two separate trees change before anything is asked again, so each must have its
             // placements renewed without a read in between.
             s.SetPositionAndRotation({0, 5, 0}, Quaternion::Euler(0, 90, 0));
             r.SetPositionAndRotation({1, 1, 1}, Quaternion::Euler(45, 0, 0));
         }},
    };
    // This first round also asks for every placement once, so that the first change already meets
    // kept values.
    for (Transform* t : {root, mid, leaf, spare}) ExpectSameBits(*t, "at the start");
    for (const auto& c : cases) {
        c.change(*root, *mid, *leaf, *spare);
        for (Transform* t : {root, mid, leaf, spare}) ExpectSameBits(*t, std::string(c.what) + ", " + t->gameObject()->name());
    }
}

TEST_F(TransformTest, TheWorldPoseVersionMovesOnlyWhenThePlacementMayHaveChanged) {
    Transform* parent = Make("p")->transform();
    Transform* child = Make("c", parent)->transform();
    (void)child->position();
    // Taken after the position was asked for, so it belongs to a placement already worked out. The
    // reads below serve the same end.
    const std::uint32_t seen = child->worldPoseVersion();
    Make("elsewhere")->transform()->SetLocalPosition({1, 2, 3});
    (void)child->position();
    EXPECT_EQ(child->worldPoseVersion(), seen) << "an unrelated object moved";
    parent->SetLocalPosition({0, 1, 0});
    // Only a difference is asked for; how far the number moves is left open.
    EXPECT_NE(child->worldPoseVersion(), seen) << "the parent moved";
    (void)child->position();
    const std::uint32_t afterMove = child->worldPoseVersion();
    // Keeping the local values really moves the child, from the parent's (0, 1, 0) back to the
    // origin.
    child->SetParent(nullptr, false);
    EXPECT_NE(child->worldPoseVersion(), afterMove) << "re-parented";
}
