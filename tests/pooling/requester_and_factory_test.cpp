// The developer pool keys, and pools made on the engine's pool component.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "pooling/object_pool_factory.h"
#include "pooling/pool_object_requester.h"
#include "pooling_fixture.h"

using namespace Engine;
using namespace VeldmarkStudio::Brannock;
using Brannock::Testing::PoolingTest;
using Brannock::Testing::Token;

namespace {

// Drives the requester through scripted keys, so the tests go through the input system and not
// through direct calls.
class RequesterTest : public PoolingTest {
protected:
    ScriptedInputSource keys;
    PoolObjectRequester* requester = nullptr;
    Transform* parent = nullptr;

    void SetUp() override {
        PoolingTest::SetUp();
        // The input system is given the address of the fixture's own key source, and taps queued
        // on it later reach the requester as frames run.
        InputSystem::Install(world).AddSource(&keys);
        parent = Make("Requested")->transform();
        requester = Make("PoolObjectRequester")->AddComponent<PoolObjectRequester>();
        // The order matters: the keys work with the entry at index 1, here "Token", whose
        // component records the throws.
        requester->Templates = {"Plain", "Token"};
        requester->Parent = parent;
    }
};

TEST_F(RequesterTest, KeyAMakesAPoolOfTenOfTheSecondTemplate) {
    keys.KeyTap(KeyCode::A);
    Frames(3);
    ASSERT_EQ(manager->AllPoolController.size(), 1u);
    PoolController& pool = *manager->AllPoolController[0];
    EXPECT_EQ(pool.Name, "Token");
    EXPECT_EQ(pool.Count(), 10);
    EXPECT_EQ(pool.rootObject->transform()->parent(), parent);
    keys.KeyTap(KeyCode::A);  // again: the pool exists and keeps its size
    Frames(3);
    EXPECT_EQ(manager->AllPoolController.size(), 1u);
    EXPECT_EQ(pool.Count(), 10);
}

// Counts the throws through the tokens themselves. Each one records the position it was given, and
// a token that was never thrown is skipped.
TEST_F(RequesterTest, KeyDThrowsACopyToAWholeNumberPlaceAndTurn) {
    // A fixed seed makes the scatter the same on every run, so the count of distinct values below
    // is repeatable.
    Random::InitState(7);
    keys.KeyTap(KeyCode::A);
    Frames(3);
    std::set<float> seen;
    for (int round = 0; round < 40; ++round) {
        keys.KeyTap(KeyCode::D);
        Frames(2);
    }
    PoolController& pool = *manager->AllPoolController[0];
    int out = 0;
    for (int i = 0; i < pool.Count(); ++i) {
        auto* t = dynamic_cast<Token*>(pool.PoolObjectAt(i));
        if (t->placedSpawns == 0) continue;
        ++out;
        // The allowed whole numbers run from -3 to 6, ten values in all. Forty throws with three
        // coordinates each give 120 draws, of which at least eight different values must turn up.
        for (const float c : {t->spawnedAt.x, t->spawnedAt.y, t->spawnedAt.z}) {
            EXPECT_EQ(c, std::round(c));
            EXPECT_GE(c, -3.0f);
            EXPECT_LE(c, 6.0f);
            seen.insert(c);
        }
    }
    EXPECT_EQ(out, 40);  // tokens never go back, so each throw past the tenth grew the pool
    EXPECT_GE(seen.size(), 8u);  // the throws really scatter over the range
}

TEST_F(RequesterTest, WithoutASecondTemplateTheKeysOnlyWarn) {
    // With one entry there is no index 1, so neither key has a template to work with and no pool
    // may appear.
    requester->Templates = {"Token"};
    LogCapture log;
    keys.KeyTap(KeyCode::A);
    keys.KeyTap(KeyCode::D, 2);
    Frames(5);
    EXPECT_TRUE(manager->AllPoolController.empty());
    EXPECT_TRUE(log.ContainsFragment("needs a second template"));
}

class FactoryTest : public PoolingTest {};

TEST_F(FactoryTest, MakePoolBuildsAPreloadedBoundedRecyclingPool) {
    Transform* parent = Make("Effects")->transform();
    // The parent is moved off the origin so that world and local placing differ. If the requested
    // place were taken as local, the holder would end up at (13, 1, 2) instead of (3, 1, 2).
    parent->SetPosition(Vector3(10, 0, 0));
    const Vector3 at(3, 1, 2);
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    // The last two arguments are the preload count and the capacity: two copies at once, three at
    // most.
    Engine::ObjectPool* pool = ObjectPoolFactory::MakePool(parent, *world.FindTemplate("Token"), at, turn, 2, 3);
    ASSERT_NE(pool, nullptr);
    GameObject* holder = pool->gameObject();
    EXPECT_EQ(holder->name(), "[ObjectPool] Token");
    EXPECT_EQ(holder->transform()->parent(), parent);
    EXPECT_LT(Vector3::Distance(holder->transform()->position(), at), 1e-5f);
    EXPECT_LT(Quaternion::Angle(holder->transform()->rotation(), turn), 0.01f);
    EXPECT_EQ(pool->preloadCount, 2);
    EXPECT_EQ(pool->capacity, 3);
    EXPECT_TRUE(pool->recycleOldest);
    EXPECT_TRUE(pool->warnings);
    EXPECT_EQ(pool->countAll(), 2);
    // Both preloaded copies wait inactive. The first two calls to Get use them up, the third
    // builds the last copy allowed, and the fourth has to take back the oldest.
    EXPECT_EQ(pool->countInactive(), 2);
    // At the bound the oldest copy comes round again.
    GameObject* first = pool->Get();
    (void)pool->Get();
    (void)pool->Get();
    // Nothing was released in between, so getting the first copy again shows recycling, and the
    // count stays at the capacity of 3.
    EXPECT_EQ(pool->Get(), first);
    EXPECT_EQ(pool->countAll(), 3);
}

// An unknown name still yields a named pool object, only an empty one. The same call with a known
// name preloads its copies, which shows that the lookup makes the difference.
TEST_F(FactoryTest, MakePoolByNameWarnsWhenNoTemplateHasIt) {
    LogCapture log;
    Engine::ObjectPool* pool = ObjectPoolFactory::MakePool(nullptr, "Nowhere", Vector3::zero(), Quaternion::identity(), 3, 5);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->gameObject()->name(), "[ObjectPool] Nowhere");
    // Three copies were asked for, but without a template none can be built.
    EXPECT_EQ(pool->countAll(), 0);
    EXPECT_TRUE(log.ContainsFragment("no template named \"Nowhere\""));
    Engine::ObjectPool* named = ObjectPoolFactory::MakePool(nullptr, "Token", Vector3::zero(), Quaternion::identity(), 3, 5);
    EXPECT_EQ(named->countAll(), 3);
}

}  // namespace
