// Timed routines: when each kind of wait resumes, and how routines end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

// Shared by the routines and by LateUpdate, so a test can compare the order of both in one list.
// It outlives each test, which is why SetUp clears it.
std::vector<std::string> gTrace;

// Its routines leave their results in the fields or in gTrace, and the tests read them after
// stepping frames. LateUpdate adds "late" as well, so an exact trace comparison has to allow for
// one entry per frame from an active Host.
class Host : public Component {
public:
    int ticks = 0;
    // -1 means the wait has not resumed. Frame numbers start at 0, so no real frame can be
    // mistaken for it.
    std::int64_t resumedFrame = -1;
    float resumedAt = -1.0f;

    Routine WaitSeconds(float s) {
        co_await Wait::Seconds(s);
        resumedFrame = Time::frameCount();
        resumedAt = Time::time();
    }
    Routine WaitReal(float s) {
        co_await Wait::SecondsRealtime(s);
        resumedFrame = Time::frameCount();
    }
    Routine Ticker() {
        while (true) {
            // Counted before the wait, so starting the routine gives 1 at once and each later
            // frame adds one.
            ++ticks;
            co_await Wait::NextFrame();
        }
    }
    Routine EndOfFrameThenMark() {
        co_await Wait::EndOfFrame();
        gTrace.push_back("end-of-frame");
    }
    Routine AfterPhysics() {
        co_await Wait::FixedUpdate();
        // The label is chosen when the wait resumes, so the trace shows whether that happened
        // inside a physics step.
        gTrace.push_back(Time::inFixedTimeStep() ? "fixed" : "not-fixed");
    }
    Routine Inner() {
        gTrace.push_back("inner-start");
        co_await Wait::NextFrame();
        gTrace.push_back("inner-end");
    }
    Routine Outer() {
        gTrace.push_back("outer-start");
        // Inner is awaited directly, not passed to StartCoroutine, so "outer-end" can only follow
        // "inner-end".
        co_await Inner();
        gTrace.push_back("outer-end");
    }
    // Takes a pointer because the handle exists only once StartCoroutine has returned, by which
    // time the routine has already run to its first wait. That wait gives the caller time to store
    // the handle before *self is read.
    Routine StopsItself(RoutineHandle* self) {
        co_await Wait::NextFrame();
        StopCoroutine(*self);
        gTrace.push_back("after-stop");  // runs: a routine stopped from inside ends at its next wait
        co_await Wait::NextFrame();
        gTrace.push_back("never");
    }
    Routine DeactivatesOwnObject() {
        // Runs before the first wait, so the object goes inactive while StartCoroutine is still
        // running this routine.
        gameObject()->SetActive(false);
        co_await Wait::NextFrame();
        gTrace.push_back("never");
    }

protected:
    void LateUpdate() override { gTrace.push_back("late"); }
};

class RoutineTest : public WorldTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        gTrace.clear();
        host = Make("host")->AddComponent<Host>();
    }
};


// The wait ends in the first frame whose elapsed time is not below the request. For 0.1 s at 1/32
// s, three frames give 0.09375, which is too short, and the fourth gives 0.125. A wait of 0 s
// still resumes in frame 1, not at once.
TEST_F(RoutineTest, ScaledWaitResumesInTheFirstFrameThatReachesIt) {
    struct Case {
        float seconds;
        double frame;
        std::int64_t expectedFrame;
    };
    // Frames are counted from 1; the wait starts during frame 0 (before the first Step).
    // Binary fractions keep the arithmetic exact.
    for (const Case c : {Case{0.125f, 1.0 / 64.0, 8}, Case{0.1f, 1.0 / 32.0, 4}, Case{0.0f, 1.0 / 60.0, 1},
                         Case{1.0f, 0.25, 4}}) {
        // A new world for each case starts the frame count again at 0, which the expected frame
        // numbers depend on.
        World w;
        auto* h = w.CreateGameObject("h")->AddComponent<Host>();
        h->StartCoroutine(h->WaitSeconds(c.seconds));
        w.StepFrames(10, c.frame);
        EXPECT_EQ(h->resumedFrame, c.expectedFrame) << c.seconds << " s at " << c.frame;
    }
}

TEST_F(RoutineTest, PeriodsGivenAsFloatsDoNotCostAnExtraFrame) {
    // 0.1f is a shade over 0.1 and sixty frame times do not sum to exactly one second; neither
    // may push a wait into the next frame.
    struct Case {
        float seconds;
        bool realtime;
        std::int64_t expectedFrame;
    };
    // At 60 frames a second, 0.1 s is 6 frames and 0.5 s is 30. 0.33 s is 19.8 frames, so it
    // resumes in frame 20.
    for (const Case c : {Case{0.1f, false, 6}, Case{0.2f, false, 12}, Case{0.5f, false, 30}, Case{1.0f, false, 60},
                         Case{0.33f, false, 20}, Case{0.1f, true, 6}, Case{0.5f, true, 30}}) {
        World w;
        auto* h = w.CreateGameObject("h")->AddComponent<Host>();
        h->StartCoroutine(c.realtime ? h->WaitReal(c.seconds) : h->WaitSeconds(c.seconds));
        // Must stay above the largest expected frame, 60, or that case would still read -1.
        w.StepFrames(70, 1.0 / 60.0);
        EXPECT_EQ(h->resumedFrame, c.expectedFrame) << c.seconds << (c.realtime ? " s real" : " s");
    }
}

TEST_F(RoutineTest, KeptWaitObjectStartsAfreshAtEachAwait) {
    struct Pulser : Component {
        // One wait object serves all three rounds. At 0.125 s a frame, 0.25 s takes two frames,
        // counted from the await and not from when the object was made: rounds end in frames 2, 4
        // and 6. A deadline kept from the first round would let the later ones finish early.
        Wait::SecondsWait wfs = Wait::Seconds(0.25f);
        Wait::EndOfFrameWait wfef = Wait::EndOfFrame();
        std::vector<std::int64_t> frames;
        Routine Run() {
            for (int i = 0; i < 3; ++i) {
                co_await wfs;
                co_await wfef;
                frames.push_back(Time::frameCount());
            }
        }
    };
    auto* p = Make("p")->AddComponent<Pulser>();
    p->StartCoroutine(p->Run());
    Frames(20, 0.125);
    EXPECT_EQ(p->frames, (std::vector<std::int64_t>{2, 4, 6}));
}

TEST_F(RoutineTest, StoppedTimeHoldsOnlyTheWaitsThatNeedGameTimeOrPhysics) {
    struct Waiter : Component {
        bool resumed = false;
        // The kind is also the index into the test's cases table, so the switch and that table
        // must keep the same order.
        Routine Run(int kind) {
            switch (kind) {
                case 0: co_await Wait::Seconds(0.1f); break;
                case 1: co_await Wait::SecondsRealtime(0.1f); break;
                case 2: co_await Wait::NextFrame(); break;
                case 3: co_await Wait::EndOfFrame(); break;
                case 4: co_await Wait::FixedUpdate(); break;
                // Depends on the frame count and not on game time, so it comes true in frame 3
                // even with time stopped.
                default: co_await Wait::Until([] { return Time::frameCount() >= 3; }); break;
            }
            resumed = true;
        }
    };
    struct Case {
        const char* wait;
        bool resumes;
    };
    const Case cases[] = {{"Seconds", false}, {"SecondsRealtime", true}, {"NextFrame", true},
                          {"EndOfFrame", true}, {"FixedUpdate", false}, {"Until", true}};
    for (int kind = 0; kind < 6; ++kind) {
        World w;
        Time::SetTimeScale(0.0f);
        auto* waiter = w.CreateGameObject("w")->AddComponent<Waiter>();
        waiter->StartCoroutine(waiter->Run(kind));
        // Twelve frames of 1/60 s make 0.2 s of real time, enough for the 0.1 s realtime wait, so
        // a false result means the wait is held and not merely slow.
        w.StepFrames(12, 1.0 / 60.0);
        EXPECT_EQ(waiter->resumed, cases[kind].resumes) << cases[kind].wait;
    }
}

TEST_F(RoutineTest, ScaledWaitHoldsWhileTimeIsStoppedAndRealWaitDoesNot) {
    Time::SetTimeScale(0.0f);
    Host* real = Make("real")->AddComponent<Host>();
    host->StartCoroutine(host->WaitSeconds(0.25f));
    real->StartCoroutine(real->WaitReal(0.25f));
    Frames(20, 0.125);
    EXPECT_EQ(host->resumedFrame, -1);
    // Two frames of 0.125 s make up the 0.25 s of real time.
    EXPECT_EQ(real->resumedFrame, 2);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    Time::SetTimeScale(1.0f);
    Frames(2, 0.125);
    // Frames 1 to 20 add no game time but are still counted. The wait then needs its full 0.25 s,
    // which is frames 21 and 22.
    EXPECT_EQ(host->resumedFrame, 22);
}

TEST_F(RoutineTest, RoutineRunsToItsFirstWaitWhenStarted) {
    host->StartCoroutine(host->Ticker());
    EXPECT_EQ(host->ticks, 1);
    Frames(3);
    // One tick from the start itself and three from the frames.
    EXPECT_EQ(host->ticks, 4);
}

TEST_F(RoutineTest, EndOfFrameComesAfterLateUpdateAndPhysicsWaitInsideTheStep) {
    host->StartCoroutine(host->EndOfFrameThenMark());
    host->StartCoroutine(host->AfterPhysics());
    // The frame has to be long enough for a physics step to run, otherwise "fixed" would be
    // missing. The trace follows the phases of the frame, not the start order: the end-of-frame
    // routine is started first but marks last.
    Frames(1, 0.02);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"fixed", "late", "end-of-frame"}));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndFirst) {
    host->StartCoroutine(host->Outer());
    EXPECT_EQ(gTrace, (std::vector<std::string>{"outer-start", "inner-start"}));
    Frames(1);
    // Outer goes on in the same frame in which Inner ends, before LateUpdate, so nesting costs no
    // extra frame.
    EXPECT_EQ(gTrace, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end", "late"}));
    EXPECT_EQ(world.runningRoutineCount(), 0);
}

TEST_F(RoutineTest, UntilChecksEveryFrame) {
    bool open = false;
    int passed = 0;
    struct Gate : Component {
        Routine Run(const bool* flag, int* count) {
            // The lambda copies the pointer, not the bool, so each check sees the value the test
            // has set since the last frame.
            co_await Wait::Until([flag] { return *flag; });
            ++*count;
        }
    };
    auto* g = Make("gate")->AddComponent<Gate>();
    g->StartCoroutine(g->Run(&open, &passed));
    Frames(5);
    EXPECT_EQ(passed, 0);
    open = true;
    Frames(1);
    EXPECT_EQ(passed, 1);
}

TEST_F(RoutineTest, StopByHandleByNameAndAll) {
    Host* a = host;
    const RoutineHandle h = a->StartCoroutine(a->Ticker(), "Ticker");
    a->StopCoroutine(h);
    Frames(2);
    // The one tick comes from the start; the stopped routine gets no more.
    EXPECT_EQ(a->ticks, 1);
    EXPECT_FALSE(world.IsRoutineRunning(h));
    a->StopCoroutine(h);  // stopping twice is harmless

    a->StartCoroutine(a->Ticker(), "Ticker");
    a->StartCoroutine(a->WaitSeconds(5.0f), "Wait");
    a->StopCoroutine("Ticker");
    // The five-second wait is left, which shows that stopping by name touches only the routine of
    // that name.
    EXPECT_EQ(world.runningRoutineCount(), 1);
    a->StopAllCoroutines();
    EXPECT_EQ(world.runningRoutineCount(), 0);
}

TEST_F(RoutineTest, RoutineStoppedFromInsideEndsAtItsNextWait) {
    RoutineHandle self;
    self = host->StartCoroutine(host->StopsItself(&self));
    Frames(3);
    // One "after-stop" and a "late" from each of the three frames make four, which leaves no room
    // for "never".
    EXPECT_EQ(gTrace.size(), 4u);
    EXPECT_EQ(gTrace[0], "after-stop");
    EXPECT_EQ(world.runningRoutineCount(), 0);
}

TEST_F(RoutineTest, RoutinesDieWithTheirComponentAndOnDeactivation) {
    host->StartCoroutine(host->Ticker());
    host->gameObject()->SetActive(false);
    // Checked without stepping a frame: deactivation ends the routine at once.
    EXPECT_EQ(world.runningRoutineCount(), 0);
    host->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(host->ticks, 1);  // not resumed by reactivation

    host->StartCoroutine(host->Ticker());
    Object::Destroy(host);
    // The destroyed component's routine is checked only after a frame has run.
    Frames(1);
    EXPECT_EQ(world.runningRoutineCount(), 0);

    Host* other = Make("other")->AddComponent<Host>();
    other->StartCoroutine(other->DeactivatesOwnObject());
    Frames(2);
    EXPECT_EQ(world.runningRoutineCount(), 0);
    EXPECT_TRUE(std::find(gTrace.begin(), gTrace.end(), "never") == gTrace.end());
}

TEST_F(RoutineTest, InactiveObjectCannotStartARoutine) {
    LogCapture log;
    host->gameObject()->SetActive(false);
    const RoutineHandle h = host->StartCoroutine(host->Ticker());
    EXPECT_FALSE(h.valid());
    // Calling Ticker() only builds the routine. Its body runs under StartCoroutine, which refuses
    // here, so even the part before the first wait is skipped.
    EXPECT_EQ(host->ticks, 0);
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(RoutineTest, ManyRoutinesAcrossFramesReuseTheirSlots) {
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 600; ++i) host->StartCoroutine(host->WaitSeconds(0.05f));
        EXPECT_EQ(world.runningRoutineCount(), 600);
        // Four frames must cover the 0.05 s wait, so that each round starts its 600 routines only
        // after the previous 600 have ended.
        Frames(4);
        EXPECT_EQ(world.runningRoutineCount(), 0);
    }
}


// Stops its own routine when disabled, as countdown panels do.
class StopsOnDisable final : public Component {
public:
    RoutineHandle handle;
    // Must be set before the component is disabled, since OnDisable writes through it without a
    // null check. The counter has to outlive the world.
    int* disabled = nullptr;
    Routine Forever() {
        // Never ends by itself, so it is still waiting when the world goes away.
        for (;;) co_await Wait::Seconds(0.25f);
    }

protected:
    void Start() override { handle = StartCoroutine(Forever()); }
    void OnDisable() override {
        StopCoroutine(handle);
        ++*disabled;
    }
};

TEST(RoutineTeardown, ARoutineStoppedInOnDisableWhileTheWorldEndsIsReleasedOnce) {
    int disabled = 0;
    for (int round = 0; round < 3; ++round) {  // a second free would corrupt the frame pool by now
        World world;
        for (int i = 0; i < 4; ++i) world.CreateGameObject("Host")->AddComponent<StopsOnDisable>()->disabled = &disabled;
        // Start, which launches the routine, needs a frame to run; only then are there four
        // routines to count.
        world.StepFrames(3);
        EXPECT_EQ(world.runningRoutineCount(), 4);
    }
    // Three rounds of four components, each disabled exactly once as its world is destroyed.
    EXPECT_EQ(disabled, 12);
}

}  // namespace
