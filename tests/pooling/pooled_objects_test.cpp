// The pooled effect classes: their default lives, the particle restart on hand-out, the return
// to the pool by name (or, for the fountain, only the free mark), and the physics cube's reset.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "alloc_probe.h"
#include "platform/effects/particle_system.h"
#include "platform/physics/physics.h"
#include "pooling/i_am_cube.h"
#include "pooling/pooled_effect.h"
#include "pooling_fixture.h"

using namespace Engine;
using namespace VeldmarkStudio::Brannock;
using Brannock::Testing::PoolingTest;

namespace {

// Frames of exactly 1/64 s, so lives add up without rounding and the boundary frame is exact.
constexpr double kTick = 1.0 / 64.0;

// Rounds up to the first frame at which the summed ticks are no less than the given life. 1.5 s is
// exactly 96 frames, while 1.1 s is 70.4 ticks and so gives 71.
int FramesToReach(float seconds) { return static_cast<int>(std::ceil(static_cast<double>(seconds) / kTick)); }

// Play on awake is off so that particles seen playing in a test were started by the hand-out and
// not by the copy waking up. The fixed seed setting keeps the engine from picking a new one by
// itself.
ParticleSystem* AddQuietParticles(GameObject* o) {
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->useAutoRandomSeed = false;
    return ps;
}

// One row of the table that drives the shared life test. It tells the fixture how to build the
// template and tells the test what to expect from the class.
struct EffectCase {
    const char* name;
    // Expected default life in game seconds, compared with the value the component itself starts
    // with.
    float deathTimer;
    // Read both when the template is built and when a test looks for the particles, so the two
    // agree on which object holds them.
    bool particlesOnFirstChild;
    bool staysActiveAtEnd;  // only marks itself free
    // Puts the effect component on the object. It is a function value because the component type
    // differs from row to row.
    std::function<PooledEffect*(GameObject*)> add;
};

// Returns the base pointer, which gives every instantiation the same signature and lets it fit the
// table's add field.
template <class T>
PooledEffect* AddEffect(GameObject* o) {
    return o->AddComponent<T>();
}

// The names serve as template names and as pool names, so they have to be unique. The array lives
// as long as the program, and the template lambdas rely on that.
const EffectCase kEffects[] = {
    {"MuzzleFlare", 1.5f, false, false, AddEffect<MuzzleFlare>},
    {"BulletShell", 1.5f, false, false, AddEffect<BulletShell>},
    {"DespwanMe", 1.5f, false, false, AddEffect<DespwanMe>},
    {"Walk", 1.1f, false, false, AddEffect<Walk>},
    {"SparkExplosion", 2.0f, false, false, AddEffect<SparkExplosion>},
    {"GroundRockHit", 3.0f, true, false, AddEffect<GroundRockHit>},
    {"BloodDropImpact", 4.0f, false, false, AddEffect<BloodDropImpact>},
    {"Impact", 4.0f, false, false, AddEffect<Impact>},
    {"BloodFountain", 8.0f, false, true, AddEffect<BloodFountain>},
};

// Registers one template for each row of the table. No pools are made here, so each test decides
// which pool exists and when its copies are built.
class PooledEffectTest : public PoolingTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it creates the manager that the tests use.
        PoolingTest::SetUp();
        for (const EffectCase& c : kEffects) {
            // The row is captured by reference. That holds because it refers to an element of the
            // namespace-scope table and not to a copy local to the loop.
            world.RegisterTemplate({c.name, [&c](Transform* parent) {
                                        GameObject* o = GameObject::Create(c.name, parent);
                                        if (c.particlesOnFirstChild) {
                                            // The particles are put in place before the effect
                                            // component is added, so they already exist when the
                                            // effect arrives on the object.
                                            AddQuietParticles(GameObject::Create("Chips", o->transform()));
                                        } else {
                                            AddQuietParticles(o);
                                        }
                                        c.add(o);
                                        return o;
                                    }});
        }
    }

    // Finds the particles through the hierarchy instead of asking the effect, which gives the
    // tests an independent answer to compare with particleSystem().
    static ParticleSystem* ParticlesOf(const EffectCase& c, PooledEffect* e) {
        GameObject* holder = c.particlesOnFirstChild ? e->transform()->GetChild(0)->gameObject() : e->gameObject();
        return holder->GetComponent<ParticleSystem>();
    }
};

TEST_F(PooledEffectTest, EachEffectRestartsOnHandOutAndGoesBackAfterItsLife) {
    // Every pass adds a pool of its own, and back() picks the one just made. The effect is still
    // handed out when its pass ends, so it ages on through the frames of later passes without
    // touching their checks.
    for (const EffectCase& c : kEffects) {
        SCOPED_TRACE(c.name);
        // A pool of one copy makes reuse visible: the spawns below have to return this very object
        // or the pool would have to grow.
        ASSERT_EQ(manager->MakePool(c.name, nullptr, 1), PoolManager::MakePoolResult::Success);
        auto* effect = dynamic_cast<PooledEffect*>(manager->AllPoolController.back()->PoolObjectAt(0));
        ASSERT_NE(effect, nullptr);
        EXPECT_FLOAT_EQ(effect->DeathTimer, c.deathTimer);
        EXPECT_EQ(effect->PoolObjectState(), PoolObjectState::Despwaned);
        ParticleSystem* ps = ParticlesOf(c, effect);
        ASSERT_EQ(effect->particleSystem(), ps);
        EXPECT_FALSE(ps->isPlaying());

        ASSERT_EQ(manager->Spawn(c.name, Vector3(0, 0, 4), Quaternion::identity()), effect);
        EXPECT_EQ(effect->PoolObjectState(), PoolObjectState::Spwaned);
        EXPECT_TRUE(effect->gameObject()->activeSelf());
        EXPECT_TRUE(ps->isPlaying());
        EXPECT_EQ(effect->elapsed(), 0.0f);

        // The end is pinned to a single frame. For 1.5 s, 95 frames add up to 1.484375 and the
        // effect must still be out; frame 96 reaches exactly 1.5 and must end it, so reaching the
        // limit counts as the end. For 1.1 s the last live frame is 70, at 1.09375.
        const int life = FramesToReach(c.deathTimer);
        Frames(life - 1, kTick);
        EXPECT_EQ(effect->PoolObjectState(), PoolObjectState::Spwaned);
        EXPECT_TRUE(effect->gameObject()->activeSelf());
        Frames(1, kTick);
        EXPECT_EQ(effect->PoolObjectState(), PoolObjectState::Despwaned);
        // The state turns free for every row, but the object is switched off only where the row
        // does not say it stays active.
        EXPECT_EQ(effect->gameObject()->activeSelf(), c.staysActiveAtEnd);

        // Free again: the next hand-out takes the same copy and its clock starts over.
        ASSERT_EQ(manager->Spawn(c.name, Vector3::zero(), Quaternion::identity()), effect);
        EXPECT_EQ(manager->AllPoolController.back()->Count(), 1);
        EXPECT_EQ(effect->elapsed(), 0.0f);
        EXPECT_TRUE(effect->gameObject()->activeSelf());
    }
}

// The two stretches of 3 s add up to more than the 4 s life, so the effect can still be out after
// the second one only if the second spawn put its clock back to zero.
TEST_F(PooledEffectTest, AnEffectHandedOutAgainWhileInUseStartsItsLifeOver) {
    ASSERT_EQ(manager->MakePool("Impact", nullptr, 1), PoolManager::MakePoolResult::Success);
    auto* effect = dynamic_cast<PooledEffect*>(manager->Spawn("Impact"));
    ASSERT_NE(effect, nullptr);
    // 192 frames, which leaves the effect one second short of its end when it is asked for again.
    Frames(FramesToReach(3.0f), kTick);
    ASSERT_EQ(manager->Spawn("Impact"), effect);  // the unplaced spawn restarts the copy at the pivot
    EXPECT_EQ(effect->elapsed(), 0.0f);
    Frames(FramesToReach(3.0f), kTick);
    EXPECT_EQ(effect->PoolObjectState(), PoolObjectState::Spwaned);
    // 192 and 64 frames since the second spawn make 256, exactly 4 s, so the effect ends on the
    // last of them.
    Frames(FramesToReach(1.0f), kTick);
    EXPECT_EQ(effect->PoolObjectState(), PoolObjectState::Despwaned);
}

TEST_F(PooledEffectTest, LifeIsCountedInGameTime) {
    ASSERT_EQ(manager->MakePool("DespwanMe", nullptr, 1), PoolManager::MakePoolResult::Success);
    auto* effect = dynamic_cast<PooledEffect*>(manager->Spawn("DespwanMe", Vector3::zero(), Quaternion::identity()));
    ASSERT_NE(effect, nullptr);
    Time::SetTimeScale(0.5f);
    // At half speed a frame adds 1/128 s of game time. The 1.5 s life therefore takes 192 frames
    // instead of 96: after 191 the clock stands at 1.4921875 and the next frame completes it.
    Frames(FramesToReach(1.5f) * 2 - 1, kTick);
    EXPECT_EQ(effect->PoolObjectState(), PoolObjectState::Spwaned);
    Frames(1, kTick);
    EXPECT_EQ(effect->PoolObjectState(), PoolObjectState::Despwaned);
}

TEST_F(PooledEffectTest, ContentMayChangeTheLife) {
    ASSERT_EQ(manager->MakePool("Walk", nullptr, 1), PoolManager::MakePoolResult::Success);
    auto* effect = dynamic_cast<PooledEffect*>(manager->AllPoolController[0]->PoolObjectAt(0));
    // The life is changed on the copy itself before it is handed out. 0.25 s is 16 frames, far
    // fewer than the 71 of the default life, so an ignored change would leave the effect still
    // out.
    effect->DeathTimer = 0.25f;
    manager->Spawn("Walk", Vector3::zero(), Quaternion::identity());
    Frames(FramesToReach(0.25f), kTick);
    EXPECT_EQ(effect->PoolObjectState(), PoolObjectState::Despwaned);
    EXPECT_FALSE(effect->gameObject()->activeSelf());
}

TEST_F(PooledEffectTest, WithoutAManagerAnEffectParksItself) {
    // Destruction takes effect with the frame that follows, so the instance pointer is checked
    // after it. The rest of the test means something only if no manager is left.
    Object::Destroy(manager->gameObject());
    Frames(1);
    ASSERT_EQ(PoolManager::Instance, nullptr);
    GameObject* o = Make("Loose");
    AddQuietParticles(o);
    auto* effect = o->AddComponent<MuzzleFlare>();
    // With no manager to hand it out, the effect is started directly. At the end of its life it
    // has no pool to go back to and must mark itself free and switch itself off.
    effect->Spwan();
    Frames(FramesToReach(1.5f), kTick);
    EXPECT_EQ(effect->PoolObjectState(), PoolObjectState::Despwaned);
    EXPECT_FALSE(o->activeSelf());
}

TEST_F(PooledEffectTest, AnEffectWithoutParticlesStillLivesAndReturns) {
    world.RegisterTemplate({"Bare", [](Transform* parent) {
                                GameObject* o = GameObject::Create("Bare", parent);
                                o->AddComponent<GroundRockHit>();  // no child, so no particles
                                return o;
                            }});
    ASSERT_EQ(manager->MakePool("Bare", nullptr, 1), PoolManager::MakePoolResult::Success);
    auto* effect = dynamic_cast<PooledEffect*>(manager->Spawn("Bare", Vector3::zero(), Quaternion::identity()));
    ASSERT_NE(effect, nullptr);
    // The missing particle system is reported as null, and neither the hand-out nor the 192 frames
    // of life may depend on it.
    EXPECT_EQ(effect->particleSystem(), nullptr);
    Frames(FramesToReach(3.0f), kTick);
    EXPECT_EQ(effect->PoolObjectState(), PoolObjectState::Despwaned);
}

// A one-shot pooled in place of a made-and-destroyed effect answers to its template's name from
// the moment its pool makes it, so the first hand-out of each copy in the middle of a fight
// renames nothing and allocates nothing.
TEST_F(PooledEffectTest, AOneShotCopyTakesItsTemplatesNameWhenPooledSoHandingItOutAllocatesNothing) {
    world.RegisterTemplate({"FX_Bite", [](Transform* parent) {
                                GameObject* o = GameObject::Create("FX_Bite", parent);
                                AddQuietParticles(o);
                                o->AddComponent<PooledOneShot>()->TemplateName = "FX_Bite";
                                return o;
                            }});
    // The pool size equals the number of hand-outs below, so no copy has to be built while
    // allocations are being counted.
    EnsureStagePool("FX_Bite", 3);
    PoolController* pool = manager->FindPool("FX_Bite");
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->Count(), 3);
    for (int i = 0; i < pool->Count(); ++i) {
        const GameObject* copy = pool->ObjectPool[static_cast<std::size_t>(i)].get();
        // The copy carries the plain template name and not the bracketed form with an index that
        // the fixture's CopyName builds.
        EXPECT_EQ(copy->name(), "FX_Bite");
        EXPECT_FALSE(copy->activeSelf());
    }

    // Counting begins here, after the pool lookup and the name checks, so that only the three
    // hand-outs fall inside the measured stretch.
    const Brannock::Testing::AllocationProbe probe;
    for (int i = 0; i < 3; ++i) ASSERT_NE(SpawnPooledEffect("FX_Bite", 3, Vector3{static_cast<float>(i), 0.0f, 0.0f}, Quaternion::identity()), nullptr);
    EXPECT_EQ(probe.Count(), 0u);
    int shown = 0;
    // The conditional is evaluated before the addition, so a copy adds 1 only if it is both active
    // and rightly named. A total of 3 also shows that three different copies went out, not one
    // copy three times.
    for (const auto& copy : pool->ObjectPool) shown += copy->activeSelf() && copy->name() == "FX_Bite" ? 1 : 0;
    EXPECT_EQ(shown, 3);
}

TEST_F(PooledEffectTest, APoolMadeWhileASceneIsBuiltRestartsEffectsThatHaveNotWokenYet) {
    // Copies made inside a construction are parked before they wake; the first hand-out must
    // still find and restart their particles.
    world.BeginConstruction();
    ASSERT_EQ(manager->MakePool("GroundRockHit", nullptr, 1), PoolManager::MakePoolResult::Success);
    world.EndConstruction();
    auto* effect = dynamic_cast<PooledEffect*>(manager->Spawn("GroundRockHit", Vector3::zero(), Quaternion::identity()));
    ASSERT_NE(effect, nullptr);
    // GroundRockHit keeps its particles on the first child, so they are fetched from there and
    // compared with what the effect found for itself.
    ParticleSystem* chips = effect->transform()->GetChild(0)->gameObject()->GetComponent<ParticleSystem>();
    EXPECT_EQ(effect->particleSystem(), chips);
    EXPECT_TRUE(chips->isPlaying());
    Frames(FramesToReach(3.0f), kTick);
    EXPECT_EQ(effect->PoolObjectState(), PoolObjectState::Despwaned);
}

// Gives each test a pool with a single cube, so a second spawn after the first life has to bring
// back the same body.
class CubeTest : public PoolingTest {
protected:
    void SetUp() override {
        PoolingTest::SetUp();
        world.RegisterTemplate({"Cube", [](Transform* parent) {
                                    GameObject* o = GameObject::Create("Cube", parent);
                                    o->AddComponent<BoxCollider>();
                                    o->AddComponent<Rigidbody>();
                                    o->AddComponent<IAmCube>();
                                    return o;
                                }});
        // A fatal failure in the set-up keeps the test body from running, so the tests may take
        // the pool for granted.
        ASSERT_EQ(manager->MakePool("Cube", nullptr, 1), PoolManager::MakePoolResult::Success);
    }
};

TEST_F(CubeTest, ACubeLivesThreeSecondsAndParksAtRestAtItsRoot) {
    EXPECT_EQ(IAmCube::DeathTimer, 3.0f);
    IPoolObject* p = manager->Spawn("Cube", Vector3(2, 10, 0), Quaternion::Euler(30, 0, 0));
    ASSERT_NE(p, nullptr);
    auto* cube = dynamic_cast<IAmCube*>(p);
    auto* body = p->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // The spin is set by hand because falling alone would not turn the body. Without it the later
    // check for zero angular velocity would prove nothing.
    body->SetAngularVelocity(Vector3(0, 3, 0));
    // The life is 192 frames, so this stops at 191 with the cube still out.
    Frames(FramesToReach(3.0f) - 1, kTick);
    EXPECT_EQ(cube->PoolObjectState(), PoolObjectState::Spwaned);
    EXPECT_LT(body->velocity().y, -1.0f);  // it has been falling
    Frames(1, kTick);
    EXPECT_EQ(cube->PoolObjectState(), PoolObjectState::Despwaned);
    EXPECT_FALSE(cube->gameObject()->activeSelf());
    EXPECT_EQ(body->velocity(), Vector3::zero());
    EXPECT_EQ(body->angularVelocity(), Vector3::zero());
    // The spawn used a place and a turn away from the origin, so zero local values show that
    // parking really reset the transform relative to its parent.
    EXPECT_EQ(cube->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(cube->transform()->localRotation(), Quaternion::identity());
    // Handed out again, it starts from where it is put, at rest.
    ASSERT_EQ(manager->Spawn("Cube", Vector3(0, 5, 0), Quaternion::identity()), p);
    // The world position is compared with a small tolerance, unlike the parked local values, which
    // are set outright and can be compared exactly.
    EXPECT_LT(Vector3::Distance(cube->transform()->position(), Vector3(0, 5, 0)), 1e-5f);
    EXPECT_EQ(body->velocity(), Vector3::zero());
}

}  // namespace
