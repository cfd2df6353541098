// Animator: event timing, triggers, Play, layers, transitions, rebinding, curves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "alloc_probe.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

struct Fired {
    std::string name;
    std::int64_t frame;
    double time;
};

class EventRecorder final : public Component, public IAnimationEventReceiver {
public:
    std::vector<Fired> fired;
    void OnAnimationEvent(std::string_view name) override {
        fired.push_back({std::string(name), Time::frameCount(), Time::timeAsDouble()});
    }
    [[nodiscard]] int Count(std::string_view name) const {
        int n = 0;
        for (const auto& f : fired) n += f.name == name ? 1 : 0;
        return n;
    }
};

// The monster's controller shape: a looping idle and an attack whose blow lands on an event.
std::shared_ptr<const AnimatorController> AttackController(float attackSpeed = 1.0f) {
    AnimatorControllerBuilder b("Zombie");
    b.Float("Speed").Float("MultiplyValueForAttack", 1.0f).Trigger("Attack").Trigger("Jump");
    b.Layer("Base Layer");
    b.State("Idle", 1.0f).Loop().Transition("Attack").When("Attack").Transition("Jump").When("Jump");
    b.State("Attack", 1.2f).Speed(attackSpeed).SpeedParameter("MultiplyValueForAttack").Event(0.6f, "AttackEnd");
    b.Transition("Idle").ExitTime(1.0f);
    b.State("Jump", 0.5f).Transition("Idle").ExitTime(1.0f);
    return b.Build();
}

class AnimatorTest : public WorldTest {
protected:
    void SetUp() override { Time::SetMaximumDeltaTime(2.0f); }

    struct Rig {
        GameObject* object;
        Animator* animator;
        EventRecorder* recorder;
    };
    Rig MakeRig(std::shared_ptr<const AnimatorController> controller) {
        GameObject* o = Make("Monster");
        auto* rec = o->AddComponent<EventRecorder>();
        auto* anim = o->AddComponent<Animator>(std::move(controller));
        return {o, anim, rec};
    }
};

// ---------------------------------------------------------------- event timing

struct TimingCase {
    float stateSpeed;
    float multiplier;  // the speed parameter, as Attack2X sets it
    double step;
};

void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << "speed " << c.stateSpeed << " x " << c.multiplier << ", step " << c.step;
}

class AnimationEventTiming : public AnimatorTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(AnimationEventTiming, FiresOnceAtClipTimeOverSpeed) {
    const TimingCase c = GetParam();
    Rig rig = MakeRig(AttackController(c.stateSpeed));
    Frames(1, c.step);  // starts; idle
    rig.animator->SetFloat("MultiplyValueForAttack", c.multiplier);

    const double m = static_cast<double>(c.stateSpeed) * c.multiplier;
    const double due = 0.6 / m;  // game seconds after the attack begins
    const double startTime = Time::timeAsDouble();
    const std::int64_t startFrame = Time::frameCount();
    rig.animator->SetTrigger("Attack");
    const auto expectedSteps = static_cast<std::int64_t>(std::ceil(due / c.step - 1e-6));

    for (int i = 0; i < 400 && rig.recorder->fired.empty(); ++i) world.Step(c.step);
    ASSERT_EQ(rig.recorder->fired.size(), 1u);
    EXPECT_EQ(rig.recorder->fired[0].frame - startFrame, expectedSteps);
    const double elapsed = rig.recorder->fired[0].time - startTime;
    EXPECT_GE(elapsed + 1e-6, due);
    EXPECT_LT(elapsed - c.step, due);

    // The clip ends, the state goes back to idle and the blow never lands twice.
    world.StepFrames(static_cast<int>(3.0 / c.step) + 2, c.step);
    EXPECT_EQ(rig.recorder->Count("AttackEnd"), 1);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

INSTANTIATE_TEST_SUITE_P(SpeedsAndSteps, AnimationEventTiming,
                         ::testing::Values(TimingCase{1.0f, 1.0f, 1.0 / 60.0},  // lands exactly on frame 36
                                           TimingCase{1.0f, 2.0f, 1.0 / 60.0},  // Attack2X: twice as early
                                           TimingCase{1.0f, 1.0f, 0.35},        // one step jumps over it
                                           TimingCase{2.0f, 1.0f, 0.1},
                                           TimingCase{0.5f, 1.0f, 1.0 / 30.0},
                                           TimingCase{1.5f, 1.0f, 0.25},
                                           TimingCase{1.0f, 2.0f, 0.7}));  // event and clip end in one step

// What happens to a pending blow when the attack changes under it, the way the monster's
// animator module drives the controller.
struct InterruptCase {
    const char* what;
    int atFrame;          // frames after the attack began
    float multiplier;     // "MultiplyValueForAttack" from then on
    bool restartAttack;   // idle from its start plus the trigger again (a new attack)
    bool playIdleOnly;    // the attack is cut off by the idle and nothing else
    std::vector<int> eventFrames;  // frames (after the first attack began) in which the blow lands
};

void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.what; }

class AttackInterrupted : public AnimatorTest, public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(AttackInterrupted, BlowLandsOnlyForTheAttackThatReachesIt) {
    const InterruptCase c = GetParam();
    Rig rig = MakeRig(AttackController());
    Frames(1);
    const std::int64_t start = Time::frameCount();
    rig.animator->SetTrigger("Attack");
    Frames(c.atFrame);
    Animator& a = *rig.animator;
    if (c.restartAttack) {  // Attack() / Attack2X()
        a.SetFloat("MultiplyValueForAttack", c.multiplier);
        a.SetFloat("Speed", 0.0f);
        a.Play("Idle");
        a.SetTrigger("Attack");
    } else if (c.playIdleOnly) {
        a.Play("Idle", -1, 0.0f);
    } else {
        a.SetFloat("MultiplyValueForAttack", c.multiplier);  // only the speed changes mid-clip
    }
    Frames(240);
    std::vector<int> frames;
    for (const Fired& f : rig.recorder->fired) frames.push_back(static_cast<int>(f.frame - start));
    EXPECT_EQ(frames, c.eventFrames);
}

// At 60 frames a second the 0.6 s blow of a fresh attack lands in its 36th frame.
INSTANTIATE_TEST_SUITE_P(
    StateChanges, AttackInterrupted,
    ::testing::Values(InterruptCase{"cut off by idle", 18, 1.0f, false, true, {}},
                      InterruptCase{"restarted: only the new attack lands", 18, 1.0f, true, false, {18 + 36}},
                      InterruptCase{"restarted twice as fast", 18, 2.0f, true, false, {18 + 18}},
                      // 0.3 s of clip played, the other 0.3 s at double speed take 0.15 s.
                      InterruptCase{"sped up mid-clip", 18, 2.0f, false, false, {18 + 9}},
                      InterruptCase{"slowed down mid-clip", 18, 0.5f, false, false, {18 + 36}},
                      // Restarted after the blow: both attacks land.
                      InterruptCase{"restarted after the blow", 40, 1.0f, true, false, {36, 40 + 36}}));

TEST_F(AnimatorTest, LoopingEventsOnFrameBoundariesFireOncePerLoop) {
    AnimatorControllerBuilder b("Walker");
    b.State("Walk", 1.0f).Loop().Event(0.5f, "Footstep").Event(1.0f, "LoopEnd");
    Rig rig = MakeRig(b.Build());
    Frames(1, 0.0);
    const std::int64_t start = Time::frameCount();
    world.StepFrames(12, 0.25);  // every event falls exactly on the end of a step
    std::vector<std::pair<std::string, int>> got;
    for (const Fired& f : rig.recorder->fired) got.emplace_back(f.name, static_cast<int>(f.frame - start));
    const std::vector<std::pair<std::string, int>> want{{"Footstep", 2}, {"LoopEnd", 4}, {"Footstep", 6},
                                                        {"LoopEnd", 8}, {"Footstep", 10}, {"LoopEnd", 12}};
    EXPECT_EQ(got, want);
}

TEST_F(AnimatorTest, EachAttackFiresItsOwnEvent) {
    Rig rig = MakeRig(AttackController());
    Frames(1);
    for (int attack = 0; attack < 3; ++attack) {
        rig.animator->SetTrigger("Attack");
        Frames(90);  // 1.5 s: the 1.2 s clip plays out and returns to idle
    }
    EXPECT_EQ(rig.recorder->Count("AttackEnd"), 3);
}

TEST_F(AnimatorTest, LoopingStateFiresOnEveryLoopAndPlaySkipsPassedEvents) {
    AnimatorControllerBuilder b("Walker");
    b.State("Walk", 1.0f).Loop().Event(0.25f, "Step").Event(0.75f, "Step");
    Rig rig = MakeRig(b.Build());
    Frames(1, 0.1);
    world.StepFrames(30, 0.1);  // 3.1 s of walking in all: steps at .25 .75 1.25 ... 2.75
    EXPECT_EQ(rig.recorder->Count("Step"), 6);

    rig.recorder->fired.clear();
    rig.animator->Play("Walk", 0, 0.5f);  // restarts half way: 0.25 is behind
    world.Step(0.3);                      // 0.5 -> 0.8 passes 0.75 only
    EXPECT_EQ(rig.recorder->Count("Step"), 1);
}

TEST_F(AnimatorTest, EventAtTheStartFiresOnEntryAndAgainOnRestart) {
    AnimatorControllerBuilder b("Reload");
    b.State("Idle", 1.0f).Loop();
    b.State("Reload", 2.0f).Event(0.0f, "ReloadStart").Event(2.0f, "ReloadEnd");
    Rig rig = MakeRig(b.Build());
    Frames(1);
    rig.animator->Play("Reload", 0, 0.0f);
    Frames(1);
    EXPECT_EQ(rig.recorder->Count("ReloadStart"), 1);
    Frames(130);  // past the end of the non-looping clip: the end event fires once
    EXPECT_EQ(rig.recorder->Count("ReloadEnd"), 1);
    rig.animator->Play("Reload", 0, 0.0f);
    Frames(1);
    EXPECT_EQ(rig.recorder->Count("ReloadStart"), 2);
}

TEST_F(AnimatorTest, ListenersHearEventsAndMayChangeTheState) {
    Rig rig = MakeRig(AttackController());
    Frames(1);
    int heard = 0;
    rig.animator->animationEvent().AddListener([&](std::string_view name) {
        if (name == "AttackEnd") {
            ++heard;
            rig.animator->Play("Idle", 0, 0.0f);  // cut the attack short from inside the event
        }
    });
    rig.animator->SetTrigger("Attack");
    Frames(60);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(rig.recorder->Count("AttackEnd"), 1);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, ReceiverAddedAfterTheAnimatorStartedHearsTheBlow) {
    GameObject* o = Make("Monster");
    auto* anim = o->AddComponent<Animator>(AttackController());
    Frames(2);
    auto* late = o->AddComponent<EventRecorder>();  // the attack module wires itself up later
    anim->SetTrigger("Attack");
    Frames(60);
    EXPECT_EQ(late->Count("AttackEnd"), 1);
    Object::Destroy(late);
    Frames(1);
    anim->SetTrigger("Attack");
    Frames(60);  // a destroyed receiver is simply skipped
}

// ---------------------------------------------------------------- triggers and conditions

TEST_F(AnimatorTest, TriggerIsConsumedOnceAndWaitsUntilAStateUsesIt) {
    Rig rig = MakeRig(AttackController());
    Frames(1);
    rig.animator->SetTrigger("Attack");
    rig.animator->SetTrigger("Attack");  // setting twice is still one attack
    Frames(1);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    EXPECT_FALSE(rig.animator->IsTriggerSet("Attack"));

    // The attack state has no transition on "Jump": the trigger waits for idle.
    rig.animator->SetTrigger("Jump");
    Frames(30);
    EXPECT_TRUE(rig.animator->IsTriggerSet("Jump"));
    Frames(60);  // the attack ends; idle takes the waiting trigger
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    EXPECT_FALSE(rig.animator->IsTriggerSet("Jump"));
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger) {
    Rig rig = MakeRig(AttackController());
    Frames(1);
    rig.animator->SetTrigger("Attack");
    rig.animator->ResetTrigger("Attack");
    Frames(5);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, ConditionsOnBoolFloatAndInt) {
    AnimatorControllerBuilder b("Player");
    b.Bool("Aimed").Float("Speed").Int("Gun");
    b.State("Idle").Loop().Transition("Aim").When("Aimed").Transition("Run").When("Speed", AnimatorConditionMode::Greater, 0.5f);
    b.State("Aim").Loop().Transition("Idle").When("Aimed", AnimatorConditionMode::IfNot);
    b.State("Run").Loop().Transition("Idle").When("Speed", AnimatorConditionMode::Less, 0.5f)
        .Transition("Shotgun").When("Gun", AnimatorConditionMode::Equals, 1.0f);
    b.State("Shotgun").Loop().Transition("Run").When("Gun", AnimatorConditionMode::NotEqual, 1.0f);
    Rig rig = MakeRig(b.Build());
    Animator& a = *rig.animator;
    Frames(1);
    const auto state = [&] { return std::string(a.GetCurrentAnimatorStateInfo(0).name); };

    a.SetBool("Aimed", true);
    Frames(1);
    EXPECT_EQ(state(), "Aim");
    EXPECT_TRUE(a.GetBool("Aimed"));  // bools are not consumed
    a.SetBool("Aimed", false);
    Frames(1);
    EXPECT_EQ(state(), "Idle");
    a.SetFloat("Speed", 0.5f);  // not above the threshold
    Frames(1);
    EXPECT_EQ(state(), "Idle");
    a.SetFloat("Speed", 1.0f);
    Frames(1);
    EXPECT_EQ(state(), "Run");
    a.SetInteger("Gun", 1);
    Frames(1);
    EXPECT_EQ(state(), "Shotgun");
    a.SetInteger("Gun", 2);
    Frames(1);
    EXPECT_EQ(state(), "Run");
    // One transition per step: Run -> Idle needs another step after the speed drops.
    a.SetFloat("Speed", 0.0f);
    Frames(1);
    EXPECT_EQ(state(), "Idle");
}

TEST_F(AnimatorTest, DampedFloatsEaseTowardTheirValueAtAnyFrameRate) {
    // The body driver turning on the spot eases "Forward" from a full walk to 0 over 0.1 s.
    AnimatorControllerBuilder b("Locomotion");
    b.Float("Forward").Float("Turn").Trigger("Shoot");
    b.State("Idle").Loop().Transition("Shoot").When("Shoot");
    b.State("Shoot", 0.3f).Transition("Idle").ExitTime(1.0f);
    Rig rig = MakeRig(b.Build());
    Animator& a = *rig.animator;
    const int forward = a.GetParameterIndex("Forward");
    ASSERT_GE(forward, 0);

    struct Rate {
        float step;
        int frames;  // 0.5 s at that rate
    };
    std::vector<float> afterTenthOfASecond;
    for (const Rate r : {Rate{0.01f, 50}, Rate{1.0f / 60.0f, 30}, Rate{0.05f, 10}}) {
        SCOPED_TRACE(r.step);
        a.SetFloat(forward, 1.0f);
        float previous = 1.0f;
        for (int i = 1; i <= r.frames; ++i) {
            a.SetFloat("Forward", 0.0f, 0.1f, r.step);
            const float now = a.GetFloat("Forward");
            EXPECT_LE(now, previous);  // heads down and never overshoots below the target
            EXPECT_GE(now, 0.0f);
            previous = now;
            if (std::fabs(static_cast<float>(i) * r.step - 0.1f) < 1e-4f) afterTenthOfASecond.push_back(now);
        }
        EXPECT_LT(previous, 0.02f);
    }
    // Not set at once, and about the same after 0.1 s whatever the frame length.
    ASSERT_EQ(afterTenthOfASecond.size(), 3u);
    for (const float v : afterTenthOfASecond) EXPECT_NEAR(v, afterTenthOfASecond[0], 0.03f);
    EXPECT_GT(afterTenthOfASecond[0], 0.2f);
    EXPECT_LT(afterTenthOfASecond[0], 0.7f);

    // A zero damp time sets the value; a plain set forgets the motion of the damping.
    a.SetFloat(forward, 0.0f, 0.0f, 0.02f);
    EXPECT_FLOAT_EQ(a.GetFloat("Forward"), 0.0f);
    a.SetFloat(forward, 1.0f);
    a.SetFloat(forward, 1.0f, 0.1f, 0.02f);
    EXPECT_FLOAT_EQ(a.GetFloat("Forward"), 1.0f);

    // Triggers by index, for code that shoots every few frames; other types are left alone.
    Frames(1);
    a.SetTrigger(forward);
    a.SetTrigger(a.GetParameterIndex("Shoot"));
    Frames(1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Shoot"));
    EXPECT_FLOAT_EQ(a.GetFloat("Forward"), 1.0f);
}

TEST_F(AnimatorTest, AnyStateTransitionsAndSelfRestart) {
    AnimatorControllerBuilder b("Shake");
    b.Trigger("Big").Trigger("Small");
    b.State("cameraShakeIdle").Loop();
    b.State("Big", 0.5f).Event(0.0f, "BigStart").Transition("cameraShakeIdle").ExitTime(1.0f);
    b.State("Small", 0.2f).Event(0.0f, "SmallStart").Transition("cameraShakeIdle").ExitTime(1.0f);
    b.AnyStateTransition("Big").When("Big");
    b.AnyStateTransition("Small", false).When("Small");
    Rig rig = MakeRig(b.Build());
    Frames(1);
    // A big shot sets both triggers in one frame: the big shake runs first, the small one
    // interrupts it on the next step.
    rig.animator->SetTrigger("Big");
    rig.animator->SetTrigger("Small");
    Frames(1);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Big"));
    Frames(1);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Small"));
    // "Small" may not restart itself: a trigger set while it plays waits.
    rig.animator->SetTrigger("Small");
    Frames(1);
    EXPECT_TRUE(rig.animator->IsTriggerSet("Small"));
    Frames(30);
    EXPECT_EQ(rig.recorder->Count("BigStart"), 1);
    EXPECT_EQ(rig.recorder->Count("SmallStart"), 2);
}

TEST_F(AnimatorTest, ExitTimeCarriesTheRestOfTheStepIntoTheNextState) {
    AnimatorControllerBuilder b("Chain");
    b.State("A", 1.0f).Transition("B").ExitTime(1.0f);
    b.State("B", 2.0f).Event(0.1f, "B");
    Rig rig = MakeRig(b.Build());
    Frames(1, 0.0);
    world.StepFrames(4, 0.3);  // A ends at 1.0 inside the fourth step; B has run 0.2
    const AnimatorStateInfo info = rig.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("B"));
    EXPECT_NEAR(info.normalizedTime * info.length, 0.2f, 1e-4f);
    EXPECT_EQ(rig.recorder->Count("B"), 1);
}

TEST_F(AnimatorTest, LoopingExitTimeBelowOneWaitsForTheNextLoopMark) {
    AnimatorControllerBuilder b("Loop");
    b.Bool("Go");
    b.State("A", 1.0f).Loop().Transition("B").When("Go").ExitTime(0.5f);
    b.State("B");
    Rig rig = MakeRig(b.Build());
    Frames(1, 0.0);
    world.StepFrames(7, 0.1);  // A at 0.7, past this loop's mark
    rig.animator->SetBool("Go", true);
    world.StepFrames(7, 0.1);  // 1.4: not yet
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
    world.StepFrames(1, 0.1);  // 1.5: the next mark
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
}

// ---------------------------------------------------------------- Play and layers

TEST_F(AnimatorTest, PlayFromANormalisedTime) {
    Rig rig = MakeRig(AttackController());
    Frames(1);
    rig.animator->Play("Attack", 0, 0.25f);
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-6f);
    world.Step(0.12);  // 0.3 s + 0.12 s of a 1.2 s clip
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.35f, 1e-4f);
    EXPECT_EQ(rig.recorder->Count("AttackEnd"), 0);

    // Without a time, a state already playing carries on; another state starts from 0.
    rig.animator->Play("Attack");
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.35f, 1e-4f);
    rig.animator->Play("Idle");
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, UnknownStateWarnsAndChangesNothing) {
    LogCapture log;
    Rig rig = MakeRig(AttackController());
    rig.animator->Play("Dance", 0, 0.0f);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(log.ContainsFragment("no state named \"Dance\""));
}

TEST_F(AnimatorTest, LayersByNameWeightsAndPlayOnEveryLayer) {
    AnimatorControllerBuilder b("Upper");
    b.Trigger("Shoot").Trigger("ReloadPistol");
    b.Layer("Base Layer").State("Idle").Loop();
    b.Layer("Shoot", 1.0f).State("Idle").Loop().Transition("Fire").When("Shoot");
    b.State("Fire", 0.2f).Transition("Idle").ExitTime(1.0f);
    b.Layer("Reload", 0.0f).State("Idle").Loop().Transition("Reload").When("ReloadPistol");
    b.State("Reload", 1.5f);
    Rig rig = MakeRig(b.Build());
    Animator& a = *rig.animator;
    EXPECT_EQ(a.layerCount(), 3);
    EXPECT_EQ(a.GetLayerIndex("Shoot"), 1);
    EXPECT_EQ(a.GetLayerIndex("Reload"), 2);
    EXPECT_EQ(a.GetLayerIndex("Missing"), -1);
    EXPECT_EQ(a.GetLayerName(2), "Reload");
    EXPECT_EQ(a.GetLayerWeight(2), 0.0f);
    a.SetLayerWeight(2, 3.0f);
    EXPECT_EQ(a.GetLayerWeight(2), 1.0f);

    Frames(1);
    a.SetTrigger("Shoot");
    a.SetTrigger("ReloadPistol");
    Frames(1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(1).IsName("Fire"));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(2).IsName("Reload"));
    a.Play("Idle", -1, 0.0f);  // every layer with an "Idle"
    for (int layer = 0; layer < 3; ++layer) {
        EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(layer).IsName("Idle")) << layer;
    }
    a.Play("Fire", a.GetLayerIndex("Shoot"), 0.0f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(1).IsName("Fire"));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(2).IsName("Idle"));
}

// ---------------------------------------------------------------- enable, rebind, time

TEST_F(AnimatorTest, DisabledAnimatorHoldsAndReenablingRebinds) {
    Rig rig = MakeRig(AttackController());
    Frames(1);
    rig.animator->SetFloat("Speed", 1.0f);
    rig.animator->Play("Attack", 0, 0.0f);
    rig.animator->SetEnabled(false);
    Frames(120);
    EXPECT_EQ(rig.recorder->Count("AttackEnd"), 0);
    rig.animator->SetEnabled(true);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(rig.animator->GetFloat("Speed"), 0.0f);

    rig.animator->keepAnimatorStateOnDisable = true;
    rig.animator->Play("Attack", 0, 0.0f);
    rig.animator->SetEnabled(false);
    rig.animator->SetEnabled(true);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
}

TEST_F(AnimatorTest, ScaledTimeAndUnscaledMode) {
    Rig rig = MakeRig(AttackController());
    Frames(1);
    Time::SetTimeScale(0.0f);
    rig.animator->Play("Attack", 0, 0.0f);
    Frames(60);
    EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    rig.animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Frames(60);
    EXPECT_EQ(rig.recorder->Count("AttackEnd"), 1);
    Time::SetTimeScale(1.0f);
}

// ---------------------------------------------------------------- curves

TEST_F(AnimatorTest, StateCurvesMoveTheTransformAndIdleRestoresThePose) {
    AnimatorControllerBuilder b("CameraShake");
    b.Trigger("Vertical");
    b.State("Idle").Loop().Transition("Vertical").When("Vertical");
    b.State("Vertical", 0.4f)
        .PositionKey(0.0f, {0, 0, 0})
        .PositionKey(0.2f, {0, 0.5f, 0})
        .PositionKey(0.4f, {0, 0, 0})
        .RotationKey(0.0f, {0, 0, 0})
        .RotationKey(0.2f, {0, 0, 10})
        .Transition("Idle")
        .ExitTime(1.0f);
    GameObject* mount = Make("Mount");
    GameObject* shake = Make("Shake", mount->transform());
    shake->transform()->SetLocalPosition({1, 2, 3});
    auto* anim = shake->AddComponent<Animator>(b.Build());
    Frames(1, 0.1);
    EXPECT_EQ(shake->transform()->localPosition(), (Vector3{1, 2, 3}));  // idle writes the rest pose
    anim->SetTrigger("Vertical");
    world.Step(0.1);
    EXPECT_NEAR(shake->transform()->localPosition().y, 0.25f, 1e-5f);
    EXPECT_NEAR(shake->transform()->localPosition().x, 0.0f, 1e-5f);
    world.Step(0.1);
    EXPECT_NEAR(shake->transform()->localEulerAngles().z, 10.0f, 1e-3f);
    world.StepFrames(3, 0.1);  // back in idle
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(shake->transform()->localPosition(), (Vector3{1, 2, 3}));
    EXPECT_NEAR(Quaternion::Angle(shake->transform()->localRotation(), Quaternion::identity()), 0.0f, 1e-3f);
}

// ---------------------------------------------------------------- cost

TEST_F(AnimatorTest, SteadyPlayAllocatesNothing) {
    std::vector<Animator*> animators;
    for (int i = 0; i < 50; ++i) {
        GameObject* o = Make("M");
        o->AddComponent<EventRecorder>()->fired.reserve(64);
        animators.push_back(o->AddComponent<Animator>(AttackController()));
    }
    Frames(2);
    for (int round = 0; round < 2; ++round) {  // warm-up round, then the measured one
        Brannock::Testing::AllocationProbe probe;
        for (int f = 0; f < 120; ++f) {
            if (f % 40 == 0) {
                for (Animator* a : animators) {
                    a->SetFloat("MultiplyValueForAttack", 2.0f);
                    a->Play("Idle", -1, 0.0f);
                    a->SetTrigger("Attack");
                }
            }
            world.Step(kFrame);
        }
        if (round == 1) {
            EXPECT_EQ(probe.Count(), 0u);
        }
    }
    EXPECT_EQ(AnimationSystem::Of(world).animatorCount(), 50);
}

TEST_F(AnimatorTest, CopiesPlayIndependently) {
    Rig rig = MakeRig(AttackController());
    Frames(1);
    GameObject* copy = Instantiate(*rig.object);
    auto* other = copy->GetComponent<Animator>();
    ASSERT_NE(other, nullptr);
    rig.animator->SetTrigger("Attack");
    Frames(1);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    EXPECT_TRUE(other->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

}  // namespace
