// The monster state machine driven through scripted modules: which state follows which, how
// soon, and that a dead monster never acts again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "monsters/character_animator_module.h"
#include "monsters/character_attack_module.h"
#include "monsters/character_driving_module.h"
#include "monsters/character_mode_module.h"
#include "monsters/fsm/zombie_fsm.h"
#include "monsters/not_implemented.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "player/player_config.h"
#include "support/world_fixture.h"

namespace Brannock::Testing {
namespace {

namespace B = VeldmarkStudio::Brannock;
using State = B::ZombieFSM::State;

// Driving whose answers the test sets.
struct ScriptedDriving final : B::ICharacterDrivingModule {
    // The tests write these answers directly and the machine reads them through the overrides. The
    // defaults describe a monster on its way, out of reach and outside its leap area, so a freshly
    // built machine has no cause to strike or leap.
    B::DrivingState state = B::DrivingState::Move;
    bool attackArea = false;
    bool jumpArea = false;
    bool recharge = false;
    B::JumpState jumpState = B::JumpState::None;
    bool running = false;
    // Counts of the calls received. Tests mostly compare them with an earlier reading, because
    // building the machine already uses up some of them.
    int stops = 0, runs = 0, moves = 0, leaps = 0, distanceUpdates = 0;
    Engine::Transform* destination = nullptr;
    Engine::Event<> reach, jump;

    [[nodiscard]] B::DrivingState State() const override { return state; }
    // Stop and Run also flip `running`, so a test can ask whether the agent stands or walks now,
    // which the counts alone would not tell.
    void Stop() override { ++stops; running = false; }
    void Run() override { ++runs; running = true; }
    void UpdateDistanceToDestination() override { ++distanceUpdates; }
    void MoveToDestination() override { ++moves; }
    [[nodiscard]] bool CheckAttackArea() override { return attackArea; }
    [[nodiscard]] float Speed() const override { return 3.0f; }
    [[nodiscard]] Engine::Transform* Destination() const override { return destination; }
    void SetDestination(Engine::Transform* d) override { destination = d; }
    [[nodiscard]] Engine::Event<>& ReachDestinationEvent() override { return reach; }
    void JumpToDestination() override {
        if (jumpState == B::JumpState::None && jumpArea && recharge) {
            ++leaps;
            jumpState = B::JumpState::Jumping;
        }
    }
    [[nodiscard]] bool CheckJumpArea() override { return jumpArea; }
    [[nodiscard]] bool Recharge() const override { return recharge; }
    [[nodiscard]] B::JumpState JumpState() const override { return jumpState; }
    [[nodiscard]] Engine::Event<>& JumpEvent() override { return jump; }
};

// Counts each call and takes on the new state at once, with no clip to wait for. Attack and
// Attack2X both lead to the Attack state, so only their counters tell them apart.
struct RecordingAnimator final : B::ICharacterAnimatorModule {
    B::AnimatorState state = B::AnimatorState::Idle;
    int idles = 0, moves = 0, attacks = 0, attacks2x = 0, jumps = 0;
    [[nodiscard]] B::AnimatorState State() const override { return state; }
    void Idle() override { ++idles; state = B::AnimatorState::Idle; }
    void Move(float) override { ++moves; state = B::AnimatorState::Move; }
    void Attack() override { ++attacks; state = B::AnimatorState::Attack; }
    void Attack2X() override { ++attacks2x; state = B::AnimatorState::Attack; }
    void Jump() override { ++jumps; state = B::AnimatorState::Jump; }
};

// Counts calls, not blows: neither attack looks at `attackStart` or the delay, so a machine that
// calls once per frame raises the count once per frame.
struct RecordingAttack final : B::ICharacterAttackModule {
    bool attackStart = false;
    float delay = 2.0f;
    int calm = 0, angry = 0, immediate = 0;
    [[nodiscard]] bool AttackStart() const override { return attackStart; }
    void SetAttackStart(bool v) override { attackStart = v; }
    [[nodiscard]] float AttackDelay() const override { return delay; }
    void SetAttackDelay(float v) override { delay = v; }
    void Attack(B::ICharacterAnimatorModule&) override { ++calm; }
    void Attack2X(B::ICharacterAnimatorModule&) override { ++angry; }
    void ImmediatelyAttack() override { ++immediate; }
};

// A mode module that only counts its ticks. It is handed over by Build(true) alone, and a tick
// count that stands still shows that the machine has stopped driving it.
struct CountingMode final : B::ICharacterModeModule {
    ModeEvent event;
    int ticks = 0;
    [[nodiscard]] ModeEvent& ActivateModeEvent() override { return event; }
    void Tick() override { ++ticks; }
};

class ZombieFsmTest : public WorldTest {
protected:
    B::ZombieFSM* fsm = nullptr;
    ScriptedDriving* driving = nullptr;
    RecordingAnimator* animator = nullptr;
    RecordingAttack* attack = nullptr;
    CountingMode* mode = nullptr;

    // Puts a new machine in the world and points the fixture at it and its modules. With `named`
    // set it uses the form of SetFSM that takes a mode as well; otherwise `mode` is left as it
    // was.
    void Build(bool named = false) {
        fsm = Make("Monster")->AddComponent<B::ZombieFSM>();
        auto d = std::make_unique<ScriptedDriving>();
        auto a = std::make_unique<RecordingAnimator>();
        auto k = std::make_unique<RecordingAttack>();
        // The raw pointers have to be taken before the moves below, which hand the modules over to
        // SetFSM.
        driving = d.get();
        animator = a.get();
        attack = k.get();
        if (named) {
            auto m = std::make_unique<CountingMode>();
            mode = m.get();
            fsm->SetFSM("Player", std::move(d), std::move(a), std::move(k), std::move(m));
        } else {
            fsm->SetFSM("Player", std::move(d), std::move(a), std::move(k));
        }
    }
    // The tag is what makes this a target, not the object's name: tests drop the player and bring
    // it back by changing the tag alone.
    Engine::GameObject* Player() {
        Engine::GameObject* p = Make("Player");
        p->SetTag("Player");
        return p;
    }
    // Sixty frames make a second. Adding a half rounds to the nearest frame, so 0.3 s gives 18
    // frames even if the product comes out a hair below 18.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    // Runs frames until the machine is in `s`; returns the seconds it took, or -1 after `limit`.
    double SecondsUntil(State s, double limit = 2.0) {
        // The state is checked before each frame, so a state already reached returns 0. The bound
        // is inclusive: a limit of 0.2 s looks at the state 13 times, the last time after 12
        // frames.
        for (int i = 0; i <= static_cast<int>(limit * 60.0); ++i) {
            if (fsm->FSM_State == s) return i / 60.0;
            Frames(1);
        }
        // A negative result can't be mistaken for a time, so callers test for a timeout by
        // requiring at least 0.
        return -1.0;
    }
};

TEST_F(ZombieFsmTest, IdlesWithoutAPlayerAndTracksWithinAFewTenthsOnceOneIsTagged) {
    Build();
    EXPECT_EQ(fsm->FSM_State, State::Idle);
    EXPECT_EQ(driving->stops, 1);  // Idle stands the agent
    EXPECT_EQ(animator->idles, 1);
    Seconds(1.0);
    EXPECT_EQ(fsm->FSM_State, State::Idle);
    EXPECT_EQ(fsm->Target(), nullptr);

    Engine::GameObject* player = Player();
    // One target search (every 0.2 s) plus one idle check (every 0.1 s) at most.
    const double took = SecondsUntil(State::Tracking);
    ASSERT_GE(took, 0.0);
    // Times come in steps of 1/60 s, so 0.31 lets through 18 frames (0.3 s) and rejects 19 (about
    // 0.317 s).
    EXPECT_LE(took, 0.31);
    EXPECT_EQ(fsm->Target(), player->transform());
    EXPECT_EQ(driving->destination, player->transform());
    EXPECT_TRUE(driving->running);
    EXPECT_EQ(animator->moves, 1);
    // ImmediatelyAttack has been called exactly once by the time the machine is tracking.
    EXPECT_EQ(attack->immediate, 1);

    // Tracking heads for the player every 0.1 s.
    const int movesBefore = driving->moves;
    Seconds(1.0);
    // One second at a step of 0.1 s gives 10 moves; the tolerance of one covers where the steps
    // fall against the window's edges.
    EXPECT_NEAR(driving->moves - movesBefore, 10, 1);

    // A player that is no longer tagged (dead) is dropped: back to Idle and standing.
    player->SetTag("DeadPlayer");
    const double lost = SecondsUntil(State::Idle);
    ASSERT_GE(lost, 0.0);
    EXPECT_LE(lost, 0.31);
    EXPECT_FALSE(driving->running);
    EXPECT_EQ(fsm->Target(), nullptr);
    // Dropping the target must reach the driving module too, or it would keep heading for a player
    // the machine has let go.
    EXPECT_EQ(driving->destination, nullptr);

    // And taken up again after a resurrection.
    player->SetTag("Player");
    EXPECT_GE(SecondsUntil(State::Tracking), 0.0);
}

TEST_F(ZombieFsmTest, AttacksInReachCalmOrAngryAndTracksAgainWhenThePlayerStepsAway) {
    struct Case {
        bool angry;
        int calm, doubled;
    };
    for (const Case c : {Case{false, 1, 0}, Case{true, 0, 1}}) {
        SCOPED_TRACE(c.angry ? "angry" : "calm");
        Build();
        Player();
        ASSERT_GE(SecondsUntil(State::Tracking), 0.0);
        fsm->SetIsAngry(c.angry);
        // Reach and standing are set together before the next frame, so the machine never sees one
        // without the other.
        driving->attackArea = true;
        driving->state = B::DrivingState::Stand;
        ASSERT_GE(SecondsUntil(State::Attacking, 0.2), 0.0);
        Frames(10);
        // One call per frame; the attack module decides when a blow is due.
        EXPECT_NEAR(attack->calm, 10 * c.calm, 1);
        // In the calm round this expects 0 and the line above 10; in the angry round it is the
        // other way round. The tolerance of one leaves room for the frame in which the state
        // changed.
        EXPECT_NEAR(attack->angry, 10 * c.doubled, 1);

        // The reach event arms the attack module.
        attack->attackStart = false;
        // No frame runs between the event and the check, so the flag must be raised by the
        // listener itself and not by a later step of the machine.
        driving->reach.Invoke();
        EXPECT_TRUE(attack->attackStart);

        driving->attackArea = false;
        driving->state = B::DrivingState::Move;
        // Read just before the change, since Idle has already been played when the machine was
        // built.
        const int idles = animator->idles;
        Frames(1);
        EXPECT_EQ(fsm->FSM_State, State::Tracking);
        EXPECT_FALSE(attack->attackStart);
        EXPECT_EQ(animator->idles, idles + 1);
        // The frame after Destroy lets the old machine go before the next round builds its own and
        // repoints the fixture.
        Engine::Object::Destroy(fsm->gameObject());
        Frames(1);
    }
}

TEST_F(ZombieFsmTest, ALeapEndsInAttackingOnlyWhenItLandsInReach) {
    struct Case {
        const char* name;
        bool landsInReach;
        State after;
    };
    for (const Case c : {Case{"lands in reach", true, State::Attacking}, Case{"lands short", false, State::Tracking}}) {
        SCOPED_TRACE(c.name);
        Build();
        Player();
        ASSERT_GE(SecondsUntil(State::Tracking), 0.0);
        driving->jumpArea = true;
        Seconds(0.3);
        EXPECT_EQ(fsm->FSM_State, State::Tracking);  // in the jump area but not recharged

        driving->recharge = true;
        ASSERT_GE(SecondsUntil(State::Jumping, 0.2), 0.0);
        EXPECT_EQ(animator->jumps, 1);
        EXPECT_FALSE(driving->running);  // the agent is off during the leap
        Frames(1);
        EXPECT_EQ(driving->leaps, 1);
        // Without recharge no second leap can follow the landing, so the state after it depends on
        // reach alone.
        driving->recharge = false;
        Frames(20);
        EXPECT_EQ(fsm->FSM_State, State::Jumping);  // still in the air

        // All the answers for the landing change between two frames. Ending the leap a frame
        // before reach is set would send the case that lands in reach to Tracking.
        driving->jumpArea = false;
        driving->attackArea = c.landsInReach;
        driving->state = c.landsInReach ? B::DrivingState::Stand : B::DrivingState::Move;
        driving->jumpState = B::JumpState::None;
        Frames(1);
        EXPECT_EQ(fsm->FSM_State, c.after);
        Engine::Object::Destroy(fsm->gameObject());
        Frames(1);
    }
}

TEST_F(ZombieFsmTest, ADeadMonsterStopsAtTheNextStepAndNeverActsAgain) {
    Build(true);
    Player();
    ASSERT_GE(SecondsUntil(State::Tracking), 0.0);
    driving->attackArea = true;
    driving->state = B::DrivingState::Stand;
    ASSERT_GE(SecondsUntil(State::Attacking, 0.2), 0.0);
    Frames(3);
    const int ticks = mode->ticks;
    EXPECT_GT(ticks, 0);

    fsm->SetIsDead(true);  // before any shut-down
    // The flag alone must end the routine: Shotdown is not called until the end of this test, and
    // one frame is all the routine gets to notice.
    Frames(1);
    EXPECT_FALSE(fsm->IsStateRoutineRunning());
    const int calm = attack->calm;
    const int changes = fsm->StateChanges();
    const int updates = driving->distanceUpdates;
    const int moves = driving->moves;
    // Gives a living machine a changed answer to react to, so the unchanged counts below mean it
    // no longer asks.
    driving->state = B::DrivingState::Move;
    Seconds(2.0);
    EXPECT_EQ(attack->calm, calm);
    EXPECT_EQ(fsm->StateChanges(), changes);
    EXPECT_EQ(mode->ticks, ticks);
    EXPECT_EQ(driving->distanceUpdates, updates);
    EXPECT_EQ(driving->moves, moves);
    // Death freezes the state where it was; the machine does not fall back to Idle.
    EXPECT_EQ(fsm->FSM_State, State::Attacking);

    Engine::LogCapture log;
    fsm->Shotdown();
    // The routine has ended by itself, yet the shut-down must not report a null one. That line
    // belongs to a machine that was never started.
    EXPECT_FALSE(log.Contains("[Shotdown 호출]  FSM_Coroutine 이 null 이다."));
}

TEST_F(ZombieFsmTest, ADeadIdleMonsterDoesNotWalkWhenThePlayerAppears) {
    Build();
    Seconds(0.3);
    fsm->SetIsDead(true);
    fsm->Shotdown();
    const int runs = driving->runs;
    Player();
    // A living machine would be tracking within 0.31 s, so a full second leaves no doubt that this
    // one stays put.
    Seconds(1.0);
    EXPECT_EQ(fsm->FSM_State, State::Idle);
    EXPECT_EQ(driving->runs, runs);
    EXPECT_NE(fsm->Target(), nullptr);  // the search goes on after death
}

TEST_F(ZombieFsmTest, ShutDownOfAMachineNeverStartedLogsAndThePlayerFormIsRefused) {
    // SetFSM is never called on this one, so there is no routine to stop and Shotdown has to cope
    // with that and log it.
    auto* bare = Make("Monster")->AddComponent<B::ZombieFSM>();
    Engine::LogCapture log;
    bare->Shotdown();
    EXPECT_TRUE(log.Contains("[Shotdown 호출]  FSM_Coroutine 이 null 이다."));
    // The PlayerConfig in fifth place selects the refused form; the three modules are the same
    // kind that Build passes without trouble.
    EXPECT_THROW(bare->SetFSM("Player", std::make_unique<ScriptedDriving>(), std::make_unique<RecordingAnimator>(),
                              std::make_unique<RecordingAttack>(), B::PlayerConfig{}),
                 B::NotImplementedException);
}

// A monster already in reach (or in its leap area) when it takes up the player goes from
// Tracking straight on within the same step; the machine must still hold the routine that runs,
// or shutting it down leaves that routine striking and leaping.
TEST_F(ZombieFsmTest, AStraightOnChangeIsStillStoppedByShutDown) {
    struct Case {
        const char* name;
        bool inReach, inLeapArea;
        State reached;
    };
    for (const Case c : {Case{"in reach", true, false, State::Attacking}, Case{"in leap area", false, true, State::Jumping}}) {
        SCOPED_TRACE(c.name);
        Build();
        // The answers are set before the player exists, so the very first tracking step already
        // finds the monster in reach or ready to leap.
        driving->attackArea = c.inReach;
        driving->state = c.inReach ? B::DrivingState::Stand : B::DrivingState::Move;
        driving->jumpArea = c.inLeapArea;
        driving->recharge = c.inLeapArea;
        Engine::GameObject* player = Player();
        // Waits for the final state directly, since Tracking may come and go within one step and
        // never be seen between frames.
        ASSERT_GE(SecondsUntil(c.reached, 0.5), 0.0);
        Frames(1);
        EXPECT_TRUE(fsm->IsStateRoutineRunning());

        fsm->Shotdown();
        // What would move a running routine on: the player steps away, the leap lands short.
        driving->attackArea = false;
        driving->state = B::DrivingState::Move;
        driving->jumpArea = false;
        driving->jumpState = B::JumpState::None;
        const int strikes = attack->calm;
        const int changes = fsm->StateChanges();
        Frames(30);
        EXPECT_FALSE(fsm->IsStateRoutineRunning());
        EXPECT_EQ(fsm->FSM_State, c.reached);
        EXPECT_EQ(fsm->StateChanges(), changes);
        EXPECT_EQ(attack->calm, strikes);
        Engine::Object::Destroy(fsm->gameObject());
        // The player goes too; otherwise the next round's machine could find it before that
        // round's own player is made.
        Engine::Object::Destroy(player);
        Frames(1);
    }
}

}  // namespace
}  // namespace Brannock::Testing
