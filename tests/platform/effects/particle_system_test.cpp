// Particle systems: deterministic fast-forward, capacity, clearing, lifecycle, spaces, presets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "alloc_probe.h"
#include "platform/effects/effect_presets.h"
#include "platform/effects/effects_system.h"
#include "platform/effects/particle_system.h"
#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

class ParticleTest : public WorldTest {
protected:
    // Returns a system that is stopped and empty, with a fixed seed and no emission rate, so a
    // test sees just the bursts and rate it sets itself. A null parent makes a root object.
    ParticleSystem* MakeSystem(const char* name = "Effect", Transform* parent = nullptr) {
        GameObject* o = Make(name, parent);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);  // it played on awake
        ps->main.playOnAwake = false;
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 1234;
        // Ten seconds outlasts the spans simulated by the tests that count emissions, so nothing
        // dies and the count equals what was emitted.
        ps->main.startLifetime = 10.0f;
        // A random speed range makes the seed visible in the positions.
        ps->main.startSpeed = ParticleRange(1.0f, 3.0f);
        ps->emission.rateOverTime = 0.0f;
        return ps;
    }
    // World positions in storage order, so comparing two results also compares the order of the
    // particles.
    static std::vector<Vector3> Positions(const ParticleSystem& ps) {
        std::vector<Vector3> out;
        for (const Particle& p : ps.particles()) out.push_back(ps.WorldPosition(p));
        return out;
    }
};

TEST_F(ParticleTest, SimulateIsDeterministicForASeed) {
    ParticleSystem* a = MakeSystem("A");
    ParticleSystem* b = MakeSystem("B");
    for (ParticleSystem* ps : {a, b}) {
        ps->main.duration = 0.3f;
        ps->emission.bursts = {{0.0f, 8}, {0.1f, 4}};
        ps->emission.rateOverTime = 20.0f;
        ps->main.gravityModifier = 1.0f;
        ps->Simulate(0.5f);
    }
    // One cycle's bursts alone give 8 + 4 = 12, so a higher count shows that the rate or the next
    // cycle contributed too.
    ASSERT_GT(a->particleCount(), 12);
    const std::vector<Vector3> first = Positions(*a);
    EXPECT_EQ(first, Positions(*b));
    // Simulate leaves the system paused; Play is needed before frames move it on.
    EXPECT_TRUE(a->isPaused());

    // A restart replays the same particles; another seed gives others.
    a->Simulate(0.5f);
    EXPECT_EQ(Positions(*a), first);
    // The seed is read when a simulation restarts, so setting the field is enough.
    b->randomSeed = 99;
    b->Simulate(0.5f);
    EXPECT_NE(Positions(*b), first);
}

TEST_F(ParticleTest, AutomaticSeedsFollowTheGlobalStream) {
    ParticleSystem* ps = MakeSystem();
    ps->useAutoRandomSeed = true;
    ps->emission.bursts = {{0.0f, 5}};
    // Each restart draws its seed from the global random stream. Putting the stream back to 7
    // later makes the next restart draw the first seed again.
    Random::InitState(7);
    ps->Simulate(0.2f);
    const std::vector<Vector3> first = Positions(*ps);
    ps->Simulate(0.2f);
    EXPECT_NE(Positions(*ps), first);  // a new seed per restart
    Random::InitState(7);
    ps->Simulate(0.2f);
    EXPECT_EQ(Positions(*ps), first);  // a seeded run repeats
}

TEST_F(ParticleTest, CapacityIsRespectedAndNeverRegrown) {
    ParticleSystem* ps = MakeSystem();
    ps->main.maxParticles = 10;
    // The burst and the rate both ask for far more than ten particles; the surplus is not emitted
    // and the storage does not grow.
    ps->emission.bursts = {{0.0f, 100}};
    ps->emission.rateOverTime = 500.0f;
    ps->Play();
    const int capacity = ps->capacity();
    EXPECT_EQ(capacity, 10);
    Frames(30);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_EQ(ps->capacity(), capacity);
}

TEST_F(ParticleTest, ClearEmptiesAndStopLetsParticlesLiveOut) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startLifetime = 0.5f;
    ps->emission.rateOverTime = 100.0f;
    ps->Play();
    Frames(10);
    ASSERT_GT(ps->particleCount(), 0);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());  // clearing does not stop it

    Frames(10);
    ps->Stop();  // stop emitting: the live ones carry on
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    // Stopped means more than not playing: it becomes true once the last live particle has died.
    EXPECT_FALSE(ps->isStopped());
    const int alive = ps->particleCount();
    // Five frames are well inside the 0.5 s lifetime, so some particles survive. With the 40
    // frames further down, 45 have passed and all of them are gone.
    Frames(5);
    EXPECT_LE(ps->particleCount(), alive);
    EXPECT_GT(ps->particleCount(), 0);
    Frames(40);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    Frames(10);
    // With clearing, the system is stopped at once and needs no frame to get there.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, OneShotPlaysItsCycleThenStops) {
    ParticleSystem* ps = MakeSystem();
    ps->main.loop = false;
    ps->main.duration = 0.5f;
    ps->main.startLifetime = 0.25f;
    ps->emission.bursts = {{0.0f, 3}, {0.2f, 2}, {0.7f, 50}};  // the last lies past the cycle
    ps->Play();
    world.StepFrames(10, 0.02);  // 0.2 s: the second burst fires at its time
    // Both bursts are alive here, 3 + 2: the first dies at 0.25 s and the second at 0.45 s.
    EXPECT_EQ(ps->particleCount(), 5);
    world.StepFrames(20, 0.02);  // 0.6 s: the cycle is over and the second burst has died
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, LoopingCyclesRepeatTheirBursts) {
    ParticleSystem* ps = MakeSystem();
    ps->main.duration = 0.5f;
    ps->emission.bursts = {{0.0f, 3}};
    ps->Simulate(1.2f);  // cycles start at 0, 0.5 and 1.0
    // Three cycles of three particles, all still alive thanks to the ten-second lifetime.
    EXPECT_EQ(ps->particleCount(), 9);
    // The time is counted within the current cycle: 1.2 - 2 * 0.5 = 0.2.
    EXPECT_NEAR(ps->time(), 0.2f, 1e-4f);
}

TEST_F(ParticleTest, RateEmitsPerSecond) {
    ParticleSystem* ps = MakeSystem();
    ps->main.duration = 5.0f;
    ps->emission.rateOverTime = 10.0f;
    ps->Simulate(2.0f);
    // Ten per second for two seconds gives 20. The last one is due right at the end, where
    // rounding may leave it out.
    EXPECT_GE(ps->particleCount(), 19);
    EXPECT_LE(ps->particleCount(), 20);
}

TEST_F(ParticleTest, GravityPullsParticlesDown) {
    ParticleSystem* ps = MakeSystem();
    ps->main.duration = 5.0f;
    ps->main.startSpeed = 0.0f;
    ps->main.gravityModifier = 1.0f;
    // With a point shape and no start speed the particle begins at rest at the emitter, so its
    // height comes from gravity alone.
    ps->shape.shapeType = ParticleSystemShapeType::Point;
    ps->emission.bursts = {{0.0f, 1}};
    ps->Simulate(1.0f);
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_NEAR(ps->WorldPosition(ps->particles()[0]).y, -4.905f, 0.15f);  // 1/2 g t^2, stepped
}

TEST_F(ParticleTest, WorldSpaceParticlesStayWhenTheEmitterMoves) {
    ParticleSystem* local = MakeSystem("Local");
    // Named with an underscore so that it does not hide the fixture's world.
    ParticleSystem* world_ = MakeSystem("World");
    world_->main.simulationSpace = ParticleSystemSimulationSpace::World;
    for (ParticleSystem* ps : {local, world_}) {
        ps->main.startSpeed = 0.0f;
        ps->shape.shapeType = ParticleSystemShapeType::Point;
        // The particle is emitted at x = 5 and the emitter moves afterwards. A local particle goes
        // with it to z = 10, a world one stays at x = 5.
        ps->transform()->SetPosition({5, 0, 0});
        ps->emission.bursts = {{0.0f, 1}};
        ps->Simulate(0.1f);
        ps->transform()->SetPosition({0, 0, 10});
    }
    EXPECT_EQ(local->WorldPosition(local->particles()[0]), (Vector3{0, 0, 10}));
    EXPECT_EQ(world_->WorldPosition(world_->particles()[0]), (Vector3{5, 0, 0}));
}

TEST_F(ParticleTest, ConeEmitsInsideItsAngle) {
    ParticleSystem* ps = MakeSystem();
    ps->shape.shapeType = ParticleSystemShapeType::Cone;
    ps->shape.angle = 20.0f;
    // Without a radius all particles leave from the tip, and the velocity directions alone show
    // the cone.
    ps->shape.radius = 0.0f;
    ps->main.maxParticles = 200;
    ps->emission.bursts = {{0.0f, 200}};
    ps->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // the cone opens along +x
    ps->Simulate(0.1f);
    for (const Particle& p : ps->particles()) {
        // The velocity is in the system's local space here, so it is turned into world space
        // before being measured against +x.
        const Vector3 dir = ps->transform()->TransformDirection(p.velocity);
        // The extra 0.01 degrees allows for rounding in the rotation and the angle.
        EXPECT_LE(Vector3::Angle(dir, Vector3::right()), 20.01f);
    }
}

TEST_F(ParticleTest, PooledRestartOnAnInactiveObjectThenActivation) {
    ParticleSystem* ps = MakeSystem();
    ps->main.playOnAwake = true;
    ps->main.loop = false;
    ps->main.duration = 0.05f;
    ps->main.startLifetime = 0.5f;
    ps->emission.bursts = {{0.0f, 6}};
    ps->gameObject()->SetActive(false);
    Frames(1);

    ps->Clear();
    // Simulate works on an inactive object: it fires the burst at time 0 and stops at 0.05 s, the
    // end of the cycle.
    ps->Simulate(ps->main.duration);
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 6);
    Frames(3);  // inactive: not stepped
    EXPECT_NEAR(ps->time(), 0.05f, 1e-5f);
    ps->gameObject()->SetActive(true);  // play-on-awake does not restart a playing system
    // Still six: a restart on activation would have emptied the system or fired the burst again.
    EXPECT_EQ(ps->particleCount(), 6);
    // Sixty frames are about a second, longer than the 0.5 s the particles live.
    Frames(60);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, ControlCallsReachChildSystems) {
    ParticleSystem* root = MakeSystem("Root");
    ParticleSystem* child = MakeSystem("Child", root->transform());
    child->emission.bursts = {{0.0f, 4}};
    root->Play();
    EXPECT_TRUE(child->isPlaying());
    Frames(2);
    EXPECT_EQ(child->particleCount(), 4);
    root->Clear();
    EXPECT_EQ(child->particleCount(), 0);
    // Passing false leaves the children out, so the child plays on while the root stops.
    root->Stop(false);
    EXPECT_TRUE(child->isPlaying());
}

TEST_F(ParticleTest, EveryPresetShowsParticlesAfterAPooledRestart) {
    // Footstep has to be the last enumerator and the values must run on from 0. A preset placed
    // after it is reached only if this bound and the one in SameLifecycleWithoutParticles move.
    for (int i = 0; i <= static_cast<int>(EffectPreset::Footstep); ++i) {
        ParticleSystem* ps = MakeSystem();
        // Configured after MakeSystem, so the preset's values replace those the fixture chose.
        ConfigureEffect(*ps, static_cast<EffectPreset>(i));
        ps->Clear();
        ps->Simulate(ps->main.duration);
        ps->Play();
        EXPECT_GT(ps->particleCount(), 0) << "preset " << i;
        EXPECT_LE(ps->particleCount(), ps->main.maxParticles) << "preset " << i;
    }
    EffectPreset p{};
    EXPECT_TRUE(EffectPresetFromName("BloodFountain", p));
    EXPECT_EQ(p, EffectPreset::BloodFountain);
    EXPECT_FALSE(EffectPresetFromName("Confetti", p));
}

// Headless, a system makes no particles but goes through the same states: a pooled restart is
// alive at once, a one-shot ends when its longest-lived particle would have died, a stopped loop
// lives out its particles, and stopping with clear ends it at once.
class HeadlessParticles : public ParticleTest {
protected:
    // The headless flag is static and would carry over into the tests that follow.
    void TearDown() override { ParticleSystem::SetHeadless(false); }

    struct Life {
        // Stays -1 if the system is still alive after 600 frames, which the caller's check for a
        // positive count then catches.
        int framesToStop = -1;
        int maxCount = 0;
    };
    // Pooled restart, then (for a loop) two seconds of play and a Stop; frames until it stops.
    Life Run(EffectPreset preset, bool headless) {
        // Set before the system is created, so its whole life runs in one mode.
        ParticleSystem::SetHeadless(headless);
        ParticleSystem* ps = MakeSystem();
        ConfigureEffect(*ps, preset);
        ps->Clear();
        ps->Simulate(ps->main.duration);
        ps->Play();
        Life life;
        EXPECT_TRUE(ps->IsAlive());
        // A loop does not end by itself, so it is stopped after 120 frames and the count below
        // starts from that Stop. One-shots are counted from Play.
        if (ps->main.loop) {
            Frames(120);
            ps->Stop();
            EXPECT_TRUE(ps->IsAlive());
        }
        for (int f = 1; f <= 600; ++f) {
            Frames(1);
            life.maxCount = std::max(life.maxCount, ps->particleCount());
            if (!ps->IsAlive()) {
                life.framesToStop = f;
                break;
            }
        }
        EXPECT_TRUE(ps->isStopped());
        // Plays once more so that stopping with clear is tried on a running system.
        ps->Play();
        ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        EXPECT_FALSE(ps->IsAlive());
        return life;
    }
};

TEST_F(HeadlessParticles, SameLifecycleWithoutParticles) {
    for (int i = 0; i <= static_cast<int>(EffectPreset::Footstep); ++i) {
        const auto preset = static_cast<EffectPreset>(i);
        const Life drawn = Run(preset, false);
        const Life headless = Run(preset, true);
        ParticleSystem probe;
        ConfigureEffect(probe, preset);
        // Drawn particles get random lifetimes between min and max, while a headless system waits
        // for the max. The gap in frames is the most the two can differ: at 60 frames a second a
        // range of 0.21 s gives 12.6, rounded up to 13.
        const auto spread = static_cast<int>(std::ceil((probe.main.startLifetime.max - probe.main.startLifetime.min) / kFrame));
        EXPECT_GT(drawn.maxCount, 0) << "preset " << i;
        EXPECT_EQ(headless.maxCount, 0) << "preset " << i;
        ASSERT_GT(drawn.framesToStop, 0) << "preset " << i;
        // Headless may not end earlier, since it waits for the longest life a particle could have
        // had.
        EXPECT_GE(headless.framesToStop, drawn.framesToStop) << "preset " << i;
        EXPECT_LE(headless.framesToStop, drawn.framesToStop + spread + 1) << "preset " << i;
    }
}

TEST_F(ParticleTest, SteadyPlayAllocatesNothing) {
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 40; ++i) {
        ParticleSystem* ps = MakeSystem();
        ConfigureEffect(*ps, i % 2 == 0 ? EffectPreset::BloodFountain : EffectPreset::Impact);
        systems.push_back(ps);
    }
    Frames(1);
    // Round 0 lets buffers grow to their working size. Only round 1 has to be free of allocations,
    // with a new probe that counts from zero.
    for (int round = 0; round < 2; ++round) {
        Brannock::Testing::AllocationProbe probe;
        for (int f = 0; f < 120; ++f) {
            // Restarts at frames 0, 30, 60 and 90, so pooled reuse is measured along with plain
            // stepping.
            if (f % 30 == 0) {
                for (ParticleSystem* ps : systems) {
                    ps->Clear();
                    ps->Simulate(ps->main.duration);
                    ps->Play();
                }
            }
            world.Step(kFrame);
        }
        if (round == 1) {
            EXPECT_EQ(probe.Count(), 0u);
        }
    }
    // Shows that particles were really being stepped, as an idle world would also allocate
    // nothing.
    EXPECT_GT(EffectsSystem::Of(world).liveParticleCount(), 0);
}

}  // namespace
