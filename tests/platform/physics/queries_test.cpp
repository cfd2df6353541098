// Ray casts, sphere casts and overlap spheres as projectiles, aiming and explosions use them.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "physics_fixture.h"

namespace Brannock::Testing {
namespace {

using Engine::Collider;
using Engine::LayerMask;
using Engine::MaskOf;
using Engine::Physics::OverlapSphereNonAlloc;
using Engine::Physics::Raycast;
using Engine::Physics::SphereCast;
using Engine::QueryTriggerInteraction;
using Engine::RaycastHit;
using Engine::Vector3;
namespace Layers = Engine::Layers;

class QueryTest : public PhysicsTest {};

// A projectile moving 150 units/s casts its own step (3 units) ahead each physics step.
TEST_F(QueryTest, ProjectileStepRayHitsMonsterTwoUnitsAhead) {
    Ground();
    Engine::GameObject* monster = Monster("Zombie", {0.0f, 0.0f, 2.0f});
    Steps(1);

    const Vector3 muzzle{0.0f, 1.0f, 0.0f};
    const LayerMask mask = MaskOf(Layers::Monster);
    RaycastHit hit;
    ASSERT_TRUE(Raycast(muzzle, Vector3::forward(), hit, 3.0f, mask));
    EXPECT_EQ(hit.collider, monster->GetComponent<Engine::CapsuleCollider>());
    EXPECT_EQ(hit.transform, monster->transform());
    EXPECT_EQ(hit.rigidbody, monster->GetComponent<Engine::Rigidbody>());
    EXPECT_NEAR(hit.distance, 1.6f, 0.01f);  // the capsule's front, radius 0.4
    EXPECT_NEAR(hit.point.z, 1.6f, 0.01f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);

    // One unit of travel stops short of it; the mask without monsters sees nothing either.
    EXPECT_FALSE(Raycast(muzzle, Vector3::forward(), hit, 1.0f, mask));
    EXPECT_FALSE(Raycast(muzzle, Vector3::forward(), hit, 3.0f, MaskOf(Layers::Props)));
}

TEST_F(QueryTest, RayReportsTheNearestOfSeveralAndIgnoresTheOneItStartsIn) {
    Engine::GameObject* near = Box("Near", {0.0f, 0.0f, 5.0f}, {1.0f, 1.0f, 1.0f});
    Box("Far", {0.0f, 0.0f, 10.0f}, {1.0f, 1.0f, 1.0f});
    Engine::GameObject* around = Box("Around", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    Steps(1);

    RaycastHit hit;
    ASSERT_TRUE(Raycast(Vector3::zero(), Vector3{0.0f, 0.0f, 7.0f}, hit));  // direction need not be unit
    EXPECT_EQ(hit.collider->gameObject(), near);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_EQ(hit.transform, near->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    // From behind, the box the ray starts in is not reported and the ray finds nothing.
    EXPECT_FALSE(Raycast(Vector3::zero(), Vector3::back(), hit));
    (void)around;
}

// Every collider along the ray, not only the nearest: those behind the first, a monster's body,
// never the one the ray starts in nor one past its end, and no more than the buffer holds.
TEST_F(QueryTest, RayAllReportsEveryColliderAlongItsLength) {
    Box("Around", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    for (const float z : {3.0f, 6.0f, 9.0f}) Box("Crate", {0.0f, 0.0f, z}, {1.0f, 1.0f, 1.0f});
    Engine::GameObject* monster = Monster("Zombie", {0.0f, -1.0f, 12.0f});
    Steps(1);
    const auto distances = [](const std::vector<RaycastHit>& hits) {
        std::vector<float> d;
        for (const RaycastHit& h : hits) d.push_back(h.distance);
        std::sort(d.begin(), d.end());
        return d;
    };
    const auto near = [](std::vector<float> got, std::vector<float> want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << i;
    };
    using Engine::Physics::RaycastAll;
    near(distances(RaycastAll(Vector3::zero(), Vector3::forward(), 20.0f, Engine::AllLayers)), {2.5f, 5.5f, 8.5f, 11.6f});
    near(distances(RaycastAll(Vector3::zero(), Vector3::forward(), 9.0f, Engine::AllLayers)), {2.5f, 5.5f, 8.5f});
    const std::vector<RaycastHit> monsters = RaycastAll(Vector3::zero(), Vector3::forward(), 20.0f, MaskOf(Layers::Monster));
    ASSERT_EQ(monsters.size(), 1u);
    EXPECT_EQ(monsters[0].rigidbody, monster->GetComponent<Engine::Rigidbody>());
    std::array<RaycastHit, 2> two{};
    EXPECT_EQ(Engine::Physics::RaycastNonAlloc(Vector3::zero(), Vector3::forward(), two, 20.0f, Engine::AllLayers), 2);
}

TEST_F(QueryTest, DegenerateCastsFindNothing) {
    Box("Wall", {0.0f, 0.0f, 2.0f}, {4.0f, 4.0f, 1.0f});
    Steps(1);
    RaycastHit hit;
    EXPECT_FALSE(Raycast(Vector3::zero(), Vector3::zero(), hit));
    EXPECT_FALSE(Raycast(Vector3::zero(), Vector3::forward(), hit, 0.0f));
    EXPECT_FALSE(Raycast(Vector3::zero(), Vector3::forward(), hit, -5.0f));
    EXPECT_FALSE(SphereCast(Vector3::zero(), 0.0f, Vector3::forward(), hit, 10.0f));
}

TEST_F(QueryTest, SphereCastFindsWhatARayMissesAndSkipsWhatItStartsIn) {
    Ground();
    Engine::GameObject* monster = Monster("Zombie", {0.7f, 0.0f, 6.0f});
    Steps(1);
    const LayerMask mask = MaskOf(Layers::Monster);
    const Vector3 origin{0.0f, 1.0f, 0.0f};

    RaycastHit hit;
    EXPECT_FALSE(Raycast(origin, Vector3::forward(), hit, 20.0f, mask));  // passes 0.3 beside the capsule
    ASSERT_TRUE(SphereCast(origin, 0.5f, Vector3::forward(), hit, 20.0f, mask));
    EXPECT_EQ(hit.transform, monster->transform());
    EXPECT_GT(hit.distance, 5.0f);
    EXPECT_LT(hit.distance, 6.0f);
    EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);

    // Too short to reach it.
    EXPECT_FALSE(SphereCast(origin, 0.5f, Vector3::forward(), hit, 4.0f, mask));
    // Starting overlapping the monster: it is not reported.
    EXPECT_FALSE(SphereCast({0.7f, 1.0f, 5.8f}, 0.5f, Vector3::forward(), hit, 10.0f, mask));
}

// A thrown rock sweeps with a mask that leaves the horde out: the monsters in its path (bodies
// whose only collider is masked out) must neither stop it nor hide what lies behind them.
TEST_F(QueryTest, SweepsAndRaysPassBodiesWhoseCollidersTheMaskLeavesOut) {
    for (int i = 0; i < 3; ++i) Monster("Zombie", {0.0f, 0.0f, 2.0f + static_cast<float>(i)});
    Engine::GameObject* wall = Box("Wall", {0.0f, 1.0f, 8.0f}, {4.0f, 2.0f, 0.5f});
    Engine::GameObject* rider = Monster("Rider", {0.0f, 0.0f, 6.0f});
    // A body with a second collider on a layer the mask takes: that one still counts.
    Engine::GameObject* shield = Make("Shield", rider->transform());
    shield->transform()->SetLocalPosition({0.0f, 1.0f, -0.3f});
    shield->AddComponent<Engine::BoxCollider>()->SetSize({1.0f, 1.0f, 0.1f});
    Steps(1);
    const LayerMask withoutMonsters = ~MaskOf(Layers::Monster);
    const Vector3 origin{0.0f, 1.0f, 0.0f};

    const Collider* plate = shield->GetComponent<Collider>();
    RaycastHit hit;
    ASSERT_TRUE(SphereCast(origin, 0.2f, Vector3::forward(), hit, 20.0f, withoutMonsters));
    EXPECT_EQ(hit.collider, plate);
    ASSERT_TRUE(Raycast(origin, Vector3::forward(), hit, 20.0f, withoutMonsters));
    EXPECT_EQ(hit.collider, plate);
    shield->SetActive(false);
    Steps(1);
    ASSERT_TRUE(SphereCast(origin, 0.2f, Vector3::forward(), hit, 20.0f, withoutMonsters));
    EXPECT_EQ(hit.transform, wall->transform());
    // With the monsters' layer the first of them stops it.
    ASSERT_TRUE(SphereCast(origin, 0.2f, Vector3::forward(), hit, 20.0f, Engine::AllLayers));
    EXPECT_NEAR(hit.point.z, 1.6f, 0.05f);
}

struct ClosestCase {
    const char* name;
    const Engine::GameObject* target;
    Vector3 query;
    Vector3 expected;
};

// A blast measures its target's colliders where their transforms are now, before any physics
// step has seen them there.
TEST_F(QueryTest, ClosestPointIsOnTheShapeAsPlacedNow) {
    Engine::GameObject* box = Box("Crate", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    Engine::GameObject* ball = Make("Ball");
    ball->AddComponent<Engine::SphereCollider>()->SetRadius(0.5f);
    Engine::GameObject* monster = Monster("Zombie", {0.0f, 0.0f, 0.0f});
    Steps(1);
    // Moved, turned and scaled after the step: nothing has synced them.
    box->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    box->transform()->SetRotation(Engine::Quaternion::Euler(0.0f, 45.0f, 0.0f));
    ball->transform()->SetPosition({0.0f, 0.0f, 20.0f});
    ball->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    monster->transform()->SetPosition({-10.0f, 0.0f, 0.0f});
    const float corner = std::sqrt(2.0f);
    const std::vector<ClosestCase> cases = {
        {"box, towards its corner", box, {14.0f, 0.0f, 0.0f}, {10.0f + corner, 0.0f, 0.0f}},
        {"box, above its top", box, {10.0f, 5.0f, 0.0f}, {10.0f, 1.0f, 0.0f}},
        {"box, inside", box, {10.2f, 0.3f, 0.1f}, {10.2f, 0.3f, 0.1f}},
        {"scaled ball", ball, {0.0f, 0.0f, 25.0f}, {0.0f, 0.0f, 21.0f}},
        {"scaled ball, inside", ball, {0.0f, 0.5f, 20.0f}, {0.0f, 0.5f, 20.0f}},
        {"capsule, beside its middle", monster, {-7.0f, 1.0f, 0.0f}, {-9.6f, 1.0f, 0.0f}},
        {"capsule, under its foot", monster, {-10.0f, -3.0f, 0.0f}, {-10.0f, 0.0f, 0.0f}},
    };
    for (const ClosestCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 p = c.target->GetComponent<Collider>()->ClosestPoint(c.query);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-3f);
    }
}

struct MaskCase {
    const char* name;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    std::vector<const char*> expected;
};

// Explosions and grenades look for colliders by layer; a mask must never leak another layer.
TEST_F(QueryTest, OverlapSphereRespectsMasksAndTriggerRule) {
    Ground();  // layer Default, reaches up to y = 0
    Monster("Monster", {1.0f, 0.0f, 0.0f});
    Monster("Zombie", {-1.0f, 0.0f, 0.0f}, Layers::Zombie);
    Box("Prop", {0.0f, 0.5f, 1.5f}, {1.0f, 1.0f, 1.0f}, Layers::Props);
    Box("Far prop", {0.0f, 0.5f, 9.0f}, {1.0f, 1.0f, 1.0f}, Layers::Props);
    Engine::GameObject* sign = Box("Sign", {0.0f, 0.5f, -1.5f}, {1.0f, 1.0f, 1.0f}, Layers::DoNotEnterSign);
    sign->GetComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    Steps(1);

    const std::vector<MaskCase> cases = {
        {"monsters", MaskOf(Layers::Monster), QueryTriggerInteraction::UseGlobal, {"Monster"}},
        {"monsters and zombies", Engine::LayerNames::GetMask({"Monster", "Zombie"}), QueryTriggerInteraction::UseGlobal,
         {"Monster", "Zombie"}},
        {"props", MaskOf(Layers::Props), QueryTriggerInteraction::UseGlobal, {"Prop"}},
        {"sign with triggers", MaskOf(Layers::DoNotEnterSign), QueryTriggerInteraction::Collide, {"Sign"}},
        {"sign without triggers", MaskOf(Layers::DoNotEnterSign), QueryTriggerInteraction::Ignore, {}},
        {"player", MaskOf(Layers::Player), QueryTriggerInteraction::UseGlobal, {}},
        {"all", Engine::AllLayers, QueryTriggerInteraction::Ignore, {"Ground", "Monster", "Prop", "Zombie"}},
    };
    std::array<Collider*, 16> buffer{};
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = OverlapSphereNonAlloc({0.0f, 1.0f, 0.0f}, 2.5f, buffer, c.mask, c.triggers);
        std::vector<std::string> found;
        for (int i = 0; i < n; ++i) found.push_back(buffer[static_cast<std::size_t>(i)]->gameObject()->name());
        std::sort(found.begin(), found.end());
        const std::vector<std::string> expected(c.expected.begin(), c.expected.end());
        EXPECT_EQ(found, expected);
    }
}

TEST_F(QueryTest, OverlapSphereTestsTheShapeNotItsBoundsAndStopsAtTheBuffer) {
    // A long diagonal box: its bounds reach the query point, the box itself does not.
    Engine::GameObject* beam = Box("Beam", {0.0f, 0.0f, 0.0f}, {10.0f, 0.2f, 0.2f});
    beam->transform()->SetRotation(Engine::Quaternion::Euler(0.0f, 45.0f, 0.0f));
    for (int i = 0; i < 4; ++i) Box("Crate", {10.0f + static_cast<float>(i) * 0.5f, 0.0f, 10.0f}, {0.4f, 0.4f, 0.4f});
    Steps(1);

    std::array<Collider*, 2> two{};
    EXPECT_EQ(OverlapSphereNonAlloc({3.0f, 0.0f, 3.0f}, 0.5f, two), 0);
    EXPECT_EQ(OverlapSphereNonAlloc({3.0f, 0.0f, -3.0f}, 0.5f, two), 1);
    EXPECT_EQ(OverlapSphereNonAlloc({10.75f, 0.0f, 10.0f}, 2.0f, two), 2);  // four there, room for two
    EXPECT_EQ(Engine::Physics::OverlapSphere({10.75f, 0.0f, 10.0f}, 2.0f).size(), 4u);
}

TEST_F(QueryTest, CollidersFollowTheirTransformsAndLeaveWhenDisabled) {
    Engine::GameObject* crate = Box("Crate", {0.0f, 0.0f, 5.0f}, {1.0f, 1.0f, 1.0f});
    Engine::GameObject* monster = Monster("Zombie", {0.0f, -1.0f, 8.0f});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->gameObject(), crate);

    // Moving objects are noticed at the next step.
    crate->transform()->SetPosition({0.0f, 0.0f, 12.0f});
    Steps(1);
    ASSERT_TRUE(Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->gameObject(), monster);
    EXPECT_NEAR(hit.distance, 7.6f, 0.01f);
    monster->transform()->SetPosition({0.0f, -1.0f, 3.0f});
    Engine::Physics::SyncTransforms();  // or at once, when asked
    ASSERT_TRUE(Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 2.6f, 0.01f);

    // Deactivated, disabled or collision-less objects are out of every query.
    monster->SetActive(false);
    ASSERT_TRUE(Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->gameObject(), crate);
    crate->GetComponent<Engine::BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Raycast(Vector3::zero(), Vector3::forward(), hit));
    monster->SetActive(true);
    monster->GetComponent<Engine::Rigidbody>()->SetDetectCollisions(false);
    EXPECT_FALSE(Raycast(Vector3::zero(), Vector3::forward(), hit));
    std::array<Collider*, 4> buffer{};
    EXPECT_EQ(OverlapSphereNonAlloc({0.0f, 0.0f, 3.0f}, 1.0f, buffer), 0);
    monster->GetComponent<Engine::Rigidbody>()->SetDetectCollisions(true);
    EXPECT_TRUE(Raycast(Vector3::zero(), Vector3::forward(), hit));
}

// A resting prop is looked at again only when its transform says it changed: however it was
// moved since the last step, both of its colliders are found at the new place, and one taken
// out of the world while its change waits is simply gone.
TEST_F(QueryTest, PropsAreFoundWhereverTheyWereMovedSinceTheLastStep) {
    using Engine::GameObject;
    struct Case {
        const char* how;
        void (*move)(GameObject& prop, GameObject& parent);
    };
    const Case cases[] = {
        {"itself", [](GameObject& prop, GameObject&) { prop.transform()->SetPosition({0.0f, 0.0f, 12.0f}); }},
        {"through its parent", [](GameObject&, GameObject& parent) { parent.transform()->SetPosition({0.0f, 0.0f, 7.0f}); }},
        {"twice before the step",
         [](GameObject& prop, GameObject&) {
             prop.transform()->SetPosition({0.0f, 0.0f, 30.0f});
             prop.transform()->SetPosition({0.0f, 0.0f, 12.0f});
         }},
        {"read between two moves",
         [](GameObject& prop, GameObject&) {
             prop.transform()->SetPosition({0.0f, 0.0f, 30.0f});
             EXPECT_EQ(prop.transform()->position().z, 30.0f);
             prop.transform()->SetPosition({0.0f, 0.0f, 12.0f});
         }},
        {"turned and scaled in place",
         [](GameObject& prop, GameObject&) {
             prop.transform()->SetPosition({0.0f, 0.0f, 12.0f});
             prop.transform()->SetRotation(Engine::Quaternion::Euler({0.0f, 90.0f, 0.0f}));
             prop.transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
         }},
        {"re-parented",
         [](GameObject& prop, GameObject&) {
             prop.transform()->SetParent(nullptr, true);
             prop.transform()->SetPosition({0.0f, 0.0f, 12.0f});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        GameObject* parent = Make("Shelf");
        GameObject* prop = Box("Crate", {0.0f, 0.0f, 5.0f}, {1.0f, 1.0f, 1.0f});
        auto* lamp = prop->AddComponent<Engine::SphereCollider>();
        lamp->SetCenter({0.0f, 2.0f, 0.0f});
        lamp->SetRadius(0.5f);
        prop->transform()->SetParent(parent->transform(), true);
        Steps(1);
        RaycastHit hit;
        ASSERT_TRUE(Raycast(Vector3::zero(), Vector3::forward(), hit));
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

        c.move(*prop, *parent);
        Steps(1);
        ASSERT_TRUE(Raycast(Vector3::zero(), Vector3::forward(), hit));
        EXPECT_EQ(hit.collider, prop->GetComponent<Engine::BoxCollider>());
        EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);
        ASSERT_TRUE(Raycast({0.0f, 2.0f, 0.0f}, Vector3::forward(), hit));
        EXPECT_EQ(hit.collider, lamp);
        EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);

        // Moved, then out of the world before the step looks: nothing is left behind.
        prop->transform()->SetPosition({0.0f, 0.0f, 3.0f});
        prop->SetActive(false);
        Steps(1);
        EXPECT_FALSE(Raycast(Vector3::zero(), Vector3::forward(), hit));
        prop->SetActive(true);
        Steps(1);
        ASSERT_TRUE(Raycast(Vector3::zero(), Vector3::forward(), hit));
        EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
        prop->transform()->SetPosition({0.0f, 0.0f, 4.0f});
        Engine::Object::Destroy(parent);
        Engine::Object::Destroy(prop);
        Steps(1);
        EXPECT_FALSE(Raycast(Vector3::zero(), Vector3::forward(), hit));
    }
}

TEST_F(QueryTest, ScaledAndChildCollidersAreHitWhereTheyAre) {
    // A body whose collider sits on a scaled child (a limb of a ragdoll).
    Engine::GameObject* body = Make("Body");
    body->transform()->SetPosition({0.0f, 0.0f, 10.0f});
    body->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    Engine::GameObject* limb = Make("Limb", body->transform());
    limb->transform()->SetLocalPosition({2.0f, 0.0f, 0.0f});
    limb->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    limb->AddComponent<Engine::SphereCollider>()->SetRadius(0.5f);  // radius 1 in the world
    Steps(1);

    RaycastHit hit;
    ASSERT_TRUE(Raycast({2.0f, 0.0f, 0.0f}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->gameObject(), limb);
    EXPECT_EQ(hit.transform, body->transform());  // the rigidbody's transform, as the engine reports it
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_FALSE(Raycast({0.0f, 0.0f, 0.0f}, Vector3::forward(), hit));
}

// Hit points feed impact effects, decals and the aim line; they must sit on the surface for any
// collider size and ray length, including the long thin ground slabs of a stage.
TEST_F(QueryTest, RayHitPointsAreOnTheSurfaceForEveryShapeAndSize) {
    struct Case {
        const char* what;
        Vector3 size;     // box size (a sphere or capsule when y is 0: x is the radius)
        Vector3 origin;   // ray start
        Vector3 direction;
        float length;
        Vector3 point;    // expected hit
        Vector3 normal;
    };
    const Case cases[] = {
        {"stage-wide slab, short ray", {400.0f, 0.2f, 400.0f}, {137.3f, 0.25f, -91.7f}, Vector3::down(), 0.3f,
         {137.3f, 0.1f, -91.7f}, Vector3::up()},
        {"stage-wide slab, foot probe", {400.0f, 0.2f, 400.0f}, {-12.9f, 0.85f, 3.3f}, Vector3::down(), 1.5f,
         {-12.9f, 0.1f, 3.3f}, Vector3::up()},
        {"long wall, sideways", {200.0f, 4.0f, 0.5f}, {63.1f, 1.2f, -2.0f}, Vector3::forward(), 3.0f,
         {63.1f, 1.2f, -0.25f}, Vector3::back()},
        {"small crate", {1.0f, 1.0f, 1.0f}, {-2.0f, 0.25f, 0.1f}, Vector3{1.0f, 0.0f, 0.0f}, 5.0f,
         {-0.5f, 0.25f, 0.1f}, Vector3::left()},
        {"sphere", {0.5f, 0.0f, 0.0f}, {0.3f, 0.0f, -5.0f}, Vector3::forward(), 10.0f,
         {0.3f, 0.0f, -0.4f}, Vector3{0.6f, 0.0f, -0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::GameObject* o = Make(c.what);
        if (c.size.y > 0.0f) {
            o->AddComponent<Engine::BoxCollider>()->SetSize(c.size);
        } else {
            o->AddComponent<Engine::SphereCollider>()->SetRadius(c.size.x);
        }
        Steps(1);
        RaycastHit hit;
        ASSERT_TRUE(Raycast(c.origin, c.direction, hit, c.length));
        EXPECT_EQ(hit.collider->gameObject(), o);
        EXPECT_NEAR(hit.point.x, c.point.x, 1e-4f);
        EXPECT_NEAR(hit.point.y, c.point.y, 1e-4f);
        EXPECT_NEAR(hit.point.z, c.point.z, 1e-4f);
        EXPECT_NEAR(hit.distance, (c.point - c.origin).magnitude(), 1e-4f);
        EXPECT_NEAR(Vector3::Dot(hit.normal, c.normal), 1.0f, 1e-4f);
        o->SetActive(false);  // out of the next case's way at once
        Engine::Object::Destroy(o);
    }
}

// A turned box and a lying capsule: the exact hit follows the collider's rotation.
TEST_F(QueryTest, RayHitsOnTurnedCollidersAreExact) {
    Engine::GameObject* box = Box("Turned", {0.0f, 0.0f, 10.0f}, {2.0f, 2.0f, 2.0f});
    box->transform()->SetRotation(Engine::Quaternion::Euler(0.0f, 45.0f, 0.0f));
    Engine::GameObject* log = Make("Log");
    log->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    log->transform()->SetRotation(Engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));  // its axis along x
    auto* capsule = log->AddComponent<Engine::CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(4.0f);
    Steps(1);

    RaycastHit hit;
    ASSERT_TRUE(Raycast(Vector3::zero(), Vector3::forward(), hit, 20.0f));
    EXPECT_EQ(hit.collider->gameObject(), box);
    EXPECT_NEAR(hit.point.z, 10.0f - std::sqrt(2.0f), 1e-4f);  // the corner faces the ray
    // Beside the middle of the log, past its side: the cap at x = 1.5 is what the ray meets.
    ASSERT_TRUE(Raycast(Vector3{1.8f, 0.0f, -5.0f}, Vector3::back(), hit, 20.0f));
    EXPECT_EQ(hit.collider->gameObject(), log);
    EXPECT_NEAR(hit.point.z, -10.0f + std::sqrt(0.25f - 0.09f), 1e-4f);
    ASSERT_TRUE(Raycast(Vector3{0.2f, 3.0f, -10.0f}, Vector3::down(), hit, 20.0f));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

// A prop picked up by its handle: the collider sits two levels below the object that moves, and
// it must belong to the carrier's body while carried and be a plain static once dropped.
TEST_F(QueryTest, CollidersChangeBodyWhenAnAncestorIsReparented) {
    Engine::GameObject* carrier = Make("Carrier");
    carrier->transform()->SetPosition({0.0f, 0.0f, 5.0f});
    carrier->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    Engine::GameObject* handle = Make("Handle");
    handle->transform()->SetPosition({0.0f, 0.0f, 5.0f});
    Engine::GameObject* crate = Make("Crate", handle->transform());
    crate->AddComponent<Engine::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
    Steps(1);

    RaycastHit hit;
    ASSERT_TRUE(Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.rigidbody, nullptr);

    handle->transform()->SetParent(carrier->transform());  // the crate's own parent stays the handle
    Steps(1);
    ASSERT_TRUE(Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->gameObject(), crate);
    EXPECT_EQ(hit.rigidbody, carrier->GetComponent<Engine::Rigidbody>());
    carrier->transform()->SetPosition({3.0f, 0.0f, 5.0f});  // carried along with the body
    Steps(1);
    EXPECT_FALSE(Raycast(Vector3::zero(), Vector3::forward(), hit));
    ASSERT_TRUE(Raycast({3.0f, 0.0f, 0.0f}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->gameObject(), crate);

    handle->transform()->SetParent(nullptr);  // dropped where it is
    Steps(1);
    ASSERT_TRUE(Raycast({3.0f, 0.0f, 0.0f}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->gameObject(), crate);
    EXPECT_EQ(hit.rigidbody, nullptr);
    carrier->transform()->SetPosition({-3.0f, 0.0f, 5.0f});
    Steps(1);
    EXPECT_TRUE(Raycast({3.0f, 0.0f, 0.0f}, Vector3::forward(), hit));  // it stayed behind
}

TEST_F(QueryTest, StaticsAreNeverPairedWithStatics) {
    for (int i = 0; i < 50; ++i) Box("Prop", {static_cast<float>(i % 5) * 0.5f, 0.0f, static_cast<float>(i / 5) * 0.5f}, {1.0f, 1.0f, 1.0f});
    Steps(2);
    EXPECT_EQ(physics().stats().staticColliders, 50);
    EXPECT_EQ(physics().stats().overlappingPairs, 0);
    Ball("Ball", {0.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_GT(physics().stats().overlappingPairs, 0);
}

}  // namespace
}  // namespace Brannock::Testing
