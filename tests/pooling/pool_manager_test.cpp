// Making, handing out, taking back and removing pools by template name.
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "pooling_fixture.h"

using namespace Engine;
using namespace VeldmarkStudio::Brannock;
using Brannock::Testing::PoolingTest;
using Brannock::Testing::Token;

namespace {

using Result = PoolManager::MakePoolResult;

TEST_F(PoolingTest, TheManagerIsTheSceneInstanceUntilItGoes) {
    EXPECT_EQ(PoolManager::Instance, manager);
    // Destroy only marks the object; the frame after it carries the removal out, and only then is
    // Instance null.
    Object::Destroy(manager->gameObject());
    Frames(1);
    EXPECT_EQ(PoolManager::Instance, nullptr);
}

TEST_F(PoolingTest, MakePoolBuildsARootAndNamedInactiveCopies) {
    Transform* holder = Make("Holder")->transform();
    // The holder is moved off the origin so that a zero local position shows the root sitting at
    // its parent, not at the world's origin.
    holder->SetPosition(Vector3(5, 0, 0));
    ASSERT_EQ(manager->MakePool("Token", holder, 3), Result::Success);
    ASSERT_EQ(manager->AllPoolController.size(), 1u);
    PoolController& pool = *manager->AllPoolController[0];
    EXPECT_EQ(pool.Name, "Token");
    EXPECT_EQ(pool.Pivot, 0);
    GameObject* root = pool.rootObject.get();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "[PoolRoot] Token");
    EXPECT_EQ(root->transform()->parent(), holder);
    EXPECT_EQ(root->transform()->localPosition(), Vector3::zero());
    ASSERT_EQ(pool.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        GameObject* copy = pool.ObjectPool[static_cast<std::size_t>(i)].get();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name(), CopyName("Token", i));
        EXPECT_EQ(copy->transform()->parent(), root->transform());
        EXPECT_FALSE(copy->activeSelf());
        // New copies start as despawned, which is what makes them free for the first hand-out.
        EXPECT_EQ(pool.PoolObjectAt(i)->PoolObjectState(), PoolObjectState::Despwaned);
    }
}

TEST_F(PoolingTest, WithoutAParentThePoolHangsUnderTheManager) {
    ASSERT_EQ(manager->MakePool("Token", nullptr, 1), Result::Success);
    EXPECT_EQ(manager->AllPoolController[0]->rootObject->transform()->parent(), manager->transform());
}

TEST_F(PoolingTest, MakePoolTwiceWithOneTemplateKeepsThePool) {
    ASSERT_EQ(manager->MakePool("Token", nullptr, 3), Result::Success);
    // Asks for a different size on purpose: the answer is Exist and the pool keeps its 3 copies.
    // The next call does the same through the template record and another parent.
    EXPECT_EQ(manager->MakePool("Token", nullptr, 8), Result::Exist);
    EXPECT_EQ(manager->MakePool(world.FindTemplate("Token"), Make("Other")->transform(), 1), Result::Exist);
    ASSERT_EQ(manager->AllPoolController.size(), 1u);
    EXPECT_EQ(manager->AllPoolController[0]->Count(), 3);
}

TEST_F(PoolingTest, AMissingTemplateFailsWithItsLogLine) {
    const ObjectTemplate noBuilder{"Hollow", {}};
    // Each case gets a log capture of its own, so the line logged by one case cannot satisfy the
    // next.
    const auto run = [&](const char* what, auto makePool) {
        SCOPED_TRACE(what);
        LogCapture log;
        EXPECT_EQ(makePool(), Result::Fail);
        EXPECT_TRUE(log.Contains("생성 요청 오브젝트가 Null 입니다."));
    };
    // The cast makes the choice of the template-record overload explicit, since a bare null says
    // nothing about its type.
    run("null record", [&] { return manager->MakePool(static_cast<const ObjectTemplate*>(nullptr), nullptr, 3); });
    run("record without a builder", [&] { return manager->MakePool(&noBuilder, nullptr, 3); });
    run("empty name", [&] { return manager->MakePool("", nullptr, 3); });
    run("unknown name", [&] { return manager->MakePool("Nowhere", nullptr, 3); });
    EXPECT_TRUE(manager->AllPoolController.empty());
}

TEST_F(PoolingTest, ATemplateWithoutAPoolObjectIsRefusedAndLeavesNothing) {
    LogCapture log;
    const int before = world.objectCount();
    EXPECT_EQ(manager->MakePool("Plain", nullptr, 3), Result::Fail);
    EXPECT_TRUE(log.ContainsFragment("has no pool-object component"));
    EXPECT_TRUE(manager->AllPoolController.empty());
    EXPECT_EQ(manager->Spawn("Plain", Vector3::zero(), Quaternion::identity()), nullptr);
    // Objects marked for destruction leave the world with the frame, so the count is compared only
    // after it.
    Frames(1);
    EXPECT_EQ(world.objectCount(), before);
}

TEST_F(PoolingTest, APlacedSpawnIsPlacedSpawnedAndActive) {
    ASSERT_EQ(manager->MakePool("Token", nullptr, 2), Result::Success);
    const Vector3 at(1, 2, 3);
    const Quaternion turn = Quaternion::Euler(0, 45, 0);
    Token* t = TokenOf(manager->Spawn("Token", at, turn));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gameObject()->name(), CopyName("Token", 0));
    EXPECT_TRUE(t->gameObject()->activeSelf());
    EXPECT_EQ(t->PoolObjectState(), PoolObjectState::Spwaned);
    EXPECT_EQ(t->placedSpawns, 1);
    EXPECT_EQ(t->spawnedAt, at);
    // The copy is in place before it hears of the hand-out, and activated after.
    EXPECT_LT(Vector3::Distance(t->positionWhenSpawned, at), 1e-5f);
    EXPECT_FALSE(t->activeWhenSpawned);
    // Turns are compared by the angle between them, which allows for rounding and for the two
    // signs that describe one rotation.
    EXPECT_LT(Quaternion::Angle(t->transform()->rotation(), turn), 0.01f);
    // A hand-out moves the pivot to the slot after the copy it gave, here from 0 to 1.
    EXPECT_EQ(manager->AllPoolController[0]->Pivot, 1);
}

TEST_F(PoolingTest, AFullPoolOfThreeGrowsByOneAtTheEndAndThePivotWraps) {
    ASSERT_EQ(manager->MakePool("Token", nullptr, 3), Result::Success);
    PoolController& pool = *manager->AllPoolController[0];
    for (int i = 0; i < 3; ++i) ASSERT_NE(manager->Spawn("Token", Vector3::zero(), Quaternion::identity()), nullptr);
    // Three hand-outs take the pivot from 0 to 1 to 2 and back to 0, with every copy in use.
    EXPECT_EQ(pool.Pivot, 0);
    EXPECT_FALSE(pool.HaveObjectReusable());

    Token* fourth = TokenOf(manager->Spawn("Token", Vector3(0, 0, 9), Quaternion::identity()));
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(pool.Count(), 4);
    EXPECT_EQ(fourth->gameObject()->name(), CopyName("Token", 3));
    EXPECT_EQ(fourth->gameObject(), pool.ObjectPool[3].get());
    // The new copy sits in slot 3, so the slot after it in a ring of four is 0 again.
    EXPECT_EQ(pool.Pivot, 0);
    // One placed spawn each shows that the pool grew and did not restart a copy still in use.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TokenOf(pool.PoolObjectAt(i))->placedSpawns, 1) << i;
}

TEST_F(PoolingTest, APlacedSpawnSkipsCopiesInUse) {
    ASSERT_EQ(manager->MakePool("Token", nullptr, 3), Result::Success);
    PoolController& pool = *manager->AllPoolController[0];
    for (int i = 0; i < 3; ++i) manager->Spawn("Token", Vector3::zero(), Quaternion::identity());
    // Despawn takes the name of a copy, with its index, not the name of the pool.
    manager->Despawn(CopyName("Token", 2));
    // Pivot is at 0; copies 0 and 1 are in use, so copy 2 goes out and the pool does not grow.
    Token* t = TokenOf(manager->Spawn("Token", Vector3::zero(), Quaternion::identity()));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gameObject()->name(), CopyName("Token", 2));
    EXPECT_EQ(pool.Count(), 3);
    // Copy 2 is the last slot, so the pivot goes from there to 0.
    EXPECT_EQ(pool.Pivot, 0);
}

TEST_F(PoolingTest, AnUnplacedSpawnRestartsTheCopyAtThePivotEvenInUse) {
    ASSERT_EQ(manager->MakePool("Token", nullptr, 2), Result::Success);
    PoolController& pool = *manager->AllPoolController[0];
    // The two spawns give copies 0 and 1 and bring the pivot back to 0. Unlike a placed spawn,
    // this form does not look for a free copy: it takes whatever is at the pivot.
    Token* first = TokenOf(manager->Spawn("Token"));
    Token* second = TokenOf(manager->Spawn("Token"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    manager->Despawn(CopyName("Token", 1));
    // One copy is free, so nothing grows; the pivot is back on the copy still in use.
    Token* again = TokenOf(manager->Spawn("Token"));
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->spawns, 2);
    // The two forms of Spawn reach the copy through separate calls, which the token counts apart.
    EXPECT_EQ(first->placedSpawns, 0);
    EXPECT_EQ(pool.Count(), 2);
    // With every copy in use the unplaced spawn grows the pool, but still takes the pivot's copy.
    ASSERT_NE(manager->Spawn("Token", Vector3::zero(), Quaternion::identity()), nullptr);
    // The placed spawn before this took copy 1 and left the pivot at 0. So the pool grows to 3,
    // yet the copy handed out is the first one, restarted.
    EXPECT_EQ(TokenOf(manager->Spawn("Token")), first);
    EXPECT_EQ(pool.Count(), 3);
}

TEST_F(PoolingTest, ADespawnedCopyIsParkedAndHandedOutAgainWhenThePivotReachesIt) {
    ASSERT_EQ(manager->MakePool("Token", nullptr, 2), Result::Success);
    PoolController& pool = *manager->AllPoolController[0];
    Token* first = TokenOf(manager->Spawn("Token", Vector3::zero(), Quaternion::identity()));
    manager->Despawn(CopyName("Token", 0));
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(first->PoolObjectState(), PoolObjectState::Despwaned);
    EXPECT_EQ(first->despawns, 1);
    // Copy 1 comes first (the pivot is there), then the ring is back at copy 0.
    EXPECT_NE(TokenOf(manager->Spawn("Token", Vector3::zero(), Quaternion::identity())), first);
    EXPECT_EQ(TokenOf(manager->Spawn("Token", Vector3::zero(), Quaternion::identity())), first);
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_TRUE(first->gameObject()->activeSelf());
}

TEST_F(PoolingTest, SpawnByAnUnknownNameGivesNothing) {
    // A pool exists, so the null results below come from a name that does not match, not from an
    // empty manager.
    ASSERT_EQ(manager->MakePool("Token", nullptr, 1), Result::Success);
    EXPECT_EQ(manager->Spawn("Nothing"), nullptr);
    EXPECT_EQ(manager->Spawn("Nothing", Vector3::zero(), Quaternion::identity()), nullptr);
    manager->Despawn("Nothing");  // names no copy: changes nothing
    EXPECT_EQ(manager->AllPoolController[0]->Pivot, 0);
}

TEST_F(PoolingTest, SpawnFindsEachPoolByItsName) {
    world.RegisterTemplate({"Other", [](Transform* parent) {
                                GameObject* o = GameObject::Create("Other", parent);
                                o->AddComponent<Token>();
                                return o;
                            }});
    ASSERT_EQ(manager->MakePool("Token", nullptr, 1), Result::Success);
    ASSERT_EQ(manager->MakePool("Other", nullptr, 1), Result::Success);
    // The names alternate so that a lookup which stuck to the first pool or to the last one used
    // would fail. Nothing is given back, so the second request for a name hands out the same busy
    // copy again.
    for (const char* name : {"Token", "Other", "Other", "Token"}) {
        IPoolObject* p = manager->Spawn(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(TokenOf(p)->transform()->parent()->gameObject()->name(), std::string("[PoolRoot] ") + name);
    }
}

TEST_F(PoolingTest, RemovePoolDestroysTheRootWithItsCopies) {
    ASSERT_EQ(manager->MakePool("Token", nullptr, 2), Result::Success);
    // A Ref turns null once its object is destroyed, so it can still be asked after the frame,
    // when a plain pointer would dangle.
    const Ref<GameObject> root = manager->AllPoolController[0]->rootObject.get();
    const Ref<GameObject> copy = manager->AllPoolController[0]->ObjectPool[1].get();
    EXPECT_TRUE(manager->RemovePool("Token"));
    EXPECT_TRUE(manager->AllPoolController.empty());
    // The pool is gone from the list at once, while its objects are only removed by the frame that
    // follows.
    EXPECT_EQ(manager->Spawn("Token"), nullptr);
    Frames(1);
    EXPECT_EQ(root.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    // Gone means gone: the name can be pooled afresh.
    EXPECT_EQ(manager->MakePool("Token", nullptr, 1), Result::Success);
}

TEST_F(PoolingTest, RemovePoolOfAnUnknownNameChangesNothing) {
    ASSERT_EQ(manager->MakePool("Token", nullptr, 2), Result::Success);
    const int objects = world.objectCount();
    LogCapture log;
    EXPECT_FALSE(manager->RemovePool("Nothing"));
    // Lets a destruction queued by mistake take effect, so that it would show in the object count.
    Frames(1);
    EXPECT_EQ(manager->AllPoolController.size(), 1u);
    EXPECT_EQ(world.objectCount(), objects);
    // An unknown name is refused silently, unlike a pool whose root is lost.
    EXPECT_TRUE(log.Entries().empty());
}

// A muzzle pool hangs under the gun's muzzle; when the gun model goes, the pool's root goes too.
class LostRootTest : public PoolingTest {
protected:
    GameObject* muzzle = nullptr;
    void SetUp() override {
        PoolingTest::SetUp();
        muzzle = Make("MuzzleLocator");
        ASSERT_EQ(manager->MakePool("Token", muzzle->transform(), 2), Result::Success);
        // No frame follows here, so a test starts with a muzzle that is only marked for
        // destruction, and runs a frame itself if it needs the object fully gone. The pointer is
        // not to be used after this.
        Object::Destroy(muzzle);
    }
};

TEST_F(LostRootTest, RemovePoolSaysTheRootIsMissingAndForgetsThePool) {
    LogCapture log;
    // False here means that there was no root to destroy, not that nothing changed: the pool still
    // leaves the list.
    EXPECT_FALSE(manager->RemovePool("Token"));
    EXPECT_TRUE(log.Contains("머즐의 루트 없음 삭제 실패!!"));
    EXPECT_TRUE(manager->AllPoolController.empty());
}

TEST_F(LostRootTest, SpawnGivesNothingAndDespawnLogsButWalksOn) {
    Frames(1);
    world.RegisterTemplate({"Other", [](Transform* parent) {
                                GameObject* o = GameObject::Create("Other", parent);
                                o->AddComponent<Token>();
                                return o;
                            }});
    // Made straight into the list so the dead pool stays first (MakePool would drop it).
    manager->AllPoolController.push_back(std::make_unique<PoolController>(*world.FindTemplate("Other"), 1, manager->transform()));
    // A lost root is not rebuilt on a hand-out; both forms of Spawn answer null.
    EXPECT_EQ(manager->Spawn("Token", Vector3::zero(), Quaternion::identity()), nullptr);
    EXPECT_EQ(manager->Spawn("Token"), nullptr);
    Token* other = TokenOf(manager->Spawn("Other", Vector3::zero(), Quaternion::identity()));
    ASSERT_NE(other, nullptr);

    // Capturing starts only now, so the lines checked below come from Despawn and not from the
    // failed spawns.
    LogCapture log;
    // The pools are searched in list order, so the dead one is met first. It must log its error
    // and let the search go on, or the copy in the second pool would never be taken back.
    manager->Despawn(CopyName("Other", 0));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "디스폰 이름 = " + CopyName("Other", 0)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error"));
    EXPECT_EQ(other->PoolObjectState(), PoolObjectState::Despwaned);
    EXPECT_FALSE(other->gameObject()->activeSelf());
}

TEST_F(LostRootTest, MakePoolAgainBuildsAFreshPoolInsteadOfPointingAtNothing) {
    Transform* newMuzzle = Make("MuzzleLocator")->transform();
    EXPECT_EQ(manager->MakePool("Token", newMuzzle, 2), Result::Success);
    // The new pool takes the place of the dead entry, and the result is Success, not Exist,
    // although the name was still listed.
    ASSERT_EQ(manager->AllPoolController.size(), 1u);
    EXPECT_EQ(manager->AllPoolController[0]->rootObject->transform()->parent(), newMuzzle);
    EXPECT_NE(manager->Spawn("Token", Vector3::zero(), Quaternion::identity()), nullptr);
}

TEST_F(PoolingTest, ACopyDestroyedElsewhereIsRebuiltInItsSlot) {
    ASSERT_EQ(manager->MakePool("Token", nullptr, 2), Result::Success);
    PoolController& pool = *manager->AllPoolController[0];
    GameObject* lost = pool.ObjectPool[0].get();
    Object::Destroy(lost);
    Frames(1);
    // A slot whose copy has been destroyed counts as free, so the pool has no reason to grow.
    EXPECT_TRUE(pool.HaveObjectReusable());
    Token* t = TokenOf(manager->Spawn("Token", Vector3(2, 0, 0), Quaternion::identity()));
    ASSERT_NE(t, nullptr);
    // The pivot is at 0, the empty slot, so that copy is made again there. Its name comes from the
    // slot, which is what lets Despawn find it later.
    EXPECT_EQ(t->gameObject()->name(), CopyName("Token", 0));
    EXPECT_EQ(t->gameObject(), pool.ObjectPool[0].get());
    EXPECT_EQ(t->transform()->parent(), pool.rootObject->transform());
    EXPECT_EQ(pool.Count(), 2);
    // The rebuilt copy comes back by its name like any other.
    manager->Despawn(CopyName("Token", 0));
    EXPECT_EQ(t->PoolObjectState(), PoolObjectState::Despwaned);
}

TEST_F(PoolingTest, AddObjectCopiesUnderTheRootItIsGiven) {
    ASSERT_EQ(manager->MakePool("Token", nullptr, 1), Result::Success);
    PoolController& pool = *manager->AllPoolController[0];
    GameObject* shelf = Make("Shelf");
    // The number passed in goes into the copy's name. It matches the slot the copy lands in, as
    // the pool already holds one.
    pool.AddObject(shelf, 1);
    // Without a root the copy has no parent at all; it does not fall back to the pool's own root.
    pool.AddObject(nullptr, 2);
    ASSERT_EQ(pool.Count(), 3);
    const struct {
        int index;
        Transform* parent;
    } cases[] = {{1, shelf->transform()}, {2, nullptr}};
    for (const auto& c : cases) {
        GameObject* copy = pool.ObjectPool[static_cast<std::size_t>(c.index)].get();
        ASSERT_NE(copy, nullptr) << c.index;
        EXPECT_EQ(copy->name(), CopyName("Token", c.index));
        EXPECT_EQ(copy->transform()->parent(), c.parent) << c.index;
        EXPECT_FALSE(copy->activeSelf()) << c.index;
    }
    // They are copies of the ring like the others.
    manager->Spawn("Token", Vector3::zero(), Quaternion::identity());
    // The spawn before this took copy 0 and moved the pivot to 1, so this one gives the copy under
    // the shelf.
    EXPECT_EQ(TokenOf(manager->Spawn("Token", Vector3::zero(), Quaternion::identity()))->gameObject()->name(), CopyName("Token", 1));

    // A root already on its way out gets nothing.
    Object::Destroy(shelf);
    // The shelf is refused as soon as it is marked for destruction, without a frame in between, so
    // no fourth copy appears.
    pool.AddObject(shelf, 3);
    EXPECT_EQ(pool.Count(), 3);
}

TEST_F(PoolingTest, GetComponentReachesThePooledCopysObject) {
    ASSERT_EQ(manager->MakePool("Token", nullptr, 1), Result::Success);
    IPoolObject* p = manager->Spawn("Token");
    ASSERT_NE(p, nullptr);
    // The search covers the other components on the copy's own object, such as its Transform, and
    // not only the pooled one.
    EXPECT_EQ(p->GetComponent<Token>(), TokenOf(p));
    EXPECT_EQ(p->GetComponent<Transform>(), TokenOf(p)->transform());
    // The manager sits further up the copy's parent chain, so the null shows that parents are not
    // searched.
    EXPECT_EQ(p->GetComponent<PoolManager>(), nullptr);
}

}  // namespace
