// Navigation agents on a mesh baked from the scene, as the monsters' driving modules use them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"
#include "support/world_fixture.h"

namespace Brannock::Testing {
namespace {

using Engine::NavigationWorld;
using Engine::NavMeshAgent;
using Engine::NavMeshSource;
using Engine::Vector3;

class NavTest : public WorldTest {
protected:
    static constexpr float kStep = 0.02f;

    NavigationWorld& nav() { return NavigationWorld::For(world); }
    void Steps(int n) { world.StepFrames(n, static_cast<double>(kStep)); }

    Engine::GameObject* Block(const char* name, Vector3 center, Vector3 size, bool walkable) {
        Engine::GameObject* o = Make(name);
        o->transform()->SetPosition(center);
        o->AddComponent<Engine::BoxCollider>()->SetSize(size);
        o->AddComponent<NavMeshSource>()->Walkable = walkable;
        return o;
    }
    // Ground whose top is y = 0.
    Engine::GameObject* Ground(float sizeX, float sizeZ) {
        return Block("Ground", {0.0f, -0.5f, 0.0f}, {sizeX, 1.0f, sizeZ}, true);
    }

    NavMeshAgent* Agent(Vector3 at, float speed = 3.5f) {
        Engine::GameObject* o = Make("Monster");
        o->transform()->SetPosition(at);
        NavMeshAgent* a = o->AddComponent<NavMeshAgent>();
        a->SetSpeed(speed);
        return a;
    }

    // Steps until `done` holds or `limit` steps have passed; returns the steps taken.
    template <class F>
    int StepUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Steps(1);
        }
        return limit;
    }
};

TEST_F(NavTest, AgentWalksToItsDestinationAndStopsWithinStoppingDistance) {
    Ground(60.0f, 20.0f);
    ASSERT_TRUE(nav().Rebuild());
    EXPECT_GT(nav().stats().polygons, 0);
    NavMeshAgent* agent = Agent({-20.0f, 0.0f, 0.0f});
    agent->SetStoppingDistance(3.0f);
    ASSERT_TRUE(agent->isOnNavMesh());
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 0.0f);  // no destination yet

    ASSERT_TRUE(agent->SetDestination({20.0f, 0.0f, 0.0f}));
    EXPECT_EQ(agent->destination(), (Vector3{20.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(agent->pathPending());
    EXPECT_NEAR(agent->remainingDistance(), 40.0f, 0.1f);
    Steps(50);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->currentSpeed(), 3.5f, 0.05f);
    EXPECT_GT(agent->velocity().x, 3.4f);
    const float x = agent->transform()->position().x;
    EXPECT_GT(x, -19.0f);
    EXPECT_NEAR(agent->remainingDistance(), 20.0f - x, 0.1f);
    // The agent faces where it walks.
    EXPECT_GT(agent->transform()->forward().x, 0.95f);

    StepUntil([&] { return agent->currentSpeed() == 0.0f; }, 1000);
    const float left = 20.0f - agent->transform()->position().x;
    EXPECT_LE(left, 3.0f);
    EXPECT_GT(left, 2.5f);
    EXPECT_LE(agent->remainingDistance(), 3.0f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->destination(), (Vector3{20.0f, 0.0f, 0.0f}));
    // It stays put.
    Steps(50);
    EXPECT_NEAR(20.0f - agent->transform()->position().x, left, 1e-3f);
}

// A far monster closes in at speed 30 and drops to its own speed once within 40 units.
TEST_F(NavTest, BoostedAgentSlowsToItsOwnSpeedMidPath) {
    Ground(200.0f, 20.0f);
    ASSERT_TRUE(nav().Rebuild());
    const float ownSpeed = 3.5f;
    NavMeshAgent* agent = Agent({-90.0f, 0.0f, 0.0f}, ownSpeed);
    agent->SetStoppingDistance(3.0f);
    agent->SetAcceleration(40.0f);
    const Vector3 player{90.0f, 0.0f, 0.0f};
    bool boosted = false;
    float fastest = 0.0f;
    float slowedAt = -1.0f;
    float afterSlowing = 0.0f;
    for (int i = 0; i < 4000; ++i) {
        agent->SetDestination(player);
        const float remaining = Vector3::Distance(agent->transform()->position(), player);
        if (remaining >= 40.0f && !boosted) {
            agent->SetSpeed(30.0f);
            boosted = true;
        } else if (remaining < 40.0f && boosted) {
            agent->SetSpeed(ownSpeed);
            boosted = false;
            slowedAt = remaining;
        }
        Steps(1);
        if (slowedAt < 0.0f) fastest = std::max(fastest, agent->currentSpeed());
        else afterSlowing = std::max(afterSlowing, agent->currentSpeed());
        if (slowedAt >= 0.0f && agent->hasPath() && agent->currentSpeed() == 0.0f) break;
    }
    EXPECT_NEAR(fastest, 30.0f, 0.1f);
    ASSERT_GT(slowedAt, 39.0f);
    EXPECT_LT(slowedAt, 40.0f);
    // From the step after the switch it never exceeds its own speed.
    EXPECT_LE(afterSlowing, ownSpeed + 1e-3f);
    EXPECT_LE(Vector3::Distance(agent->transform()->position(), player), 3.0f);
}

TEST_F(NavTest, DisablingTakesTheAgentOutAndStopsItEnablingPutsItBack) {
    Ground(60.0f, 20.0f);
    ASSERT_TRUE(nav().Rebuild());
    NavMeshAgent* agent = Agent({-20.0f, 0.0f, 0.0f});
    agent->SetDestination({20.0f, 0.0f, 0.0f});
    Steps(40);
    ASSERT_GT(agent->currentSpeed(), 3.0f);
    EXPECT_EQ(nav().stats().activeAgents, 1);

    agent->SetEnabled(false);
    EXPECT_EQ(nav().stats().activeAgents, 0);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    const Vector3 stoppedAt = agent->transform()->position();
    Steps(30);
    EXPECT_EQ(agent->transform()->position(), stoppedAt);
    EXPECT_FALSE(agent->SetDestination({20.0f, 0.0f, 5.0f}));  // not on a mesh while disabled

    // Enabled again it stands where it was until told where to go.
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_EQ(nav().stats().activeAgents, 1);
    Steps(10);
    EXPECT_NEAR(Vector3::Distance(agent->transform()->position(), stoppedAt), 0.0f, 1e-3f);
    agent->SetDestination({20.0f, 0.0f, 0.0f});
    Steps(30);
    EXPECT_GT(agent->transform()->position().x, stoppedAt.x + 1.0f);

    // Deactivating the object does the same.
    agent->gameObject()->SetActive(false);
    EXPECT_EQ(nav().stats().activeAgents, 0);
    agent->gameObject()->SetActive(true);
    EXPECT_EQ(nav().stats().activeAgents, 1);
}

TEST_F(NavTest, AgentWalksAroundAnObstacleNeverThroughIt) {
    Ground(40.0f, 40.0f);
    // A wall across the straight line, open at z > 8.
    Block("Wall", {0.0f, 1.0f, -6.0f}, {1.0f, 2.0f, 28.0f}, false);
    ASSERT_TRUE(nav().Rebuild());
    NavMeshAgent* agent = Agent({-10.0f, 0.0f, 0.0f});
    agent->SetStoppingDistance(0.5f);
    const Vector3 target{10.0f, 0.0f, 0.0f};
    const float pathLength = nav().PathLength({-10.0f, 0.0f, 0.0f}, target);
    EXPECT_GT(pathLength, 25.0f);  // round the wall's end, not 20 straight through
    agent->SetDestination(target);
    Steps(5);
    // The remaining distance runs along the path round the wall, not straight through it.
    EXPECT_GT(agent->remainingDistance(), Vector3::Distance(agent->transform()->position(), target) + 4.0f);
    EXPECT_NEAR(agent->remainingDistance(), pathLength - 3.5f * 5.0f * kStep, 1.0f);
    float widest = 0.0f;
    bool insideWall = false;
    for (int i = 0; i < 3000; ++i) {
        Steps(1);
        const Vector3 p = agent->transform()->position();
        widest = std::max(widest, p.z);
        if (std::fabs(p.x) < 0.5f + 0.4f && p.z < 8.0f) insideWall = true;
        if (agent->hasPath() && agent->currentSpeed() == 0.0f && i > 10) break;
    }
    EXPECT_FALSE(insideWall);
    EXPECT_GT(widest, 8.0f);
    EXPECT_LE(Vector3::Distance(agent->transform()->position(), target), 0.5f + 0.05f);
}

TEST_F(NavTest, ObstaclesAreCarvedAndUnmarkedStaticsCountAsGroundTops) {
    Ground(30.0f, 30.0f);
    Block("Crate", {5.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, false);
    // A tall platform without a source: its top is an island no agent on the ground can reach.
    Engine::GameObject* platform = Make("Platform");
    platform->transform()->SetPosition({-8.0f, 1.5f, 8.0f});
    platform->AddComponent<Engine::BoxCollider>()->SetSize({6.0f, 3.0f, 6.0f});
    // Moving things and triggers are never baked.
    Engine::GameObject* barrel = Make("Barrel");
    barrel->transform()->SetPosition({0.0f, 0.5f, 5.0f});
    barrel->AddComponent<Engine::Rigidbody>();
    barrel->AddComponent<Engine::BoxCollider>()->SetSize({2.0f, 1.0f, 2.0f});
    Engine::GameObject* zone = Make("Zone");
    zone->transform()->SetPosition({0.0f, 0.5f, -5.0f});
    zone->AddComponent<Engine::BoxCollider>()->SetSize({2.0f, 1.0f, 2.0f});
    zone->GetComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    ASSERT_TRUE(nav().Rebuild());

    Vector3 onMesh;
    ASSERT_TRUE(nav().SamplePosition({0.0f, 0.0f, 0.0f}, onMesh, 0.5f));
    EXPECT_NEAR(onMesh.y, 0.0f, 0.25f);
    EXPECT_FALSE(nav().SamplePosition({5.0f, 2.0f, 0.0f}, onMesh, 0.3f));      // the crate's top is no ground
    EXPECT_FALSE(nav().SamplePosition({5.0f, 0.0f, 0.0f}, onMesh, 0.3f));      // nor what it covers
    EXPECT_FALSE(nav().SamplePosition({6.05f, 0.0f, 0.0f}, onMesh, 0.1f));     // nor the agents' margin around it
    EXPECT_TRUE(nav().SamplePosition({6.8f, 0.0f, 0.0f}, onMesh, 0.1f));
    EXPECT_TRUE(nav().SamplePosition({0.0f, 0.0f, 5.0f}, onMesh, 0.3f));       // under the barrel: ground
    EXPECT_TRUE(nav().SamplePosition({0.0f, 0.0f, -5.0f}, onMesh, 0.3f));      // under the trigger: ground
    ASSERT_TRUE(nav().SamplePosition({-8.0f, 3.0f, 8.0f}, onMesh, 0.3f));
    EXPECT_NEAR(onMesh.y, 3.0f, 0.05f);
    EXPECT_LT(nav().PathLength({-10.0f, 0.0f, 0.0f}, {-8.0f, 3.0f, 8.0f}), 0.0f);  // no way up
    EXPECT_GT(nav().PathLength({-10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}), 20.2f);  // round the crate
}

// A pallet is low enough to step onto; marked as an obstacle it is walked around all the same.
// A bare low box is stepped over. A turned obstacle is carved by its own footprint.
TEST_F(NavTest, LowAndTurnedObstaclesAreCarvedByTheirFootprint) {
    Ground(40.0f, 40.0f);
    Block("Pallet", {-8.0f, 0.06f, 0.0f}, {2.4f, 0.12f, 2.4f}, false);
    Engine::GameObject* step = Make("Step");
    step->transform()->SetPosition({8.0f, 0.06f, 0.0f});
    step->AddComponent<Engine::BoxCollider>()->SetSize({2.4f, 0.12f, 2.4f});
    Engine::GameObject* turned = Block("Container", {0.0f, 1.0f, 10.0f}, {8.0f, 2.0f, 1.0f}, false);
    turned->transform()->SetRotation(Engine::Quaternion::Euler(0.0f, 45.0f, 0.0f));
    ASSERT_TRUE(nav().Rebuild());

    Vector3 on;
    EXPECT_FALSE(nav().SamplePosition({-8.0f, 0.12f, 0.0f}, on, 0.15f));
    EXPECT_TRUE(nav().SamplePosition({8.0f, 0.12f, 0.0f}, on, 0.15f));
    // Along the container's turned axis it is solid; across the same distance off-axis it is open.
    EXPECT_FALSE(nav().SamplePosition({2.0f, 0.0f, 8.0f}, on, 0.1f));
    EXPECT_TRUE(nav().SamplePosition({2.0f, 0.0f, 12.0f}, on, 0.1f));
}

TEST_F(NavTest, TheMeshIsBakedWhenASceneLoads) {
    world.RegisterScene("Stage", [] {
        Engine::GameObject* ground = Engine::GameObject::Create("Ground");
        ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<Engine::BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
        ground->AddComponent<NavMeshSource>();
        Engine::GameObject* monster = Engine::GameObject::Create("Monster");
        monster->transform()->SetPosition({0.0f, 0.0f, 0.0f});
        monster->AddComponent<NavMeshAgent>();
    });
    world.RegisterScene("Lobby", [] { Engine::GameObject::Create("Canvas"); });
    world.LoadSceneNow(world.SceneIndex("Stage"));
    NavigationWorld* n = world.FindService<NavigationWorld>();
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->hasMesh());
    auto* agent = world.FindObjectOfType<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->isOnNavMesh());  // placed once the mesh existed
    agent->SetDestination({10.0f, 0.0f, 0.0f});
    Steps(60);
    EXPECT_GT(agent->transform()->position().x, 2.0f);

    world.LoadSceneNow(world.SceneIndex("Lobby"));
    EXPECT_FALSE(n->hasMesh());
    EXPECT_EQ(n->stats().activeAgents, 0);
}

TEST_F(NavTest, AWaveOfNewDestinationsIsServedAFewPerStep) {
    Ground(80.0f, 80.0f);
    Engine::NavigationSettings settings = nav().settings();
    settings.pathRequestsPerStep = 8;
    nav().SetSettings(settings);
    ASSERT_TRUE(nav().Rebuild());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 40; ++i) {
        agents.push_back(Agent({-30.0f + static_cast<float>(i % 10) * 2.0f, 0.0f, -20.0f + static_cast<float>(i / 10) * 2.0f}));
    }
    Steps(1);
    for (NavMeshAgent* a : agents) a->SetDestination({30.0f, 0.0f, 20.0f});
    // A second order before the first is served takes no extra place in the queue.
    for (NavMeshAgent* a : agents) a->SetDestination({30.0f, 0.0f, 25.0f});
    EXPECT_EQ(nav().stats().pendingRequests, 40);
    int steps = 0;
    while (nav().stats().pendingRequests > 0 && steps < 100) {
        Steps(1);
        ++steps;
        EXPECT_LE(nav().stats().requestsLastStep, 8);
    }
    EXPECT_EQ(steps, 5);
    Steps(60);
    for (NavMeshAgent* a : agents) {
        EXPECT_TRUE(a->hasPath());
        EXPECT_GT(a->transform()->position().x, -30.0f + 0.5f);
    }
    // The latest destination counted.
    EXPECT_EQ(agents.front()->destination(), (Vector3{30.0f, 0.0f, 25.0f}));
}

TEST_F(NavTest, TeleportedAgentContinuesFromItsNewPlace) {
    Ground(60.0f, 20.0f);
    ASSERT_TRUE(nav().Rebuild());
    NavMeshAgent* agent = Agent({-20.0f, 0.0f, 0.0f});
    agent->SetDestination({20.0f, 0.0f, 0.0f});
    Steps(20);
    // A shove by physics keeps the path: no new request is needed.
    const Vector3 before = agent->transform()->position();
    agent->transform()->SetPosition(before + Vector3{0.0f, 0.0f, 0.3f});
    Steps(1);
    EXPECT_EQ(nav().stats().requestsLastStep, 0);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_NEAR(agent->transform()->position().z, before.z + 0.3f, 0.05f);
    EXPECT_GT(agent->transform()->position().x, before.x);

    agent->transform()->SetPosition({10.0f, 0.0f, 5.0f});  // a leap or a respawn
    Steps(1);
    EXPECT_NEAR(agent->transform()->position().x, 10.0f, 0.2f);
    EXPECT_NEAR(agent->transform()->position().z, 5.0f, 0.2f);
    Steps(400);
    EXPECT_LE(Vector3::Distance(agent->transform()->position(), {20.0f, 0.0f, 0.0f}), 0.1f);
}

TEST_F(NavTest, StoppedAgentKeepsItsDestinationAndResumes) {
    Ground(60.0f, 20.0f);
    ASSERT_TRUE(nav().Rebuild());
    NavMeshAgent* agent = Agent({-20.0f, 0.0f, 0.0f});
    agent->SetAcceleration(100.0f);
    agent->SetDestination({20.0f, 0.0f, 0.0f});
    Steps(30);
    agent->SetIsStopped(true);
    Steps(20);
    const float x = agent->transform()->position().x;
    Steps(20);
    EXPECT_NEAR(agent->transform()->position().x, x, 1e-3f);
    EXPECT_EQ(agent->destination(), (Vector3{20.0f, 0.0f, 0.0f}));
    agent->SetIsStopped(false);
    Steps(30);
    EXPECT_GT(agent->transform()->position().x, x + 1.0f);
    agent->ResetPath();
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 0.0f);
}

// A walking monster carries its kinematic body: projectiles find it where the agent took it.
TEST_F(NavTest, AgentCarriesItsBodyForQueries) {
    Ground(60.0f, 20.0f);
    ASSERT_TRUE(nav().Rebuild());
    NavMeshAgent* agent = Agent({-20.0f, 0.0f, 0.0f});
    Engine::GameObject* monster = agent->gameObject();
    monster->SetLayer(Engine::Layers::Monster);
    monster->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    auto* capsule = monster->AddComponent<Engine::CapsuleCollider>();
    capsule->SetCenter({0.0f, 1.0f, 0.0f});
    capsule->SetRadius(0.4f);
    agent->SetDestination({20.0f, 0.0f, 0.0f});
    Steps(100);
    const float x = monster->transform()->position().x;
    ASSERT_GT(x, -16.0f);
    Engine::RaycastHit hit;
    ASSERT_TRUE(Engine::Physics::Raycast({x, 1.0f, -10.0f}, Vector3::forward(), hit, 20.0f,
                                         Engine::MaskOf(Engine::Layers::Monster)));
    EXPECT_EQ(hit.transform, monster->transform());
    // The body lags the agent by at most one step of walking.
    EXPECT_NEAR(hit.point.x, x, 3.5f * kStep + 0.05f);
}

TEST_F(NavTest, AgentsOffTheMeshOrWithoutOneStand) {
    NavMeshAgent* early = Agent({0.0f, 0.0f, 0.0f});  // before any ground
    EXPECT_FALSE(early->isOnNavMesh());
    EXPECT_FALSE(early->SetDestination({5.0f, 0.0f, 0.0f}));
    Ground(20.0f, 20.0f);
    ASSERT_TRUE(nav().Rebuild());
    EXPECT_TRUE(early->isOnNavMesh());  // the bake places waiting agents, with their destination
    NavMeshAgent* far = Agent({0.0f, 50.0f, 0.0f});
    EXPECT_FALSE(far->isOnNavMesh());
    Steps(120);
    EXPECT_GT(early->transform()->position().x, 2.0f);
    EXPECT_EQ(far->transform()->position(), (Vector3{0.0f, 50.0f, 0.0f}));
}

// Stage after stage the same ground is baked again and the last mesh is reused; anything that
// moved, or other bake settings, must bake afresh, never hand back the old mesh.
TEST_F(NavTest, ARebakeOfTheSameGroundMatchesAndAnyChangeBakesAfresh) {
    Ground(30.0f, 30.0f);
    Engine::GameObject* crate = Block("Crate", {5.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, false);
    ASSERT_TRUE(nav().Rebuild());
    const int polygons = nav().stats().polygons;
    const float around = nav().PathLength({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f});
    Vector3 onMesh;
    EXPECT_FALSE(nav().SamplePosition({5.0f, 0.0f, 0.0f}, onMesh, 0.3f));

    ASSERT_TRUE(nav().Rebuild());
    EXPECT_EQ(nav().stats().polygons, polygons);
    EXPECT_EQ(nav().PathLength({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}), around);

    crate->transform()->SetPosition({-5.0f, 1.0f, 0.0f});
    ASSERT_TRUE(nav().Rebuild());
    EXPECT_TRUE(nav().SamplePosition({5.0f, 0.0f, 0.0f}, onMesh, 0.3f)) << "where the crate stood is ground again";
    EXPECT_FALSE(nav().SamplePosition({-5.0f, 0.0f, 0.0f}, onMesh, 0.3f));

    Engine::NavigationSettings wider = nav().settings();
    wider.agentRadius = 2.0f;
    nav().SetSettings(wider);
    ASSERT_TRUE(nav().Rebuild());
    EXPECT_FALSE(nav().SamplePosition({-2.4f, 0.0f, 0.0f}, onMesh, 0.1f)) << "the wider margin round the crate";
}

}  // namespace
}  // namespace Brannock::Testing
