// The pool component: preloading, growth, the capacity bound with and without recycling, hooks,
// misuse warnings, and copies destroyed behind the pool's back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/pool/object_pool.h"
#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

// Records what the pool told it, in order, into a shared journal.
struct Probe final : Component, IPoolable {
    // The template points this at the fixture's journal right after adding the component. While it
    // is null the hooks still count calls but write nothing.
    std::vector<std::string>* journal = nullptr;
    int taken = 0;
    int returned = 0;
    void OnTakenFromPool() override {
        ++taken;
        if (journal != nullptr) journal->push_back("taken " + gameObject()->name());
    }
    void OnReturnedToPool() override {
        ++returned;
        if (journal != nullptr) journal->push_back("returned " + gameObject()->name());
    }
};

// Registers one template, "Spark", whose copies carry a Probe, and builds pools from it. A test
// can then check the pool's own counts against what the copies were told and in which order.
class ObjectPoolTest : public WorldTest {
protected:
    std::vector<std::string> journal;
    // Runs on across every pool a test makes, so the copies are named "Spark 0", "Spark 1" and so
    // on, and a journal entry points to exactly one copy.
    int built = 0;

    void SetUp() override {
        // The lambda captures the fixture, so each copy takes its number from this test's counter
        // and writes to this test's journal.
        world.RegisterTemplate({"Spark", [this](Transform* parent) {
                                    GameObject* o = GameObject::Create("Spark " + std::to_string(built++), parent);
                                    o->AddComponent<Probe>()->journal = &journal;
                                    return o;
                                }});
    }

    // A capacity of 0 means no bound. The template and the limits are set before Preload because
    // Preload works from them: with preload 8 and capacity 5 it stops at five copies.
    ObjectPool* MakePool(int preload, int capacity, bool recycle) {
        auto* pool = Make("Pool")->AddComponent<ObjectPool>();
        pool->SetTemplate("Spark");
        pool->preloadCount = preload;
        pool->capacity = capacity;
        pool->recycleOldest = recycle;
        pool->Preload();
        return pool;
    }
};

TEST_F(ObjectPoolTest, PreloadMakesInactiveCopiesUnderThePool) {
    ObjectPool* pool = MakePool(4, 0, false);
    EXPECT_EQ(pool->countAll(), 4);
    EXPECT_EQ(pool->countInactive(), 4);
    ASSERT_EQ(pool->transform()->childCount(), 4);
    for (Transform* child : pool->transform()->children()) EXPECT_FALSE(child->gameObject()->activeSelf());
    pool->Preload();  // already there: makes nothing more
    EXPECT_EQ(pool->countAll(), 4);
}

TEST_F(ObjectPoolTest, PreloadAboveTheCapacityStopsThereAndWarns) {
    LogCapture log;
    ObjectPool* pool = MakePool(8, 5, false);
    EXPECT_EQ(pool->countAll(), 5);
    EXPECT_TRUE(log.ContainsFragment("preload is above the capacity"));
}

TEST_F(ObjectPoolTest, GetHandsOutPlacedAndActiveAndReleaseTakesBack) {
    ObjectPool* pool = MakePool(2, 0, false);
    GameObject* copy = pool->Get(Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    // Position is compared by distance and rotation by angle, so small rounding errors from
    // placing the copy do not fail the test.
    EXPECT_LT(Vector3::Distance(copy->transform()->position(), Vector3(1, 2, 3)), 1e-5f);
    EXPECT_LT(Quaternion::Angle(copy->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
    EXPECT_EQ(pool->countActive(), 1);
    EXPECT_EQ(copy->GetComponent<Probe>()->taken, 1);

    Transform* elsewhere = Make("Elsewhere")->transform();
    copy->transform()->SetParent(elsewhere);  // a user may move it; it comes home on release
    EXPECT_TRUE(pool->Release(copy));
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform()->parent(), pool->transform());
    EXPECT_EQ(copy->GetComponent<Probe>()->returned, 1);
    EXPECT_EQ(pool->countActive(), 0);
    // Both preloaded copies are idle again, so neither the Get nor the move to another parent made
    // the pool lose a copy or build an extra one.
    EXPECT_EQ(pool->countInactive(), 2);
}

TEST_F(ObjectPoolTest, WithoutCapacityADryPoolGrows) {
    ObjectPool* pool = MakePool(1, 0, false);
    GameObject* a = pool->Get();
    // The single preloaded copy went to the first Get, so this call has to build a second one.
    GameObject* b = pool->Get();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool->countAll(), 2);
    EXPECT_EQ(pool->countActive(), 2);
}

TEST_F(ObjectPoolTest, AFullPoolRecyclesTheCopyHandedOutLongestAgo) {
    LogCapture log;
    ObjectPool* pool = MakePool(3, 3, true);
    GameObject* first = pool->Get();
    GameObject* second = pool->Get();
    GameObject* third = pool->Get();
    // Releasing and taking again makes `first` the newest, so `second` is now the oldest out.
    ASSERT_TRUE(pool->Release(first));
    // The released copy is the only idle one, so Get must return it. The order of handing out
    // changes from first, second, third to second, third, first.
    ASSERT_EQ(pool->Get(), first);
    // Drops the entries from the setup, so the comparison below sees only what one recycling Get
    // writes.
    journal.clear();

    // Nothing is idle and three of three copies exist, so the pool has to take back the one at the
    // head of that order.
    GameObject* recycled = pool->Get();
    EXPECT_EQ(recycled, second);
    EXPECT_EQ(pool->countAll(), 3);
    EXPECT_EQ(pool->countActive(), 3);
    EXPECT_TRUE(recycled->activeSelf());
    // The recycled copy is told it went back before it is told it was taken again.
    EXPECT_EQ(journal, (std::vector<std::string>{"returned " + second->name(), "taken " + second->name()}));
    // Recycling moved second to the end, leaving third, first, second. A pool that did not renew
    // the position of a recycled copy would return second again here.
    EXPECT_EQ(pool->Get(), third);
    // One warning for reaching the bound, not one per recycle.
    int full = 0;
    // Entries are counted because ContainsFragment cannot tell one warning from two, and the pool
    // has recycled twice by now.
    for (const LogEntry& e : log.Entries()) full += e.line.find("reached its capacity of 3") != std::string::npos ? 1 : 0;
    EXPECT_EQ(full, 1);
}

TEST_F(ObjectPoolTest, AFullPoolWithoutRecyclingHandsOutNothing) {
    LogCapture log;
    // Nothing is preloaded, so the first two calls to Get build the copies and the third meets the
    // bound.
    ObjectPool* pool = MakePool(0, 2, false);
    ASSERT_NE(pool->Get(), nullptr);
    ASSERT_NE(pool->Get(), nullptr);
    EXPECT_EQ(pool->Get(), nullptr);
    EXPECT_EQ(pool->countAll(), 2);
    EXPECT_TRUE(log.ContainsFragment("all 2 copies are out"));
}

TEST_F(ObjectPoolTest, MisusedReleaseIsRefusedWithAWarningUnlessWarningsAreOff) {
    struct Case {
        const char* what;
        bool warnings;
    };
    for (const Case c : {Case{"warnings on", true}, Case{"warnings off", false}}) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps the messages of the first pass from being found in the
        // second.
        LogCapture log;
        ObjectPool* pool = MakePool(1, 0, false);
        pool->warnings = c.warnings;
        GameObject* copy = pool->Get();
        ASSERT_TRUE(pool->Release(copy));
        // The return value reports the refusal in both cases; the switch only silences the
        // message.
        EXPECT_FALSE(pool->Release(copy));
        GameObject* stranger = Make("Stranger");
        EXPECT_FALSE(pool->Release(stranger));
        EXPECT_FALSE(pool->Release(nullptr));
        // Neither the repeated release nor the foreign object was added to the idle copies.
        EXPECT_EQ(pool->countInactive(), 1);
        // Comparing with the switch checks both directions: the message must appear when warnings
        // are on and must be absent when they are off.
        EXPECT_EQ(log.ContainsFragment("was already back in the pool"), c.warnings);
        EXPECT_EQ(log.ContainsFragment("'Stranger', which it does not own"), c.warnings);
    }
}

TEST_F(ObjectPoolTest, ReleaseAllTakesEveryCopyBack) {
    ObjectPool* pool = MakePool(0, 0, false);
    std::vector<GameObject*> out;
    for (int i = 0; i < 4; ++i) out.push_back(pool->Get());
    // One copy goes back early, so ReleaseAll meets a mix of three copies that are out and one
    // already idle.
    ASSERT_TRUE(pool->Release(out[1]));
    pool->ReleaseAll();
    EXPECT_EQ(pool->countActive(), 0);
    for (GameObject* o : out) EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(out[1]->GetComponent<Probe>()->returned, 1);  // not twice
}

TEST_F(ObjectPoolTest, CopiesDestroyedElsewhereAreForgottenAndReplaced) {
    ObjectPool* pool = MakePool(0, 2, false);
    GameObject* out = pool->Get();
    GameObject* parked = pool->Get();
    ASSERT_TRUE(pool->Release(parked));
    // One copy is out and the other idle, so the pool has to drop destroyed copies from both
    // groups.
    Object::Destroy(out);
    Object::Destroy(parked);
    // Still in memory this frame, but not to be handed out again.
    EXPECT_EQ(pool->countAll(), 0);
    GameObject* fresh = pool->Get();
    ASSERT_NE(fresh, nullptr);
    // The destroyed objects still occupy their memory, so a new object cannot share their address
    // and the comparison is meaningful.
    EXPECT_NE(fresh, out);
    EXPECT_NE(fresh, parked);
    EXPECT_EQ(pool->countActive(), 1);
    Frames(1);
    // With fresh already out, this copy brings the pool to its bound of 2. It would be refused if
    // the two destroyed copies still counted.
    EXPECT_NE(pool->Get(), nullptr);  // the bound counts living copies only
    EXPECT_EQ(pool->countAll(), 2);
    EXPECT_EQ(pool->countActive(), 2);
}

TEST_F(ObjectPoolTest, TemplateByNameIsLookedUpWhenTheFirstCopyIsMade) {
    LogCapture log;
    // Built by hand instead of through MakePool, because Preload would try to make copies before
    // the test reaches its first Get.
    auto* pool = Make("Pool")->AddComponent<ObjectPool>();
    pool->SetTemplate("Ember");
    EXPECT_EQ(pool->Get(), nullptr);
    EXPECT_TRUE(log.ContainsFragment("no template named \"Ember\""));
    // Registered only after the failed Get and without a second SetTemplate, so the next Get
    // succeeds only if the pool looks the name up again.
    world.RegisterTemplate({"Ember", [](Transform* parent) { return GameObject::Create("Ember", parent); }});
    GameObject* copy = pool->Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Ember");
    EXPECT_TRUE(pool->Owns(copy));
}

}  // namespace
