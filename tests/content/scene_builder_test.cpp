/*
 * Builds stage scenes from JSON layouts and checks the result as the game would meet it: object
 * tree, physics, camera views and navigation mesh. One test walks through each shipped map,
 * loading its scene and comparing it with the layout it came from. The rest use a small yard kept
 * as a string, with numbers simple enough to work out world positions by hand. A registered scene
 * is built when it is loaded, not when it is registered, and components wake once construction
 * ends. Physics queries come after the transforms have been synced.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/scene_builder.h"
#include "platform/camera/camera.h"
#include "platform/graphics/graphics.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"
#include "state/global_data_controller.h"
#include "state/spawn_points.h"
#include "state/spawn_position_controller.h"
#include "state/transforms.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock::Content {
namespace {

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

// Joins the errors into one text, one per line, for use in failure messages. No errors give an
// empty string.
std::string AllErrors(const std::vector<SceneLayoutError>& errors) {
    std::string s;
    for (const auto& e : errors) s += e.ToString() + "\n";
    return s;
}

// The map names in map order, as the shipped maps file lists them.
std::vector<std::string> ShippedMapNames() {
    // A file that cannot be opened makes the parse throw, and at() throws on a missing key, so the
    // test fails here and does not go on with an empty list.
    std::ifstream in(std::filesystem::path(BRANNOCK_CONTENT_DIR) / "maps.json");
    const nlohmann::json j = nlohmann::json::parse(in);
    std::vector<std::string> names;
    for (const auto& m : j.at("maps")) names.push_back(m.at("name").get<std::string>());
    return names;
}

// Counts the steps up from t to the ancestor: 0 for the ancestor itself, 1 for its child. If the
// ancestor is not above t, the walk ends at the root and the count covers the whole chain.
int DepthBelow(const Transform* t, const Transform* ancestor) {
    int d = 0;
    for (; t != nullptr && t != ancestor; t = t->parent()) ++d;
    return d;
}

// Compares by distance, because positions that pass through rotations and parents rarely come out
// exactly equal.
bool Near(Vector3 a, Vector3 b, float eps = 1e-3f) { return (a - b).magnitude() < eps; }

// Adds nothing to the world fixture; it gives the shipped scenes a suite name of their own.
class ShippedStageScenesTest : public ::Brannock::Testing::WorldTest {};

// Builds each shipped stage scene in a world and checks what the stage flow relies on.
TEST_F(ShippedStageScenesTest, EveryMapsSceneHoldsItsStagePositionsRailAndScenery) {
    const std::vector<std::string> names = ShippedMapNames();
    // MaxStages holds one stage count per map in the same order as the names, so the loop can use
    // one index for both.
    ASSERT_EQ(names.size(), GlobalDataController::MaxStages.size());
    std::vector<BuiltStageScene> built;
    // The hook runs each time a scene is built, so built stays empty until the first load below.
    // It is captured by reference and keeps a copy of the handles to the built objects.
    const auto errors = RegisterStageScenes(world, BRANNOCK_CONTENT_DIR, names,
                                            [&](const SceneLayout&, BuiltStageScene& b) { built.push_back(b); });
    ASSERT_TRUE(errors.empty()) << AllErrors(errors);
    // The layouts are read a second time, separately from the registration, to serve as the
    // expected values.
    const SceneLayoutSet layouts = LoadSceneLayouts(BRANNOCK_CONTENT_DIR);

    for (std::size_t m = 0; m < names.size(); ++m) {
        SCOPED_TRACE(names[m]);
        const int index = world.SceneIndex(names[m]);
        ASSERT_GE(index, 0);
        world.LoadSceneNow(index);
        // Loading must have run the hook exactly once, so one more entry is there than before.
        ASSERT_EQ(built.size(), m + 1);
        // This reference is good only until the next load, since adding to the vector can move its
        // elements. It is taken anew for each map.
        const BuiltStageScene& b = built.back();
        const SceneLayout& layout = *layouts.Find(names[m]);
        EXPECT_EQ(world.activeScene().name(), names[m]);

        // Stage positions, in order, each with points at two depths or more.
        GameObject* spcObject = GameObject::Find(SceneNames::SpawnPositionController);
        ASSERT_NE(spcObject, nullptr);
        auto* spc = spcObject->GetComponent<SpawnPositionController>();
        // Looking the object up by name and using the handle from the builder must lead to the
        // same component.
        ASSERT_EQ(spc, b.spawnPositionController);
        const int positions = GlobalDataController::MaxStages[m];
        ASSERT_EQ(static_cast<int>(spc->SpawnPointList.size()), positions);
        for (int i = 0; i < positions; ++i) {
            const Transform* stage = spc->SpawnPointList[static_cast<std::size_t>(i)];
            EXPECT_EQ(stage->gameObject()->name(), layout.stagePositions[static_cast<std::size_t>(i)].name);
            const SpawnPoints* points = spc->GetSpawnPoints(i);
            ASSERT_NE(points, nullptr);
            EXPECT_GE(points->Points.size(), 2u);
            // A set counts each depth once. A point directly under the stage has depth 1 and one
            // under a group like "Gate" has depth 2, so two depths mean that grouped and ungrouped
            // points both exist.
            std::set<int> depths;
            for (const Transform* p : points->Points) {
                depths.insert(DepthBelow(p, stage));
                EXPECT_EQ(p->gameObject()->name(), "SpawnPoint");
            }
            EXPECT_GE(depths.size(), 2u) << stage->gameObject()->name();
            EXPECT_NE(stage->Find("Positioner Targets/Player Spawn"), nullptr);
            // The builder's own handle and the path lookup must name the same transform, so code
            // may use either one.
            EXPECT_EQ(b.targets[static_cast<std::size_t>(i)].player, stage->Find("Positioner Targets/Player Spawn"));
        }

        // The rail: one waypoint and one look-at target per stage position, nothing else under the
        // look-at root (the rail takes every descendant of it).
        GameObject* railObject = GameObject::Find(SceneNames::CameraRail);
        ASSERT_NE(railObject, nullptr);
        const auto* rail = railObject->GetComponent<StageCameraRail>();
        ASSERT_NE(rail, nullptr);
        EXPECT_EQ(static_cast<int>(rail->Waypoints.size()), positions);
        EXPECT_EQ(rail->Path->childCount(), positions);
        EXPECT_EQ(static_cast<int>(rail->FocusRotations.size()), positions);
        EXPECT_EQ(static_cast<int>(rail->FollowOffsets.size()), positions);
        Common::Transforms::List lookAts;
        Common::Transforms::FindAll(lookAts, *rail->LookAtTargetRoot);
        // The lists are compared element by element, so the order of the targets has to follow the
        // order of the tree, not just contain the same ones.
        EXPECT_EQ(lookAts, rail->LookAtTargets);
        EXPECT_EQ(static_cast<int>(lookAts.size()), positions);
        for (int i = 0; i < positions; ++i) {
            const auto& s = layout.stagePositions[static_cast<std::size_t>(i)];
            EXPECT_TRUE(Near(rail->Waypoints[static_cast<std::size_t>(i)]->position(), s.WorldWaypoint()));
            EXPECT_EQ(rail->FollowOffsets[static_cast<std::size_t>(i)], s.followOffset);
        }

        // Colliders and layers on the scenery; the sign on its own layer.
        std::set<PropKind> kinds;
        // Collects the kinds on the way, so the count after the loop shows that each scene uses
        // four different kinds of prop.
        for (const auto& p : b.props) {
            kinds.insert(p.kind);
            EXPECT_EQ(p.object->layer(), Engine::Layers::Props) << p.object->name();
            EXPECT_NE(p.object->GetComponent<Engine::BoxCollider>(), nullptr) << p.object->name();
            EXPECT_NE(p.object->GetComponentInChildren<Engine::MeshRenderer>(), nullptr) << p.object->name();
        }
        EXPECT_EQ(kinds.size(), 4u);
        // Empty lists would let the two loops below pass without checking anything.
        ASSERT_FALSE(b.ground.empty());
        ASSERT_FALSE(b.barriers.empty());
        for (GameObject* g : b.ground) EXPECT_NE(g->GetComponent<Engine::BoxCollider>(), nullptr) << g->name();
        for (GameObject* g : b.barriers) {
            EXPECT_EQ(g->layer(), Engine::Layers::Barrier) << g->name();
            EXPECT_NE(g->GetComponent<Engine::BoxCollider>(), nullptr) << g->name();
        }
        GameObject* sign = GameObject::Find("Do Not Enter Sign");
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign, b.doNotEnterSign);
        EXPECT_EQ(sign->layer(), Engine::LayerNames::NameToLayer("Do Not Enter Sign"));
        EXPECT_NE(sign->GetComponent<Engine::BoxCollider>(), nullptr);
        // The sign starts at the first stage's doNotEnter target, before any stage has moved it.
        EXPECT_TRUE(Near(sign->transform()->position(), b.targets[0].doNotEnter->position()));
        EXPECT_NE(GameObject::Find(SceneNames::AimIKTarget), nullptr);

        // In the physics world: every spawn point stands on ground and inside no prop or barrier.
        Engine::Physics::SyncTransforms();
        // Scenery means props and barriers. Ground is looked for on the Default layer with a mask
        // of its own, so the top of a prop cannot pass for ground.
        const Engine::LayerMask scenery = Engine::MaskOf(Engine::Layers::Props) | Engine::MaskOf(Engine::Layers::Barrier);
        for (int i = 0; i < positions; ++i) {
            for (const Transform* p : spc->GetSpawnPoints(i)->Points) {
                const Vector3 at = p->position();
                Engine::RaycastHit hit;
                // The ray starts half a unit above the point and is 2 long, so it finds ground
                // down to 1.5 below the point.
                ASSERT_TRUE(Engine::Physics::Raycast(at + Vector3{0, 0.5f, 0}, Vector3::down(), hit, 2.0f,
                                                     Engine::MaskOf(Engine::Layers::Default)))
                    << "no ground under a point of stage " << i;
                // The sphere covers heights from 0.55 to 1.25 above the point. It finds walls and
                // larger props but does not touch the ground itself.
                EXPECT_TRUE(Engine::Physics::OverlapSphere(at + Vector3{0, 0.9f, 0}, 0.35f, scenery).empty())
                    << "a point of stage " << i << " is inside scenery";
            }
        }
        // The ground answers short downward rays all over every arena, not only at the points:
        // monsters, pick-ups and the touch marker all stand on what such a ray finds.
        int misses = 0;
        // Casts a grid of rays one unit apart, 25 across and 41 deep, which is 1025 for each
        // stage. Steps of 1 are exact in float, so both edges are included.
        for (int i = 0; i < positions; ++i) {
            const Vector3 centre = layout.stagePositions[static_cast<std::size_t>(i)].position;
            for (float x = -12.0f; x <= 12.0f; x += 1.0f) {
                for (float z = -20.0f; z <= 20.0f; z += 1.0f) {
                    Engine::RaycastHit hit;
                    const Vector3 at = centre + Vector3{x, 0.5f, z};
                    if (!Engine::Physics::Raycast(at, Vector3::down(), hit, 2.0f, Engine::MaskOf(Engine::Layers::Default))) {
                        // Counts each miss but prints just the first five, so a hole in the ground
                        // does not flood the output.
                        if (misses++ < 5) ADD_FAILURE() << "no ground under (" << at.x << ", " << at.z << ")";
                    }
                }
            }
        }
        EXPECT_EQ(misses, 0);

        // The first frame shows the first stage as it is fought; so does every stage once the
        // camera's mount is on its waypoint and turned by its focus rotation: the play camera sees
        // the player's start and every spawn point, with nothing solid in the way of the start.
        Engine::Camera* camera = Engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera, b.mainCamera);
        EXPECT_EQ(camera->gameObject()->tag(), "MainCamera");
        // Needs a margin of 2% at each edge of the screen. The depth test matters because a point
        // behind the camera can still project to coordinates between 0 and 1.
        auto inView = [&](Vector3 p) {
            const Vector3 v = camera->WorldToViewportPoint(p);
            return v.z > 0.0f && v.x > 0.02f && v.x < 0.98f && v.y > 0.02f && v.y < 0.98f;
        };
        // Checked before anything moves the camera: the scene as loaded must already stand on the
        // first waypoint.
        EXPECT_TRUE(Near(b.cameraPositionAxis->position(), rail->Waypoints[0]->position()));
        for (int i = 0; i < positions; ++i) {
            const auto at = static_cast<std::size_t>(i);
            // Stage 0 is tested with the camera exactly as the scene left it. Later stages put the
            // mount on the waypoint first and then turn it.
            if (i > 0) {
                b.cameraPositionAxis->SetPosition(rail->Waypoints[at]->position());
                b.cameraRotationAxis->SetLocalRotation(Engine::Quaternion::Euler(rail->FocusRotations[at]));
            }
            const Vector3 start = b.targets[at].player->position();
            EXPECT_TRUE(inView(start)) << "stage " << i << ": the player's start is out of view";
            for (const Transform* p : spc->GetSpawnPoints(i)->Points) {
                EXPECT_TRUE(inView(p->position())) << "stage " << i << ": a spawn point is out of view";
            }
            const Vector3 eye = camera->transform()->position();
            // The line of sight goes to a point 1.2 above the start, not to the ground, where low
            // objects would cut it off.
            const Vector3 chest = start + Vector3{0, 1.2f, 0};
            Engine::RaycastHit blocker;
            // The ray is exactly as long as the distance to the player, so scenery behind the
            // player does not count as blocking.
            EXPECT_FALSE(Engine::Physics::Raycast(eye, (chest - eye).normalized(), blocker, (chest - eye).magnitude(), scenery))
                << "stage " << i << ": the view of the start is blocked by "
                << (blocker.collider ? blocker.collider->gameObject()->name() : "");
        }

        // Each stage's introduction ends with the rail camera at its look-at target plus the follow
        // offset, looking at the target: nothing solid may stand in between (a car parked at the
        // focus itself is part of the view, not in its way).
        for (int i = 0; i < positions; ++i) {
            const Vector3 target = rail->LookAtTargets[static_cast<std::size_t>(i)]->position();
            const Vector3 from = target + rail->FollowOffsets[static_cast<std::size_t>(i)];
            // Stops the ray 4 units short of the target. With an offset of (0, 20, -12) the
            // distance is about 23.3, so the first 19.3 units from the camera have to be clear.
            const float clear = (target - from).magnitude() - 4.0f;
            Engine::RaycastHit hit;
            EXPECT_FALSE(Engine::Physics::Raycast(from, (target - from).normalized(), hit, clear, scenery))
                << "stage " << i << ": the introduction's view is blocked by "
                << (hit.collider ? hit.collider->gameObject()->name() : "");
        }

        EXPECT_TRUE(Engine::RenderSettings::fog());
        // Runs the finished scene for two frames, so its components also get to update before the
        // next map is loaded.
        world.StepFrames(2);
    }
}

// A two-position yard: the built hierarchy, placements and the hook's timing.
const char* const kYard = R"({
  "name": "Test Yard",
  "atmosphere": {"skyTop": "#102030", "fogDensity": 0.02},
  "objects": [
    {"name": "Ground", "role": "ground", "position": [0, 0, 0], "parts": [{"center": [0, -0.5, 0], "size": [60, 1, 60]}]},
    {"name": "Crate", "role": "prop", "propType": "Objects", "position": [5, 0, 5], "rotation": [0, 45, 0],
     "parts": [{"center": [0, 0.5, 0], "size": [1, 1, 1], "color": "#a07040"}]},
    {"name": "Pallet", "role": "prop", "propType": "Objects", "position": [-5, 0, 4],
     "parts": [{"center": [0, 0.06, 0], "size": [2.4, 0.12, 2.4], "color": "#b08a50"}]},
    {"name": "Lamp Glow", "role": "decor", "position": [0, 3, 0], "parts": [{"shape": "sphere", "size": [0.4, 0.4, 0.4], "glow": 1}]}
  ],
  "doNotEnterSign": {"parts": [{"center": [0, 1, 0], "size": [1, 2, 0.2]}]},
  "stageDefaults": {
    "spawnPoints": [{"position": [0, 0, 8]}, {"group": "Gate/Left", "position": [-3, 0, 8]}, {"group": "Gate", "position": [3, 0, 8]}],
    "targets": {"player": [0, 0, -2], "followCamera": [0, 0, -3], "doNotEnter": [0, 0, -8], "aimTarget": [0, 1, 2]},
    "followOffset": [0, 20, -12]
  },
  "stagePositions": [{"name": "Yard A", "position": [0, 0, 0]}, {"name": "Yard B", "position": [10, 0, -10], "waypoint": [0, 0, 1]}]
})";

// Records what its Awake could see: the scene must be complete by then.
class Probe : public Engine::Component {
public:
    // Stays 0 if Awake finds no controller or no points, so the test fails on the number and does
    // not crash.
    std::size_t pointsSeenInAwake = 0;

protected:
    void Awake() override {
        // Looks for the points of the second stage position, which exist only once the builder has
        // gone past the first.
        auto* spc = Engine::FindObjectOfType<SpawnPositionController>();
        if (spc != nullptr && spc->GetSpawnPoints(1) != nullptr) pointsSeenInAwake = spc->GetSpawnPoints(1)->Points.size();
    }
};

// Puts the yard layout into a temporary content directory, with the scenes folder that
// registration reads from.
class YardSceneTest : public ::Brannock::Testing::WorldTest {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        // The test's name is part of the path, so tests running at the same time in separate
        // processes do not share a directory.
        dir = std::filesystem::temp_directory_path() /
              ("brannock_yard_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, since TearDown does not run after
        // a crash.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the test reads it.
        std::ofstream(dir / "scenes" / "yard.json") << kYard;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(YardSceneTest, BuildPlacesPointsGroupsTargetsAndSign) {
    const SceneLayoutResult r = ParseSceneLayout(kYard, "yard.json");
    ASSERT_TRUE(r.ok()) << AllErrors(r.errors);
    // Components added between the two construction calls wake when construction ends, so the
    // probe's count is read only after EndConstruction.
    world.BeginConstruction();
    const BuiltStageScene b = BuildStageScene(r.layout);
    auto* probe = GameObject::Create("Probe")->AddComponent<Probe>();
    world.EndConstruction();

    // Both stage positions take the three points from stageDefaults, as neither lists its own.
    EXPECT_EQ(probe->pointsSeenInAwake, 3u) << "components wake after the whole tree exists";
    Transform* yardB = b.spawnPositionController->SpawnPointList[1];
    EXPECT_TRUE(Near(yardB->position(), {10, 0, -10}));
    ASSERT_NE(yardB->Find("Gate/Left/SpawnPoint"), nullptr);
    // Positions in the layout are relative to the stage: Yard B at (10, 0, -10) plus (-3, 0, 8)
    // gives (7, 0, -2).
    EXPECT_TRUE(Near(yardB->Find("Gate/Left/SpawnPoint")->position(), {7, 0, -2}));
    // The two children are the Left group and the point placed directly in Gate. A second Gate
    // object would split them.
    EXPECT_EQ(yardB->Find("Gate")->childCount(), 2) << "one group object per path, reused";
    // A point faces the player's start.
    const Transform* point = yardB->Find("SpawnPoint");
    // The start is at (10, 0, -12) and the point at (10, 0, -2), so the expected direction is (0,
    // 0, -1).
    const Vector3 toPlayer = (b.targets[1].player->position() - point->position()).normalized();
    EXPECT_TRUE(Near(point->forward(), toPlayer, 1e-4f));
    EXPECT_TRUE(Near(b.targets[1].followCamera->position(), {10, 0, -13}));
    // The waypoint is relative too: (0, 0, 1) from Yard B gives (10, 0, -9).
    EXPECT_TRUE(Near(b.cameraRail->Waypoints[1]->position(), {10, 0, -9}));
    // The cart begins at the first stage. Yard A gives no waypoint, and the cart rests at that
    // stage's own position.
    EXPECT_TRUE(Near(b.cameraRail->DollyCart->position(), {0, 0, 0}));
    // The sign takes its place from Yard A's target at (0, 0, -8), not from Yard B's.
    EXPECT_TRUE(Near(b.doNotEnterSign->transform()->position(), {0, 0, -8}));
    EXPECT_TRUE(Near(b.aimIKTarget->transform()->position(), {0, 1, 2}));

    ASSERT_EQ(b.props.size(), 2u);
    // Props keep the order of the layout, so the first one is the crate with its 45 degree turn.
    EXPECT_TRUE(Near(b.props[0].object->transform()->eulerAngles(), {0, 45, 0}, 1e-3f));
    ASSERT_EQ(b.decor.size(), 1u);
    EXPECT_EQ(b.decor[0]->GetComponent<Engine::BoxCollider>(), nullptr) << "decor is only drawn";
    const auto* renderer = b.decor[0]->GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->parts().size(), 1u);
    EXPECT_EQ(renderer->parts()[0].type, Engine::PrimitiveType::Sphere);
    EXPECT_FLOAT_EQ(renderer->parts()[0].glow, 1.0f);
    EXPECT_NE(renderer->sharedMaterial(), nullptr);
    EXPECT_FLOAT_EQ(Engine::RenderSettings::fogDensity(), 0.02f);
    // The blue part of "#102030" is hex 30, which is 48 of 255, or about 0.188.
    EXPECT_NEAR(Engine::RenderSettings::state().skyTopColor.b, 0x30 / 255.0f, 1e-6f);
}

// The yard built and loaded, so its navigation mesh is baked.
class YardNavigationTest : public YardSceneTest {
protected:
    // Registers and loads the yard, then returns the navigation data that belongs to this world.
    // The reference must not be used after the world is gone.
    const Engine::NavigationWorld& LoadYard() {
        layout_ = ParseSceneLayout(kYard, "yard.json");
        // EXPECT is used because gtest's ASSERT macros return without a value and so do not
        // compile in a function that returns a reference.
        EXPECT_TRUE(layout_.ok()) << AllErrors(layout_.errors);
        // The builder runs later, when the scene is loaded, and reads the layout through this.
        // That is why the layout is a member and not a local.
        world.RegisterScene("Test Yard", [this] { (void)BuildStageScene(layout_.layout); });
        world.LoadSceneNow(world.SceneIndex("Test Yard"));
        return Engine::NavigationWorld::For(world);
    }

private:
    SceneLayoutResult layout_;
};

// Ground is walked on, from the points to the start; the sign, which moves between stages,
// leaves no hole where it stood at the bake.
TEST_F(YardNavigationTest, GroundIsWalkedOnAndTheSignLeavesNoHole) {
    const Engine::NavigationWorld& nav = LoadYard();
    ASSERT_TRUE(nav.hasMesh());
    Vector3 on;
    // The small radius of 0.1 keeps the query from being answered by walkable ground further off.
    EXPECT_TRUE(nav.SamplePosition({-10, 0, -10}, on, 0.1f)) << "open ground";
    EXPECT_TRUE(nav.SamplePosition({0, 0, -8}, on, 0.1f)) << "the sign's first spot is carved out";
    Vector3 from, to;
    // Both ends are first moved onto the mesh: the left gate point of Yard A and the player's
    // start there. The path is then measured between points that are known to lie on it.
    ASSERT_TRUE(nav.SamplePosition({-3, 0, 8}, from, 0.5f));
    ASSERT_TRUE(nav.SamplePosition({0, 0, -2}, to, 0.5f));
    EXPECT_GT(nav.PathLength(from, to), 0.0f);
}

// A prop is walked around even when it is low and flat enough to step onto.
TEST_F(YardNavigationTest, ALowPropIsWalkedAroundNotOver) {
    const Engine::NavigationWorld& nav = LoadYard();
    ASSERT_TRUE(nav.hasMesh());
    Vector3 on;
    // The pallet's top is at height 0.12. With a radius of 0.15 the query reaches both the top and
    // the ground beneath it, so neither may be walkable.
    EXPECT_FALSE(nav.SamplePosition({-5, 0.12f, 4}, on, 0.15f)) << "the pallet is walked over, at " << on.y;
}

TEST_F(YardSceneTest, RegistrationReportsMapsItCannotServe) {
    // Names the parts of the error that are expected. The message is matched by a fragment, so the
    // rest of its wording can change.
    struct Case {
        std::vector<std::string> maps;
        const char* object;
        const char* field;
        const char* fragment;
    };
    // Three ways to fail: the yard has 2 positions where the first map needs 15, a map has no
    // layout of its name, and a yard listed fourth lies beyond the last of the 3 known maps.
    const Case cases[] = {
        {{"Test Yard"}, "scene \"Test Yard\"", "stagePositions", "2 stage positions, the map needs 15"},
        {{"Old Mill"}, "map \"Old Mill\"", "name", "no stage scene layout named \"Old Mill\""},
        {{"a", "b", "c", "Test Yard"}, "map \"Test Yard\"", "name", "only 3 maps"},
    };
    for (const Case& c : cases) {
        // Each case gets a new world, so a scene registered in one case cannot be found in the
        // next.
        Engine::World w;
        const auto errors = RegisterStageScenes(w, dir, c.maps);
        bool found = false;
        for (const auto& e : errors) {
            // One matching error is enough. Others may come with it: in the last case the maps a,
            // b and c have no layouts either.
            found = found || (e.object == c.object && e.field == c.field && e.message.find(c.fragment) != std::string::npos);
        }
        EXPECT_TRUE(found) << c.fragment << "\n" << AllErrors(errors);
        // A negative index means the world does not know the scene, so reporting the error is not
        // enough; the scene must also be left out.
        EXPECT_LT(w.SceneIndex("Test Yard"), 0) << "a map it cannot serve is not registered";
    }
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::Content
