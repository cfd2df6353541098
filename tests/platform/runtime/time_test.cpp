// The frame loop's clock: physics steps from the accumulator, time scale, slow-frame cap.
#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

// Counts physics steps and frames apart, and keeps the delta time a physics step reports, which is
// the fixed step and not the frame's length.
struct StepCounter : Component {
    int fixed = 0;
    int frames = 0;
    float lastFixedDelta = 0.0f;
    void FixedUpdate() override {
        ++fixed;
        lastFixedDelta = Time::deltaTime();
    }
    void Update() override { ++frames; }
};

class TimeTest : public WorldTest {};


TEST_F(TimeTest, PhysicsStepsComeFromTheAccumulator) {
    struct Case {
        double frame;
        int frames;
        float scale;
        int expectedSteps;
    };
    // Steps are frames times frame length times scale over 0.02 s: 100 frames of 0.005 s are 0.5
    // s, so 25 steps, and 60 frames of 1/60 s at half speed also come to 0.5 s.
    const Case cases[] = {
        {1.0 / 60.0, 60, 1.0f, 50},   // 50 steps per game second at 0.02 s
        {1.0 / 30.0, 30, 1.0f, 50},
        {0.005, 100, 1.0f, 25},       // several frames per step
        {1.0 / 60.0, 60, 0.5f, 25},   // slow motion
        {1.0 / 60.0, 60, 0.0f, 0},    // stopped
    };
    for (const Case& c : cases) {
        World w;
        auto* s = w.CreateGameObject("s")->AddComponent<StepCounter>();
        Time::SetTimeScale(c.scale);
        w.StepFrames(c.frames, c.frame);
        // One step of slack, because the summed frame times may end a hair short of the last
        // step's boundary.
        EXPECT_NEAR(s->fixed, c.expectedSteps, 1) << c.frame << " x" << c.frames << " at " << c.scale;
        EXPECT_EQ(s->frames, c.frames);
        // A stopped clock runs no physics step, so there is no step length to look at.
        if (c.expectedSteps > 0) {
            EXPECT_FLOAT_EQ(s->lastFixedDelta, 0.02f);
        }
    }
}

TEST_F(TimeTest, SlowFrameIsCappedInsteadOfSnowballing) {
    auto* s = Make("s")->AddComponent<StepCounter>();
    world.Step(5.0);  // a five-second hitch
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
    // Uncapped, five seconds would be 250 steps of 0.02 s.
    EXPECT_LE(s->fixed, 17);
    // The cap holds for game time only; the real clock takes the whole hitch.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 5.0f, 1e-6f);
}

TEST_F(TimeTest, ScaledAndUnscaledClocks) {
    Time::SetTimeScale(0.25f);
    // Four frames of 0.25 s make one unscaled second; at scale 0.25 each adds 0.0625 s, 0.25 s in
    // all.
    Frames(4, 0.25);
    EXPECT_FLOAT_EQ(Time::time(), 0.25f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0625f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
    EXPECT_EQ(Time::frameCount(), 4);
    Time::SetFixedDeltaTime(0.05f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.05f);
}

TEST_F(TimeTest, StepLengthChangedInAPhysicsStepAppliesFromTheNextFrame) {
    // Slow motion may start inside FixedUpdate: the rest of that frame's steps still report the
    // length time actually moves by.
    struct Changer : Component {
        std::vector<float> deltas;
        void FixedUpdate() override {
            deltas.push_back(Time::deltaTime());
            if (deltas.size() == 1) Time::SetFixedDeltaTime(0.01f);
        }
    };
    auto* c = Make("c")->AddComponent<Changer>();
    // 0.04 s holds two steps of 0.02 s; the next such frame holds four of 0.01 s.
    Frames(1, 0.04);
    EXPECT_EQ(c->deltas, (std::vector<float>{0.02f, 0.02f}));
    EXPECT_NEAR(Time::time(), 0.04, 1e-6);
    Frames(1, 0.04);
    EXPECT_EQ(c->deltas, (std::vector<float>{0.02f, 0.02f, 0.01f, 0.01f, 0.01f, 0.01f}));
}

TEST_F(TimeTest, VirtualClockIsDeterministic) {
    // Each run has its own world and ends after 240 frames, four seconds; the positions are
    // compared without tolerance.
    auto run = [] {
        World w;
        struct Mover : Component {
            void FixedUpdate() override { transform()->Translate({0.1f, 0, 0}); }
            void Update() override { transform()->Rotate({0, 90.0f * Time::deltaTime(), 0}); }
        };
        GameObject* go = w.CreateGameObject("m");
        go->AddComponent<Mover>();
        w.StepFrames(240, 1.0 / 60.0);
        return go->transform()->position();
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
