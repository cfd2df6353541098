// Which components get their frame calls, and in what order, as objects are parked and handed
// out again (pooled copies): a parked object costs the frame nothing and is skipped, one woken
// again is called from then on in the place it always had, and a change made by an earlier
// component in the middle of a pass is seen by the rest of that pass exactly as if every
// component were visited.
#include <string>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "support/world_fixture.h"

namespace Brannock::Testing {
namespace {

using Engine::Component;
using Engine::GameObject;

// Records its name into a shared log on each call, and may act on another object on its
// first Update of a chosen frame.
class Probe final : public Component {
public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    int starts = 0;
    int fixed = 0;
    int late = 0;
    GameObject* target = nullptr;  // acted on in Update when `actOnFrame` comes
    int actOnFrame = -1;
    enum class Act { Activate, Deactivate, Destroy } act = Act::Activate;

    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void Start() override { ++starts; }
    void FixedUpdate() override { ++fixed; }
    void Update() override {
        if (log != nullptr) log->push_back(name);
        if (target == nullptr || frame_++ != actOnFrame) return;
        if (act == Act::Activate) target->SetActive(true);
        if (act == Act::Deactivate) target->SetActive(false);
        if (act == Act::Destroy) Engine::Object::Destroy(target);
    }
    void LateUpdate() override { ++late; }

private:
    int frame_ = 0;
};

// Answers only the late update: its type leaves the other frame calls empty.
class LateOnly final : public Component {
public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void LateUpdate() override {
        if (log != nullptr) log->push_back(name + ":late");
    }
};

// Answers only the physics step.
class FixedOnly final : public Component {
public:
    int fixed = 0;
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void FixedUpdate() override { ++fixed; }
};

// Answers no frame call at all.
class Silent final : public Component {
public:
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

class FrameCallsTest : public WorldTest {
protected:
    std::vector<std::string> log;

    Probe* Add(const char* name) {
        Probe* p = Make(name)->AddComponent<Probe>();
        p->log = &log;
        p->name = name;
        return p;
    }
    // Physics steps taken over `frames` long frames.
    int StepsOver(int frames) {
        int steps = 0;
        for (int i = 0; i < frames; ++i) {
            Frames(1, 0.05);
            steps += world.lastFrameStats().physicsSteps;
        }
        return steps;
    }
    // The names called in the last frame.
    std::vector<std::string> Frame() {
        log.clear();
        Frames(1);
        return log;
    }
};

using Names = std::vector<std::string>;

TEST_F(FrameCallsTest, AParkedObjectIsSkippedAndWhenWokenIsCalledInItsOldPlace) {
    Probe* a = Add("a");
    Probe* b = Add("b");
    Add("c");
    EXPECT_EQ(Frame(), (Names{"a", "b", "c"}));

    b->gameObject()->SetActive(false);
    const int fixedBefore = b->fixed;
    const int lateBefore = b->late;
    // A frame long enough for a physics step: no call of any kind reaches the parked one.
    log.clear();
    Frames(1, 0.05);
    EXPECT_EQ(log, (Names{"a", "c"}));
    EXPECT_EQ(b->fixed, fixedBefore);
    EXPECT_EQ(b->late, lateBefore);
    EXPECT_GT(a->fixed, 0);

    b->gameObject()->SetActive(true);
    EXPECT_EQ(Frame(), (Names{"a", "b", "c"})) << "woken again, it keeps its place before c";
    EXPECT_EQ(b->starts, 1) << "a copy handed out again does not start again";
    EXPECT_GT(b->late, lateBefore);

    // The same for a disabled component on an active object.
    b->SetEnabled(false);
    EXPECT_EQ(Frame(), (Names{"a", "c"}));
    b->SetEnabled(true);
    EXPECT_EQ(Frame(), (Names{"a", "b", "c"}));
}

TEST_F(FrameCallsTest, ParkedAndWokenAgainManyTimesIsCalledOnceAFrame) {
    Add("a");
    Probe* b = Add("b");
    Frames(1);
    for (int i = 0; i < 5; ++i) {
        b->gameObject()->SetActive(false);
        b->gameObject()->SetActive(true);
    }
    b->SetEnabled(false);
    b->SetEnabled(true);
    EXPECT_EQ(Frame(), (Names{"a", "b"}));
}

struct MidPassCase {
    const char* name;
    const char* actor;   // which of first / last acts on the middle object
    Probe::Act act;
    bool middleStartsParked;
    Names sameFrame;     // what the frame in which it acts calls
    Names nextFrame;
};

class MidPassTest : public FrameCallsTest, public ::testing::WithParamInterface<MidPassCase> {};

TEST_P(MidPassTest, AChangeMadeDuringAPassIsSeenByTheRestOfIt) {
    const MidPassCase& c = GetParam();
    Probe* first = Add("first");
    Probe* middle = Add("middle");
    Probe* last = Add("last");
    Frames(1);  // all three started
    if (c.middleStartsParked) middle->gameObject()->SetActive(false);
    Probe* actor = std::string(c.actor) == "first" ? first : last;
    actor->target = middle->gameObject();
    actor->act = c.act;
    actor->actOnFrame = 0;  // its first Update with a target: the next frame
    EXPECT_EQ(Frame(), c.sameFrame);
    EXPECT_EQ(Frame(), c.nextFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MidPassTest,
    ::testing::Values(
        // Woken ahead of the pass: called in this very pass.
        MidPassCase{"WokenAhead", "first", Probe::Act::Activate, true, {"first", "middle", "last"}, {"first", "middle", "last"}},
        // Woken behind the pass: its turn this frame has gone; called next frame, once.
        MidPassCase{"WokenBehind", "last", Probe::Act::Activate, true, {"first", "last"}, {"first", "middle", "last"}},
        // Parked ahead of the pass: skipped at once.
        MidPassCase{"ParkedAhead", "first", Probe::Act::Deactivate, false, {"first", "last"}, {"first", "last"}},
        // Parked behind the pass: already called this frame.
        MidPassCase{"ParkedBehind", "last", Probe::Act::Deactivate, false, {"first", "middle", "last"}, {"first", "last"}},
        // Destroyed ahead of the pass: skipped at once, gone at the frame's end.
        MidPassCase{"DestroyedAhead", "first", Probe::Act::Destroy, false, {"first", "last"}, {"first", "last"}}),
    [](const ::testing::TestParamInfo<MidPassCase>& p) { return std::string(p.param.name); });

TEST_F(FrameCallsTest, AChildMadeUnderAnInactiveParentStartsAndIsCalledOnceTheParentWakes) {
    GameObject* root = Make("root");
    root->SetActive(false);
    Probe* child = Make("child", root->transform())->AddComponent<Probe>();
    child->log = &log;
    child->name = "child";
    Add("after");
    EXPECT_EQ(Frame(), (Names{"after"}));
    EXPECT_EQ(child->starts, 0);
    root->SetActive(true);
    EXPECT_EQ(Frame(), (Names{"child", "after"})) << "made first, it is called first";
    EXPECT_EQ(child->starts, 1);
}

// Components whose type answers only some frame calls (most of a horde's: bones, colliders,
// bodies) get exactly those, every frame, in their place, however often they are parked, woken
// or copied; the calls they leave empty stop costing the frame once found.
TEST_F(FrameCallsTest, ComponentsAnsweringSomeCallsGetThoseEveryFrameThroughParkingAndCopies) {
    Add("a");
    GameObject* lateObject = Make("l");
    auto* late = lateObject->AddComponent<LateOnly>();
    late->log = &log;
    late->name = "l";
    auto* fixed = lateObject->AddComponent<FixedOnly>();
    lateObject->AddComponent<Silent>();
    Add("b");
    const Names all{"a", "b", "l:late"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), all) << "frame " << i;

    // Physics steps reach the fixed-only component, one call each.
    const int fixedBefore = fixed->fixed;
    const int steps = StepsOver(4);
    EXPECT_GE(steps, 8);
    EXPECT_EQ(fixed->fixed - fixedBefore, steps);

    // Parked and woken many times, between passes and before any: called once a frame.
    lateObject->SetActive(false);
    EXPECT_EQ(Frame(), (Names{"a", "b"}));
    for (int i = 0; i < 4; ++i) {
        lateObject->SetActive(true);
        lateObject->SetActive(false);
    }
    lateObject->SetActive(true);
    EXPECT_EQ(Frame(), all);
    late->SetEnabled(false);
    EXPECT_EQ(Frame(), (Names{"a", "b"}));
    late->SetEnabled(true);
    EXPECT_EQ(Frame(), all);

    // A copy (a pooled monster's) answers the same calls as its original from its first frame.
    GameObject* copy = Engine::Instantiate(*lateObject);
    auto* copiedFixed = copy->GetComponent<FixedOnly>();
    ASSERT_NE(copiedFixed, nullptr);
    EXPECT_EQ(Frame(), (Names{"a", "b", "l:late", "l:late"}));
    const int copiedBefore = copiedFixed->fixed;
    const int copySteps = StepsOver(3);
    EXPECT_EQ(copiedFixed->fixed - copiedBefore, copySteps);
}

// Frame calls of its own: only the ones named.
class OnlyLate final : public Component {
public:
    int late = 0;

protected:
    void LateUpdate() override { ++late; }
};

class OnlyFixed final : public Component {
public:
    int fixed = 0;

protected:
    void FixedUpdate() override { ++fixed; }
};

class NoFrameCalls final : public Component {
public:
    int starts = 0;

protected:
    void Start() override { ++starts; }
};

// Components without a frame call of their own are passed over; whatever a component does have
// keeps being called every frame, enabled again or not, and in its place among the others.
TEST_F(FrameCallsTest, OnlyTheFrameCallsAComponentHasAreMadeFrameAfterFrame) {
    Probe* first = Add("first");
    GameObject* host = Make("host");
    auto* none = host->AddComponent<NoFrameCalls>();
    auto* late = host->AddComponent<OnlyLate>();
    auto* fixed = host->AddComponent<OnlyFixed>();
    Probe* last = Add("last");
    EXPECT_EQ(Frame(), (Names{"first", "last"}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Frame(), (Names{"first", "last"}));
    EXPECT_EQ(late->late, 5);
    EXPECT_EQ(fixed->fixed, first->fixed);
    EXPECT_GE(fixed->fixed, 3);
    EXPECT_EQ(none->starts, 1);

    host->SetActive(false);
    Frames(2);
    EXPECT_EQ(late->late, 5);
    host->SetActive(true);
    none->SetEnabled(false);
    none->SetEnabled(true);
    Frames(3);
    EXPECT_EQ(late->late, 8);
    EXPECT_EQ(none->starts, 1);
    EXPECT_EQ(last->late, first->late);
}

}  // namespace
}  // namespace Brannock::Testing
