// Tweens: timing, eases, loops, kills, time scale, parallel axes and dead targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera/camera.h"
#include "platform/runtime/engine.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_system.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

// Stand-ins for the interface widgets: one with an alpha, one with only a colour.
class FakeGroup : public Component {
public:
    [[nodiscard]] float alpha() const { return alpha_; }
    // Tween::Fade has to find alpha() and SetAlpha() on the widget type it is given, so renaming
    // either one here breaks the fade tests.
    void SetAlpha(float a) { alpha_ = a; }

private:
    float alpha_ = 1.0f;
};

// Has no alpha of its own, so Fade has to go through the colour: read it, change its alpha and
// write it back.
class FakeImage : public Component {
public:
    [[nodiscard]] Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

private:
    Color color_ = Color::white();
};

class FakeRect : public Component {
public:
    [[nodiscard]] Vector2 anchoredPosition() const { return position_; }
    void SetAnchoredPosition(Vector2 p) { position_ = p; }

private:
    Vector2 position_{};
};

// Seconds() turns a time into a whole number of frames, rounding to the nearest: 0.3 s at 0.02 s
// is 15 frames. The added half keeps a quotient that falls just short of a whole number from
// losing a frame.
class TweenTest : public WorldTest {
protected:
    Transform* Node(const char* name = "node") { return Make(name)->transform(); }
    // Frames of exactly 1/50 s (a float step that does not sum to whole seconds exactly).
    void Seconds(double s, double frame = 0.02) { Frames(static_cast<int>(s / frame + 0.5), frame); }
};

TEST(EaseValue, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    // Walks the enum by number, so it relies on InOutElastic being the last value and on there
    // being no gaps. An ease added after it would go untested.
    for (int e = 0; e <= static_cast<int>(Ease::InOutElastic); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f) << e;
        // Input outside 0 to 1 is clamped, so a frame that overshoots the duration cannot push the
        // value past its end.
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << e;
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f) << e;
    }
}

TEST(EaseValue, KnownMidpoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The numbers follow from the usual formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75,
    // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and InExpo at 0.5 is 2 to the power of -5 =
    // 0.03125.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},   {Ease::InSine, 0.5f, 0.29289322f}, {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.5f, 0.5f},    {Ease::InOutSine, 0.25f, 0.14644661f}, {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InExpo, 0.5f, 0.03125f},   {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::InOutExpo, 0.5f, 0.5f},
        // Off the midpoint, where a wrong half of an in-out curve or a swapped in/out shows.
        {Ease::Linear, 0.8f, 0.8f},         {Ease::InSine, 0.25f, 0.07612047f},  {Ease::OutSine, 0.25f, 0.38268343f},
        {Ease::InOutSine, 0.75f, 0.85355339f}, {Ease::InQuad, 0.75f, 0.5625f},   {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.25f, 0.015625f},   {Ease::OutCubic, 0.25f, 0.578125f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InOutCubic, 0.75f, 0.9375f},  {Ease::InExpo, 0.75f, 0.17677670f},
        {Ease::OutExpo, 0.25f, 0.82322330f}, {Ease::InOutExpo, 0.25f, 0.015625f}, {Ease::InOutExpo, 0.75f, 0.984375f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-6f) << static_cast<int>(c.ease) << " at " << c.t;
    }
    // Back and elastic eases overshoot.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.6f), 1.0f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.0f);
}

TEST_F(TweenTest, ReachesItsEndExactlyAtItsDurationAndCompletesOnce) {
    Transform* t = Node();
    t->SetLocalPosition({0.1f, 0.0f, 0.0f});
    int completed = 0;
    Tween::LocalMove(t, {0.3f, 2.0f, -1.0f}, 1.0f).OnComplete([&] { ++completed; });
    // 49 frames reach 0.98 s of a one second tween, so the 50th has to end it, even if the float
    // steps do not add up to exactly one.
    Frames(49, 0.02);
    EXPECT_NE(t->localPosition(), Vector3(0.3f, 2.0f, -1.0f));
    EXPECT_EQ(completed, 0);
    Frames(1, 0.02);
    // Compared exactly: start plus difference can be off by a rounding step in floats, so the last
    // frame must land on the given end value itself.
    EXPECT_EQ(t->localPosition(), Vector3(0.3f, 2.0f, -1.0f));
    EXPECT_EQ(completed, 1);
    Frames(10, 0.02);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(TweenSystem::Current().activeCount(), 0);
}

TEST_F(TweenTest, EaseShapesTheWayBetween) {
    Transform* t = Node();
    Tween::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::InQuad);
    Seconds(0.5);
    // Half of the time under InQuad is 0.5 * 0.5 = 0.25 of the way.
    EXPECT_NEAR(t->localPosition().x, 0.25f, 1e-4f);
}

TEST_F(TweenTest, StartsCountingInTheFrameAfterItWasMadeLikeAWait) {
    // Made from a component's Update: it must end in the same frame as a routine waiting as long.
    struct Starter : Component {
        std::int64_t tweenDone = -1;
        std::int64_t waitDone = -1;
        bool begun = false;
        Routine WaitOne() {
            co_await Wait::Seconds(1.0f);
            waitDone = Time::frameCount();
        }
        void Update() override {
            // Update() runs every frame; the flag makes the tween and the routine start once, both
            // in the same frame, so their end frames can be compared.
            if (begun) return;
            begun = true;
            Tween::LocalMoveX(transform(), 1.0f, 1.0f).OnComplete([this] { tweenDone = Time::frameCount(); });
            StartCoroutine(WaitOne());
        }
    };
    auto* s = Make("starter")->AddComponent<Starter>();
    Frames(80);
    // Without this check two values still at -1 would compare as equal and pass.
    ASSERT_GT(s->tweenDone, 0);
    EXPECT_EQ(s->tweenDone, s->waitDone);
}

TEST_F(TweenTest, LoopsEndWhereTheirTypeSays) {
    struct Case {
        int loops;
        LoopType type;
        float expectedEnd;
        int stepCompletes;
    };
    // The last loop reports through OnComplete and not through OnStepComplete, so the step count
    // is one less than the loops: three loops give 2. With Yoyo an even number of loops ends at
    // the start value and an odd number at the target.
    const Case cases[] = {
        {2, LoopType::Yoyo, 0.0f, 1},     // out and back: returns to its start
        {3, LoopType::Yoyo, 10.0f, 2},    // out, back, out
        {4, LoopType::Yoyo, 0.0f, 3},
        {2, LoopType::Restart, 10.0f, 1},
        {1, LoopType::Yoyo, 10.0f, 0},
    };
    for (const Case& c : cases) {
        Transform* t = Node();
        int steps = 0;
        int completes = 0;
        Tween::LocalMoveX(t, 10.0f, 0.2f)
            .SetEase(Ease::InOutSine)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        // The extra 0.1 s gives a second completion time to show up if there were one.
        Seconds(0.2 * c.loops + 0.1);
        EXPECT_EQ(t->localPosition().x, c.expectedEnd) << c.loops;
        EXPECT_EQ(steps, c.stepCompletes) << c.loops;
        EXPECT_EQ(completes, 1) << c.loops;
    }
}

TEST_F(TweenTest, RestartLoopJumpsBackToTheStartAndYoyoComesBackSmoothly) {
    Transform* restart = Node("restart");
    Transform* yoyo = Node("yoyo");
    Tween::LocalMoveX(restart, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart);
    Tween::LocalMoveX(yoyo, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
    Seconds(0.9);
    EXPECT_NEAR(restart->localPosition().x, 9.0f, 1e-3f);
    Seconds(0.2);  // 1.1 s: one loop done
    // At 0.1 s into the second loop, Restart is 0.1 of the way out from 0 again, at 1, while Yoyo
    // is 0.1 of the way back from 10, at 9.
    EXPECT_NEAR(restart->localPosition().x, 1.0f, 1e-3f);
    EXPECT_NEAR(yoyo->localPosition().x, 9.0f, 1e-3f);
}

TEST_F(TweenTest, EndlessYoyoKeepsGoingAndCompletingItStopsAtTheEndOfTheCurrentLeg) {
    Transform* t = Node();
    int completes = 0;
    const Tween pulse = Tween::Scale(t, 1.5f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo)
                            .OnComplete([&] { ++completes; });
    Seconds(10.25);  // 20.5 legs in: on the way out again
    EXPECT_TRUE(pulse.IsActive());
    // Legs last 0.5 s, so about 10.25 s is 20 whole legs and half of another. Counted from 0, leg
    // 20 is an outward one, which is why Complete() below lands on 1.5 and not on 1.
    EXPECT_EQ(pulse.CompletedLoops(), 20);
    EXPECT_GT(t->localScale().x, 1.0f);
    EXPECT_LT(t->localScale().x, 1.5f);
    pulse.Complete();
    EXPECT_EQ(t->localScale(), Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(pulse.IsActive());
}

TEST_F(TweenTest, KilledTweenCallsNoCompletionAndKillWithCompleteCallsItOnce) {
    Transform* a = Node("a");
    Transform* b = Node("b");
    int completeA = 0, killA = 0, completeB = 0, killB = 0;
    const Tween ta = Tween::LocalMoveX(a, 4.0f, 1.0f).OnComplete([&] { ++completeA; }).OnKill([&] { ++killA; });
    const Tween tb = Tween::LocalMoveX(b, 4.0f, 1.0f).OnComplete([&] { ++completeB; }).OnKill([&] { ++killB; });
    Seconds(0.5);
    const float aMid = a->localPosition().x;
    // A plain kill leaves the value where it stands and calls only OnKill; Kill(true) jumps to the
    // end value and calls OnComplete as well.
    ta.Kill();
    tb.Kill(true);
    tb.Kill(true);  // a second kill through a stale handle does nothing
    // Runs past the full duration, so a killed tween that still moved or completed would be
    // noticed.
    Seconds(1.0);
    EXPECT_EQ(completeA, 0);
    EXPECT_EQ(killA, 1);
    EXPECT_EQ(a->localPosition().x, aMid);
    EXPECT_EQ(completeB, 1);
    EXPECT_EQ(killB, 1);
    EXPECT_EQ(b->localPosition().x, 4.0f);
}

TEST_F(TweenTest, CompletingFromInsideItsOwnCallbacksRunsEachOnce) {
    Transform* t = Node();
    int completes = 0, kills = 0;
    Tween self;
    // The callbacks hold self by reference, so it must be assigned before the first of them runs;
    // that holds because the tween does not advance until Frames() below. The first update then
    // completes the tween from inside, and its completion tries to kill and complete it once more.
    self = Tween::LocalMoveX(t, 1.0f, 0.1f)
               .OnUpdate([&] { self.Complete(); })
               .OnComplete([&] {
                   ++completes;
                   self.Kill(true);
               })
               .OnKill([&] { ++kills; });
    Frames(5);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    // The end value is written although the tween was completed during its first update, far short
    // of 0.1 s.
    EXPECT_EQ(t->localPosition().x, 1.0f);
}

TEST_F(TweenTest, ACompletionSeesItsOwnTweenAsOverWhenItCountsOrKillsItsTarget) {
    // A pulse that restarts itself from its completion: "stop its tweens, then tween again".
    Transform* t = Node();
    // Both start at -1, so a completion that never ran cannot pass for a count of 0.
    int countedInCompletion = -1;
    int killedInCompletion = -1;
    int completes = 0;
    Tween::Scale(t, 2.0f, 0.1f).OnComplete([&] {
        ++completes;
        countedInCompletion = Tween::CountTweensOf(t);
        // The finished tween is not counted or killed here, and the new one is made only
        // afterwards, so it survives. Making it before the kill would end it at once.
        killedInCompletion = Tween::KillTweensOf(t);
        Tween::Scale(t, 1.0f, 0.1f);
    });
    Seconds(0.12);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(countedInCompletion, 0);
    EXPECT_EQ(killedInCompletion, 0);
    // The one left is the tween made in the completion; the pulse itself ended after 0.1 s.
    EXPECT_EQ(Tween::CountTweensOf(t), 1);
    Seconds(0.2);
    EXPECT_EQ(t->localScale(), Vector3::one());
}

TEST_F(TweenTest, KillByTargetEndsEveryTweenOfThatTargetOnly) {
    Transform* t = Node("t");
    Transform* other = Node("other");
    auto* image = t->gameObject()->AddComponent<FakeImage>();
    int completes = 0;
    Tween::Scale(t, 2.0f, 1.0f).OnComplete([&] { ++completes; });
    Tween::Rotate(t, Vector3{0, 90, 0}, 1.0f).OnComplete([&] { ++completes; });
    Tween::ColorTo(image, Color::red(), 1.0f);
    Tween::LocalMoveX(other, 1.0f, 1.0f);
    EXPECT_EQ(Tween::CountTweensOf(t), 2);
    EXPECT_TRUE(Tween::IsTweening(image));
    // The return value is the number of tweens ended: the scale and the rotation, which share the
    // transform as target.
    EXPECT_EQ(Tween::KillTweensOf(t), 2);
    EXPECT_FALSE(Tween::IsTweening(t));
    EXPECT_TRUE(Tween::IsTweening(image));  // a colour tween targets the image, not the transform
    EXPECT_TRUE(Tween::IsTweening(other));
    // Longer than the killed tweens had left, so a late completion would be counted.
    Seconds(2.0);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(other->localPosition().x, 1.0f);

    Tween::Scale(t, 3.0f, 1.0f).OnComplete([&] { ++completes; });
    EXPECT_EQ(Tween::KillTweensOf(t, true), 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(t->localScale(), Vector3(3.0f, 3.0f, 3.0f));
}

TEST_F(TweenTest, RealTimeTweenRunsWhileTheGameIsStoppedAndAScaledOneWaits) {
    auto* popup = Make("popup")->AddComponent<FakeGroup>();
    auto* hud = Make("hud")->AddComponent<FakeGroup>();
    popup->SetAlpha(0.0f);
    hud->SetAlpha(0.0f);
    Time::SetTimeScale(0.0f);
    int popupDone = 0;
    Tween::Fade(popup, 1.0f, 0.5f).SetUpdate(true).OnComplete([&] { ++popupDone; });
    Tween::Fade(hud, 1.0f, 0.5f);
    // SetUpdate(true) makes the popup follow real time, so it finishes while the time scale is 0;
    // the hud fade gets no game time at all.
    Seconds(0.6);
    EXPECT_EQ(popup->alpha(), 1.0f);
    EXPECT_EQ(popupDone, 1);
    EXPECT_EQ(hud->alpha(), 0.0f);
    Time::SetTimeScale(0.5f);
    Seconds(0.5);  // a quarter second of game time: half way through the scaled fade
    // 0.5 s at half speed is 0.25 s of a 0.5 s fade. The expected value comes from kDefaultEase,
    // so a change of the default ease does not break this check.
    EXPECT_NEAR(hud->alpha(), EaseValue(kDefaultEase, 0.5f), 1e-4f);
    Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, ParallelAxisMovesOnOneTargetBothApply) {
    // A jump: up then down on y while x and z travel linearly to the landing point.
    Transform* t = Node();
    t->SetPosition({0, 0, 0});
    const Vector3 landing{4.0f, 1.0f, -2.0f};
    const float height = 6.0f;
    const float time = 0.6f;
    bool jumpDone = false;
    // The peak is 1 + 6 = 7 after 0.3 s, when x and z are half way at 2 and -1. Each tween may
    // write its own axis only; writing the whole position would undo what the others did in the
    // same frame.
    Tween::MoveY(t, landing.y + height, time / 2).SetEase(Ease::OutSine).OnComplete([&] {
        Tween::MoveY(t, landing.y, time / 2).SetEase(Ease::InSine).OnComplete([&] { jumpDone = true; });
    });
    Tween::MoveX(t, landing.x, time).SetEase(Ease::Linear);
    Tween::MoveZ(t, landing.z, time).SetEase(Ease::Linear);
    Seconds(0.3);
    EXPECT_NEAR(t->position().y, 7.0f, 1e-4f);
    EXPECT_NEAR(t->position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(t->position().z, -1.0f, 1e-4f);
    // Two frames more than the second half needs, which leaves slack for the chained tween to
    // finish.
    Seconds(0.34);
    EXPECT_TRUE(jumpDone);
    EXPECT_EQ(t->position(), landing);
}

TEST_F(TweenTest, TweenOfADestroyedTargetStopsSilently) {
    GameObject* go = Make("doomed");
    auto* group = go->AddComponent<FakeGroup>();
    int callbacks = 0;
    Tween::LocalMoveX(go->transform(), 5.0f, 1.0f).OnUpdate([&] { ++callbacks; }).OnComplete([&] { ++callbacks; })
        .OnKill([&] { ++callbacks; });
    const Tween fade = Tween::Fade(group, 0.0f, 1.0f).OnComplete([&] { ++callbacks; });
    Frames(5);
    // OnUpdate has already run by now, so the count is compared with this value and not with 0.
    const int before = callbacks;
    Object::Destroy(go);
    Frames(1);  // the destruction frame: the object is released at its end
    Frames(60);
    // Once the target is destroyed no callback runs, not even OnKill.
    EXPECT_EQ(callbacks, before);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(TweenSystem::Current().activeCount(), 0);
    fade.Kill(true);  // harmless on a dead handle
}

TEST_F(TweenTest, KillWithCompleteOfADestroyedTargetWritesNothing) {
    GameObject* go = Make("doomed");
    int completes = 0;
    Tween::LocalMoveX(go->transform(), 5.0f, 1.0f).OnComplete([&] { ++completes; });
    Transform* raw = go->transform();
    Object::Destroy(go);
    // The tween still counts as killed, but its completion is skipped. The raw pointer can be
    // passed because the object is not released before the end of a frame.
    EXPECT_EQ(Tween::KillTweensOf(raw, true), 1);
    EXPECT_EQ(completes, 0);
    Frames(2);
}

TEST_F(TweenTest, LinkedOwnerEndsAValueTween) {
    GameObject* owner = Make("owner");
    float value = 0.0f;
    // A value tween has just a setter and no target object, so the link is what ties its life to
    // the owner.
    const Tween t = Tween::Float(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetLink(owner);
    Seconds(0.5);
    EXPECT_GT(value, 0.0f);
    const float seen = value;
    Object::Destroy(owner);
    Seconds(1.0);
    // An exact match: the setter is not called again once the owner is destroyed, although half of
    // the tween was left.
    EXPECT_EQ(value, seen);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, DelayWaitsAndCapturesTheStartWhenItEnds) {
    Transform* t = Node();
    Tween::LocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Seconds(0.2);
    t->SetLocalPosition({5.0f, 0, 0});  // moved during the delay: the tween starts from here
    Seconds(0.3);
    EXPECT_EQ(t->localPosition().x, 5.0f);
    Seconds(0.5);
    // The start was read as 5 when the delay ended, so half way to 10 is 7.5; a start taken at
    // creation would give 5.
    EXPECT_NEAR(t->localPosition().x, 7.5f, 1e-3f);
    Seconds(0.5);
    EXPECT_EQ(t->localPosition().x, 10.0f);
}

TEST_F(TweenTest, RelativeMoveAddsToTheStart) {
    Transform* t = Node();
    t->SetLocalPosition({1, 2, 3});
    // The -5 is an offset, so z ends at 3 - 5 = -2 while x and y stay. Start, delay and duration
    // together take 0.65 s, well within the second that follows.
    Tween::LocalMoveZ(t, -5.0f, 0.4f).SetRelative().SetEase(Ease::OutExpo).SetDelay(0.25f);
    Seconds(1.0);
    EXPECT_EQ(t->localPosition(), Vector3(1, 2, -2));
}

TEST_F(TweenTest, RotationTakesTheShortWayAndLandsExactly) {
    Transform* t = Node();
    t->SetLocalEulerAngles({0, 0, 20});
    // From 20 to -20 degrees is 40 degrees through 0, or 320 the other way round.
    const Quaternion target = Quaternion::Euler(0, 0, -20);
    Tween::LocalRotate(t, target, 0.2f).SetEase(Ease::InOutSine).SetLoops(2, LoopType::Yoyo);
    Seconds(0.1);
    EXPECT_NEAR(Quaternion::Angle(t->localRotation(), Quaternion::identity()), 0.0f, 1e-2f);  // through 0, not 180
    Seconds(0.1);
    EXPECT_NEAR(Quaternion::Angle(t->localRotation(), target), 0.0f, 1e-3f);
    // The second yoyo leg brings it back to the rotation it started from.
    Seconds(0.2);
    EXPECT_NEAR(Quaternion::Angle(t->localRotation(), Quaternion::Euler(0, 0, 20)), 0.0f, 1e-3f);
}

TEST_F(TweenTest, WidgetAndCameraTweensPlugIn) {
    GameObject* go = Make("widgets");
    auto* group = go->AddComponent<FakeGroup>();
    auto* image = go->AddComponent<FakeImage>();
    auto* camera = go->AddComponent<Camera>();
    // Has an object of its own: on the first image ColorTo and Fade would both write the alpha.
    auto* tinted = Make("tinted")->AddComponent<FakeImage>();
    auto* rect = Make("card")->AddComponent<FakeRect>();
    Tween::AnchorPos(rect, Vector2{-120.0f, 40.0f}, 0.3f);
    // Set before the fade is made, since the fade must keep the red, green and blue it finds.
    image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    Tween::Fade(group, 0.0f, 0.5f);
    Tween::Fade(image, 0.25f, 0.5f);  // a colour-only widget keeps its colour and changes its alpha
    Tween::ColorTo(tinted, Color{1, 0, 0, 0.5f}, 0.5f);
    bool fovDone = false;
    Tween::FieldOfView(camera, 65.0f, 0.5f).OnComplete([&] { fovDone = true; });
    Seconds(0.5);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(image->color(), (Color{0.2f, 0.4f, 0.6f, 0.25f}));
    EXPECT_EQ(tinted->color(), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(camera->fieldOfView(), 65.0f);
    EXPECT_TRUE(fovDone);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(-120.0f, 40.0f));
}

TEST_F(TweenTest, ValueTweensAndDelayedCalls) {
    float fog = 0.3f;
    std::vector<float> seen;
    // The getter supplies the start value, so this runs from 0.3 down to 0 within 0.25 s.
    Tween::To([&] { return fog; }, [&](float v) { fog = v; }, 0.0f, 0.25f).SetEase(Ease::Linear);
    Tween::Float(0.0f, 1.0f, 0.1f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    int called = 0;
    const Tween later = Tween::DelayedCall(0.5f, [&] { ++called; });
    Seconds(0.3);
    EXPECT_EQ(fog, 0.0f);
    // 0.1 s in steps of 0.02 s gives five calls, 0.2 up to 1.0; the start value 0 is not reported.
    // An ASSERT, because the elements are read next.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_NEAR(seen[0], 0.2f, 1e-4f);
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(later.IsActive());
    // Brings the total to 0.5 s, the moment the delayed call is due.
    Seconds(0.2);
    EXPECT_EQ(called, 1);
}

TEST_F(TweenTest, PausedTweenHoldsItsValue) {
    Transform* t = Node();
    const Tween tw = Tween::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5);
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    Seconds(1.0);
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
    tw.Play();
    // The paused second does not count: 0.5 s before the pause and 0.5 s after it make up the
    // duration.
    Seconds(0.5);
    EXPECT_EQ(t->localPosition().x, 1.0f);
}

TEST_F(TweenTest, EndedSlotsAreReusedAndOldHandlesCannotTouchTheNewTweens) {
    Transform* t = Node();
    TweenSystem& system = TweenSystem::Current();
    const Tween first = Tween::LocalMoveX(t, 1.0f, 0.1f);
    Seconds(0.2);
    EXPECT_FALSE(first.IsActive());
    const int capacity = system.capacity();
    Tween second;
    for (int i = 0; i < 200; ++i) {
        second = Tween::LocalMoveY(t, static_cast<float>(i), 0.02f);
        // Two frames outlast a tween of 0.02 s, so each has ended and given its slot back before
        // the next is made.
        Frames(2, 0.02);
    }
    EXPECT_EQ(system.capacity(), capacity);  // the same warm slots, no growth
    second = Tween::LocalMoveY(t, 9.0f, 1.0f);
    // The first tween's slot has been free for reuse since it ended, so its old handle must be
    // recognised as stale and leave the running tween alone.
    first.Kill();
    first.SetEase(Ease::InBack);
    EXPECT_TRUE(second.IsActive());
}

TEST_F(TweenTest, ChainedTweensMadeInCallbacksStartTheNextFrame) {
    Transform* t = Node();
    std::vector<std::int64_t> frames;
    Tween::LocalMoveX(t, 1.0f, 0.1f).OnComplete([&] {
        frames.push_back(Time::frameCount());
        Tween::LocalMoveX(t, 0.0f, 0.1f).OnComplete([&] { frames.push_back(Time::frameCount()); });
    });
    Frames(20, 0.02);
    ASSERT_EQ(frames.size(), 2u);
    // 0.1 s is five frames of 0.02 s. Were the frame of the callback counted as well, the second
    // tween would end after four.
    EXPECT_EQ(frames[1] - frames[0], 5);
    EXPECT_EQ(t->localPosition().x, 0.0f);
}

TEST_F(TweenTest, ZeroDurationEndsOnTheNextUpdate) {
    Transform* t = Node();
    int completes = 0;
    Tween::LocalMoveX(t, 3.0f, 0.0f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completes; });
    // Both loops are over within this one frame, with a single completion.
    Frames(1);
    EXPECT_EQ(t->localPosition().x, 0.0f);  // two yoyo loops end where they began
    EXPECT_EQ(completes, 1);
}

TEST(SmallFunctionStorage, SmallCapturesStayInlineAndBigOnesStillWork) {
    int counter = 0;
    int* p = &counter;
    SmallFunction<void()> small = [p] { ++*p; };
    EXPECT_FALSE(small.onHeap());
    // Sixteen doubles are 128 bytes, too much for the inline storage, whereas the single pointer
    // above fits.
    struct Big {
        double values[16];
    } big{};
    big.values[3] = 2.0;
    SmallFunction<double()> heavy = [big] { return big.values[3]; };
    EXPECT_TRUE(heavy.onHeap());
    EXPECT_EQ(heavy(), 2.0);
    SmallFunction<void()> moved = std::move(small);
    moved();
    EXPECT_EQ(counter, 1);
    EXPECT_FALSE(static_cast<bool>(small));  // NOLINT: checking the moved-from state on purpose
    // Wrapping an empty std::function must give an empty SmallFunction; otherwise it would look
    // callable and then throw std::bad_function_call when called.
    std::function<void()> empty;
    SmallFunction<void()> fromEmpty = empty;
    EXPECT_FALSE(static_cast<bool>(fromEmpty));
}

}  // namespace
