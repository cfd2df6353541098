/*
 * Checks how spawn points are found below a stage position and how a position is reached by its
 * index. Transforms does the hierarchy searches, SpawnPoints keeps the matching descendants of one
 * position and draws from them at random, and SpawnPositionController maps an index to the
 * SpawnPoints of a direct child. Components collect when they are created, so a test either builds
 * the tree first or wraps the building in BeginConstruction and EndConstruction. The random draws
 * use the shared Engine::Random state, which the tests seed before drawing.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/runtime/engine.h"
#include "state/spawn_points.h"
#include "state/spawn_position_controller.h"
#include "state/transforms.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock {
namespace {

using Common::Transforms;
using Engine::GameObject;
using Engine::Transform;

// Writes each entry as name@parent, since several objects share a name. Every transform passed in
// needs a parent, because the parent is dereferenced unchecked; the stage root must not be in the
// list.
std::vector<std::string> Names(const std::vector<Transform*>& list) {
    std::vector<std::string> out;
    for (const Transform* t : list) out.push_back(t->gameObject()->name() + "@" + t->parent()->gameObject()->name());
    return out;
}

// A stage position as content builds it: points at three depths plus names that must not count.
//   Stage
//   ├─ SpawnPoint            (depth 1)
//   ├─ Gate
//   │  ├─ SpawnPoint         (depth 2)
//   │  └─ SpawnPoint 1       (only begins with the name)
//   └─ Flank
//      ├─ Left
//      │  └─ SpawnPoint      (depth 3, inactive)
//      └─ spawnpoint         (wrong case)
class StagePositionTest : public ::Brannock::Testing::WorldTest {
protected:
    GameObject* stage = nullptr;
    GameObject* deep = nullptr;

    // Call this before adding SpawnPoints to `stage`: outside a construction the component
    // collects as it is added and would miss objects made later.
    void BuildTree() {
        stage = Make("Stage");
        Make("SpawnPoint", stage->transform());
        GameObject* gate = Make("Gate", stage->transform());
        Make("SpawnPoint", gate->transform());
        Make("SpawnPoint 1", gate->transform());
        GameObject* flank = Make("Flank", stage->transform());
        GameObject* left = Make("Left", flank->transform());
        deep = Make("SpawnPoint", left->transform());
        // The deepest point is inactive so that a search that skips inactive objects comes up one
        // short.
        deep->SetActive(false);
        Make("spawnpoint", flank->transform());
    }
};

TEST_F(StagePositionTest, TransformsListsByExactNameByFirstLayerAndEverything) {
    BuildTree();
    Transform& root = *stage->transform();

    Transforms::List named{root.Find("Gate")};  // appends after what is already there
    Transforms::FindAllTransformToTheChild(named, root, "SpawnPoint");
    EXPECT_EQ(Names(named), (std::vector<std::string>{"Gate@Stage", "SpawnPoint@Stage", "SpawnPoint@Gate",
                                                      "SpawnPoint@Left"}));

    Transforms::List self;
    Transforms::FindAllTransformToTheChild(self, *root.Find("Gate/SpawnPoint"), "SpawnPoint");
    ASSERT_EQ(self.size(), 1u) << "the parent itself counts when its name matches";

    // "Flank" is put in beforehand and then found again as a child, so the result holds it twice:
    // the search appends without dropping duplicates.
    Transforms::List first{root.Find("Flank")};
    Transforms::FindChildInFirstLayer(first, root);
    EXPECT_EQ(Names(first), (std::vector<std::string>{"Flank@Stage", "SpawnPoint@Stage", "Gate@Stage", "Flank@Stage"}));

    Transforms::List all{&root, &root};  // replaced, not appended to
    // The order is depth first, each parent before its children, so Gate's points come before
    // Flank. The root is left out, unlike in the search by name, which counts the starting
    // transform if it matches.
    Transforms::FindAll(all, root);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"SpawnPoint@Stage", "Gate@Stage", "SpawnPoint@Gate",
                                                    "SpawnPoint 1@Gate", "Flank@Stage", "Left@Flank",
                                                    "SpawnPoint@Left", "spawnpoint@Flank"}));

    auto* own = stage->AddComponent<Transforms>();
    EXPECT_EQ(own->GetChilds("SpawnPoint").size(), 3u);
    // The same three points are added a second time, 3 + 3 = 6. A caller that wants a fresh result
    // cannot simply call again.
    EXPECT_EQ(own->GetChilds("SpawnPoint").size(), 6u) << "GetChilds appends to its own list";
}

// No frame passes between adding the component and reading `Points`, so the list is filled on
// creation. "SpawnPoint 1" and "spawnpoint" are left out because the match is exact and minds
// case.
TEST_F(StagePositionTest, SpawnPointsCollectsExactNamesAtEveryDepthInHierarchyOrder) {
    BuildTree();
    auto* points = stage->AddComponent<SpawnPoints>();
    EXPECT_EQ(Names(points->Points), (std::vector<std::string>{"SpawnPoint@Stage", "SpawnPoint@Gate", "SpawnPoint@Left"}));
    EXPECT_EQ(points->Points.back(), deep->transform()) << "inactive points are still points";
}

TEST_F(StagePositionTest, SpawnPointsCollectsAfterTheWholeTreeExistsWhenBuiltInAConstruction) {
    // Inside a construction the component holds off collecting until EndConstruction. It is added
    // here before any child exists, so collecting at once would find nothing.
    world.BeginConstruction();
    GameObject* s = Make("Stage");
    auto* points = s->AddComponent<SpawnPoints>();
    points->CompareName = "Drop";  // content may set the name before the component wakes
    Make("Drop", Make("Roof", s->transform())->transform());
    // A decoy: it carries the name the other tests match by default, which no longer counts once
    // `CompareName` is "Drop".
    Make("SpawnPoint", s->transform());
    world.EndConstruction();
    ASSERT_EQ(points->Points.size(), 1u);
    EXPECT_EQ(points->Points[0]->parent()->gameObject()->name(), "Roof");
}

TEST_F(StagePositionTest, RandomPointCoversEveryPointUniformlyAndOnlyThem) {
    BuildTree();
    auto* points = stage->AddComponent<SpawnPoints>();
    Engine::Random::InitState(2024);
    std::map<Transform*, int> hits;
    constexpr int kDraws = 3000;
    // 3000 draws over three points give about 1000 each, and the bounds allow 150 either way. The
    // fixed seed makes the counts the same on every run.
    for (int i = 0; i < kDraws; ++i) ++hits[points->GetSpawnPositionByRandom()];
    // Checked before the loop below, because reading `hits[p]` adds a missing key with a count of
    // 0. A null or foreign result would show up here as an extra key.
    ASSERT_EQ(hits.size(), 3u) << "first and last points both reachable, nothing else returned";
    for (Transform* p : points->Points) {
        EXPECT_GT(hits[p], 850) << p->parent()->gameObject()->name();
        EXPECT_LT(hits[p], 1150) << p->parent()->gameObject()->name();
    }

    // Seeding again with 7 must replay the same 20 picks, which holds only while the pick draws
    // from nothing but the shared generator.
    Engine::Random::InitState(7);
    std::vector<Transform*> a, b;
    for (int i = 0; i < 20; ++i) a.push_back(points->GetSpawnPositionByRandom());
    Engine::Random::InitState(7);
    for (int i = 0; i < 20; ++i) b.push_back(points->GetSpawnPositionByRandom());
    EXPECT_EQ(a, b) << "a seeded run picks the same points";
}

TEST_F(StagePositionTest, APositionWithoutPointsYieldsNullAndSaysWhich) {
    GameObject* empty = Make("Stage 07");
    // The name merely begins with "SpawnPoint", so it does not match and the list stays empty.
    Make("SpawnPointer", empty->transform());
    auto* points = empty->AddComponent<SpawnPoints>();
    // Capturing starts after the component was added, so the message naming the stage has to come
    // from the draw itself.
    Engine::LogCapture log;
    EXPECT_TRUE(points->Points.empty());
    EXPECT_EQ(points->GetSpawnPositionByRandom(), nullptr);
    EXPECT_TRUE(log.ContainsFragment("\"Stage 07\""));
}

class SpawnPositionControllerTest : public ::Brannock::Testing::WorldTest {
protected:
    GameObject* root = nullptr;
    // The SpawnPoints in the order they were made, to compare with what the controller returns for
    // each index.
    std::vector<SpawnPoints*> positions;

    // Builds `count` stage positions (each with one point and a nested "Stage" object that must
    // not be taken for a position), the way a scene builder does.
    SpawnPositionController* Build(int count, bool withTransforms = true) {
        // The controller is added before its children. The construction delays its collecting
        // until they all exist.
        world.BeginConstruction();
        root = Make("SpawnPositionController");
        if (withTransforms) root->AddComponent<Common::Transforms>();
        auto* controller = root->AddComponent<SpawnPositionController>();
        for (int i = 0; i < count; ++i) {
            GameObject* p = Make(("Stage " + std::to_string(i)).c_str(), root->transform());
            positions.push_back(p->AddComponent<SpawnPoints>());
            // The inner Make runs first, so the point sits two levels below the position: "Stage
            // 0", then "Stage", then "SpawnPoint".
            Make("SpawnPoint", Make("Stage", p->transform())->transform());
        }
        world.EndConstruction();
        return controller;
    }
};

TEST_F(SpawnPositionControllerTest, StagePositionsAreTheDirectChildrenInOrder) {
    SpawnPositionController* c = Build(15);
    ASSERT_EQ(c->SpawnPointList.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(c->SpawnPointList[static_cast<std::size_t>(i)]->gameObject()->name(), "Stage " + std::to_string(i));
        EXPECT_EQ(c->GetSpawnPoints(i), positions[static_cast<std::size_t>(i)]);
        EXPECT_EQ(c->GetSpawnPoints(i)->Points.size(), 1u);
    }
    // A Transforms already on the object is used as it is; the next test covers the case where
    // there is none.
    EXPECT_EQ(c->Parent, root->GetComponent<Common::Transforms>());
}

TEST_F(SpawnPositionControllerTest, MissingChildCollectorIsAdded) {
    SpawnPositionController* c = Build(2, false);
    ASSERT_NE(c->Parent, nullptr);
    EXPECT_EQ(c->Parent->gameObject(), root);
}

TEST_F(SpawnPositionControllerTest, IndexOutsideThePositionsYieldsNullWithAnError) {
    SpawnPositionController* c = Build(15);
    struct Case {
        int index;
        // The space at the end of each fragment closes the number, so "stage position 15 " cannot
        // match a message about 150.
        const char* fragment;
    };
    // One below the first index, the first one past the end of 15 positions, and one further.
    const Case cases[] = {{-1, "stage position -1 "}, {15, "stage position 15 "}, {16, "stage position 16 "}};
    for (const Case& k : cases) {
        // A new capture for each index, so an earlier message cannot satisfy a later check.
        Engine::LogCapture log;
        EXPECT_EQ(c->GetSpawnPoints(k.index), nullptr) << k.index;
        EXPECT_TRUE(log.ContainsFragment(k.fragment)) << k.index;
        EXPECT_TRUE(log.ContainsFragment("has 15 stage positions")) << k.index;
    }
}

TEST_F(SpawnPositionControllerTest, PositionsAreCollectedOnceWhenCreated) {
    SpawnPositionController* c = Build(2);
    // The new child would be index 2, but the list is not refreshed, so that index stays out of
    // range.
    Make("Added Later", root->transform());
    EXPECT_EQ(c->SpawnPointList.size(), 2u);
    Engine::LogCapture log;
    EXPECT_EQ(c->GetSpawnPoints(2), nullptr);
}

TEST_F(SpawnPositionControllerTest, PositionWithoutSpawnPointsYieldsNullWithAnError) {
    GameObject* other = Make("Controller");
    Make("Bare", other->transform());
    // There is no construction here, so "Bare" has to exist before the controller is added.
    auto* c = other->AddComponent<SpawnPositionController>();
    Engine::LogCapture log;
    // Index 0 is in range, because a child takes its place in the list even without SpawnPoints.
    // The lookup is what fails and names the child.
    EXPECT_EQ(c->GetSpawnPoints(0), nullptr);
    EXPECT_TRUE(log.ContainsFragment("\"Bare\" has no SpawnPoints"));
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
