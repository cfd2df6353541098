// Delayed calls: when they run, what cancels them and what does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

struct Caller : Component {
    std::vector<std::int64_t> ranAt;  // frame of each call
    InvokeHandle Later(float seconds) {
        return Invoke([this] { ranAt.push_back(Time::frameCount()); }, seconds);
    }
};

class InvokeTest : public WorldTest {
protected:
    Caller* caller = nullptr;
    void SetUp() override { caller = Make("caller")->AddComponent<Caller>(); }
};


TEST_F(InvokeTest, RunsInTheFirstLaterFrameThatReachesTheDelay) {
    struct Case {
        float seconds;
        double frame;
        std::int64_t expectedFrame;
    };
    // Scheduled before the first frame (frame 0).
    for (const Case c : {Case{0.5f, 1.0 / 60.0, 30}, Case{0.0f, 1.0 / 60.0, 1}, Case{-1.0f, 1.0 / 60.0, 1},
                         Case{0.3f, 0.125, 3}, Case{2.5f, 1.0 / 30.0, 75}}) {
        World w;
        auto* c2 = w.CreateGameObject("c")->AddComponent<Caller>();
        c2->Later(c.seconds);
        w.StepFrames(100, c.frame);
        EXPECT_EQ(c2->ranAt, (std::vector<std::int64_t>{c.expectedFrame})) << c.seconds << " s at " << c.frame;
        EXPECT_FALSE(c2->IsInvoking());
    }
}

TEST_F(InvokeTest, CountsGameTimeSoStoppedTimeHoldsIt) {
    caller->Later(0.25f);
    Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_TRUE(caller->ranAt.empty());
    EXPECT_TRUE(caller->IsInvoking());
    Time::SetTimeScale(0.5f);
    Frames(29);
    EXPECT_TRUE(caller->ranAt.empty());
    Frames(1);
    EXPECT_EQ(caller->ranAt.size(), 1u);
}

TEST_F(InvokeTest, CarriesOnWhileInactiveOrDisabledButNotPastDestruction) {
    caller->Later(0.1f);
    caller->gameObject()->SetActive(false);
    Frames(10);
    EXPECT_EQ(caller->ranAt.size(), 1u);

    caller->gameObject()->SetActive(true);
    caller->SetEnabled(false);
    caller->Later(0.1f);
    Frames(10);
    EXPECT_EQ(caller->ranAt.size(), 2u);

    // The component alone, the object, or the whole scene going: the call is dropped.
    bool ran = false;
    auto* doomed = Make("doomed")->AddComponent<Caller>();
    doomed->Invoke([&ran] { ran = true; }, 0.1f);
    Object::Destroy(doomed);
    auto* onObject = Make("object")->AddComponent<Caller>();
    onObject->Invoke([&ran] { ran = true; }, 0.1f);
    Object::Destroy(onObject->gameObject());
    Frames(10);
    EXPECT_FALSE(ran);

    world.RegisterScene("Next", [] {});
    auto* inScene = Make("scene thing")->AddComponent<Caller>();
    inScene->Invoke([&ran] { ran = true; }, 0.1f);
    SceneManager::LoadScene("Next");
    Frames(10);
    EXPECT_FALSE(ran);
}

TEST_F(InvokeTest, CancelByHandleOrAll) {
    const InvokeHandle first = caller->Later(0.1f);
    const InvokeHandle second = caller->Later(0.2f);
    EXPECT_TRUE(caller->IsInvoking(first));
    caller->CancelInvoke(first);
    EXPECT_FALSE(caller->IsInvoking(first));
    EXPECT_TRUE(caller->IsInvoking(second));
    Frames(15);
    EXPECT_EQ(caller->ranAt, (std::vector<std::int64_t>{12}));
    EXPECT_FALSE(caller->IsInvoking(second));
    caller->CancelInvoke(second);  // after it ran: harmless

    caller->Later(0.1f);
    caller->Later(0.3f);
    caller->CancelInvoke();
    EXPECT_FALSE(caller->IsInvoking());
    Frames(30);
    EXPECT_EQ(caller->ranAt.size(), 1u);
}

TEST_F(InvokeTest, CallsMadeOrCancelledFromInsideACall) {
    // A call that schedules another with no delay: it runs in the next frame, not this one.
    // A call that cancels one due in the same frame: that one does not run.
    InvokeHandle victim;
    caller->Invoke(
        [this] {
            caller->ranAt.push_back(Time::frameCount());
            caller->Later(0.0f);
        },
        0.1f);
    caller->Invoke([this, &victim] { caller->CancelInvoke(victim); }, 0.1f);
    victim = caller->Invoke([] { FAIL() << "cancelled call ran"; }, 0.1f);
    Frames(8);
    EXPECT_EQ(caller->ranAt, (std::vector<std::int64_t>{6, 7}));
}

}  // namespace
