// Driving modules on a real navigation mesh with a player stand-in: approach boost, reach,
// leap timing and the rush's ray test.
#include <gtest/gtest.h>

#include <memory>

#include "monsters/driving/jump_attack_zombie_driving_module.h"
#include "monsters/driving/walk_zombie_driving_module.h"
#include "monsters/monster_test_world.h"
#include "monsters/not_implemented.h"
#include "player/jump_controller.h"

namespace Brannock::Testing {
namespace {

namespace B = VeldmarkStudio::Brannock;
using Engine::Vector3;

// Drives a module by hand on a real agent, with no state machine in between, so the tests decide
// when a distance is measured and when a step or leap is asked for. The player is a plain object
// that gets moved by setting its position.
class DrivingTest : public MonsterWorldTest {
protected:
    void SetUp() override { Ground(112.0f); }

    // The body is placed before the agent is added, so the agent starts from the requested point.
    // The frame that follows lets the world take in the new component before a module is made on
    // it.
    Engine::NavMeshAgent* MonsterAt(Vector3 at) {
        Engine::GameObject* m = Make("Monster");
        m->transform()->SetPosition(at);
        Engine::NavMeshAgent* agent = m->AddComponent<Engine::NavMeshAgent>();
        Frames(1);
        return agent;
    }
    // Measures first and moves second, so that the move is decided on where the player is now and
    // not on where it stood a step earlier.
    static void Step(B::ICharacterDrivingModule& d) {
        d.UpdateDistanceToDestination();
        d.MoveToDestination();
    }
};

TEST_F(DrivingTest, FarMonstersCloseInAtSpeedThirtyExceptThrowers) {
    struct Case {
        const char* name;
        bool thrower;
        float speedFar, speedNear;
    };
    // The walker is checked at 50 units (speed 30) and again at 39 (speed 3), so its boost must
    // end somewhere between the two. The thrower keeps 3 at both.
    for (const Case c : {Case{"walker", false, 30.0f, 3.0f}, Case{"thrower", true, 3.0f, 3.0f}}) {
        SCOPED_TRACE(c.name);
        MonsterSettings* record = Record(c.thrower ? ID::ThrowZombie : ID::WeakZombie, 3.0f, 2.0f);
        Engine::GameObject* player = Player({50.0f, 0.0f, 0.0f});
        Engine::NavMeshAgent* agent = MonsterAt({0.0f, 0.0f, 0.0f});
        std::unique_ptr<B::WalkZombieDrivingModule> d;
        if (c.thrower) {
            d = std::make_unique<B::ThrowZombieDrivingModule>(agent, agent->transform(), player->transform(), *record);
        } else {
            d = std::make_unique<B::WalkZombieDrivingModule>(agent, agent->transform(), player->transform(), *record);
        }
        // Nothing has been stepped yet, so the record's stopping distance of 2 must have reached
        // the agent while the module was being made.
        EXPECT_FLOAT_EQ(agent->stoppingDistance(), 2.0f);
        Step(*d);
        EXPECT_FLOAT_EQ(d->Speed(), c.speedFar);
        EXPECT_EQ(d->State(), B::DrivingState::Move);
        player->transform()->SetPosition({39.0f, 0.0f, 0.0f});
        Step(*d);
        EXPECT_FLOAT_EQ(d->Speed(), c.speedNear);
        EXPECT_FLOAT_EQ(d->Speed(), d->DefaultSpeed());
        // Both bodies go before the next case makes its own pair, and the frame lets the
        // destruction take effect.
        Engine::Object::Destroy(player);
        Engine::Object::Destroy(agent->gameObject());
        Frames(1);
    }
}

TEST_F(DrivingTest, InReachTheMonsterStandsFacesThePlayerAndReportsEveryStep) {
    MonsterSettings* record = Record(ID::WeakZombie, 3.0f, 2.0f);
    // The player is sqrt(1.5² + 0.5²) = 1.58 units away, inside the stopping distance of 2. The
    // facing expected below is this offset normalised: 1.5 / 1.58 = 0.949 along x.
    Engine::GameObject* player = Player({1.5f, 0.0f, 0.5f});
    Engine::NavMeshAgent* agent = MonsterAt({0.0f, 0.0f, 0.0f});
    B::WalkZombieDrivingModule d(agent, agent->transform(), player->transform(), *record);
    int reached = 0;
    d.ReachDestinationEvent().AddListener([&] { ++reached; });
    // Three steps in reach must give three reports: the event is raised for every such step, not
    // just on arrival.
    for (int i = 0; i < 3; ++i) Step(d);
    EXPECT_EQ(reached, 3);
    EXPECT_EQ(d.State(), B::DrivingState::Stand);
    EXPECT_TRUE(d.CheckAttackArea());
    const Vector3 forward = agent->transform()->forward();
    EXPECT_NEAR(forward.x, 1.5f / std::sqrt(2.5f), 1e-3f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);  // turned without tilting

    player->transform()->SetPosition({5.0f, 0.0f, 0.0f});
    Step(d);
    EXPECT_EQ(reached, 3);
    EXPECT_EQ(d.State(), B::DrivingState::Move);

    // Without a destination nothing is in reach.
    d.SetDestination(nullptr);
    d.UpdateDistanceToDestination();
    // The value -1 is smaller than any stopping distance, so a bare "distance <= stopping
    // distance" would count a missing destination as in reach. The two area checks have to rule it
    // out.
    EXPECT_FLOAT_EQ(d.GetRemainingDistance(), -1.0f);
    EXPECT_FALSE(d.CheckAttackArea());
    EXPECT_FALSE(d.CheckJumpArea());
    // A walker has no leap, and asking about one throws instead of returning a harmless default.
    // The casts to void discard results that are of no interest here.
    EXPECT_THROW((void)d.Recharge(), B::NotImplementedException);
    EXPECT_THROW((void)d.JumpState(), B::NotImplementedException);
}

TEST_F(DrivingTest, AJumperLeapsFromSixUnitsOnlyEveryFourSeconds) {
    // With a stopping distance of 3 and a jumping distance of 10, the player at six units lies
    // inside the band where a leap is allowed.
    MonsterSettings* record = Record(ID::FarmerDaughterZombie, 3.0f, 3.0f, 10.0f);
    Engine::GameObject* player = Player({6.0f, 0.0f, 0.0f});
    Engine::NavMeshAgent* agent = MonsterAt({0.0f, 0.0f, 0.0f});
    B::JumpAttackZombieDrivingModule d(agent, agent->transform(), player->transform(), *record);
    // MonsterAt adds nothing but the agent, so a controller found here came with the making of the
    // module.
    auto* jumper = agent->GetComponent<B::JumpController>();
    ASSERT_NE(jumper, nullptr);
    int leaps = 0;
    d.JumpEvent().AddListener([&] { ++leaps; });
    d.Stop();  // as the state machine does on entering the leap

    double firstLeap = -1.0;
    // Gives up after 360 frames, six seconds, so a module that does not leap fails the check below
    // instead of looping forever.
    for (int frame = 1; frame <= 6 * 60 && firstLeap < 0.0; ++frame) {
        Frames(1);
        d.UpdateDistanceToDestination();
        EXPECT_TRUE(d.CheckJumpArea());
        // Asked for on every frame. The module itself holds the leap back until it has recharged,
        // so the count stays at zero for about 240 frames.
        d.JumpToDestination();
        if (leaps == 1) firstLeap = frame / 60.0;
    }
    EXPECT_NEAR(firstLeap, 4.0, 0.05);  // counted from when it was made
    EXPECT_EQ(d.JumpState(), B::JumpState::Jumping);
    EXPECT_FLOAT_EQ(d.SinceLastLeap(), 0.0f);

    for (int frame = 0; frame < 40; ++frame) {  // the leap takes 0.6 s
        Frames(1);
        d.UpdateDistanceToDestination();
    }
    // The 40 frames are 0.67 s: long enough to land, far too short for the four-second recharge.
    EXPECT_FALSE(d.Recharge());
    EXPECT_EQ(d.JumpState(), B::JumpState::None);
    EXPECT_NEAR(agent->transform()->position().x, 6.0f, 1e-3f);

    // Put back at six units: no second leap before four more seconds.
    agent->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    double secondLeap = -1.0;
    for (int frame = 1; frame <= 6 * 60 && secondLeap < 0.0; ++frame) {
        Frames(1);
        d.UpdateDistanceToDestination();
        d.JumpToDestination();
        // The 40 frames spent in the air count towards the interval, because recharging starts at
        // take-off. A leap near frame 200 of this loop gives (40 + 200) / 60 = 4.0 s.
        if (leaps == 2) secondLeap = firstLeap + (40 + frame) / 60.0;
    }
    EXPECT_NEAR(secondLeap - firstLeap, 4.0, 0.05);

    // Outside the band (in reach, or beyond the jumping distance) there is no jump area.
    for (const float x : {2.0f, 10.5f}) {
        // The monster is moved and the player stays at x = 6, so x is the distance between them: 2
        // is inside the stopping distance of 3, and 10.5 is past the jumping distance of 10.
        agent->transform()->SetPosition({6.0f - x, 0.0f, 0.0f});
        d.UpdateDistanceToDestination();
        EXPECT_FALSE(d.CheckJumpArea()) << x;
    }
}

TEST_F(DrivingTest, ARusherRushesOnlyWhenOneOfItsRaysFindsThePlayer) {
    struct Case {
        const char* name;
        Vector3 player;
        bool rush;
    };
    // The rays start a unit to each side of the monster, so a player dead ahead slips between them.
    const Case cases[] = {
        {"ahead, off to the side", {1.0f, 0.0f, 6.0f}, true},
        {"ahead, other side", {-1.0f, 0.0f, 6.0f}, true},
        {"dead ahead, between the rays", {0.0f, 0.0f, 6.0f}, false},
        {"behind", {1.0f, 0.0f, -6.0f}, false},
        {"beyond the jumping distance", {1.0f, 0.0f, 12.0f}, false},
    };
    MonsterSettings* record = Record(ID::SoldierZombie, 3.0f, 3.0f, 10.0f);
    Engine::GameObject* player = Player({0.0f, 0.0f, 50.0f});
    Engine::NavMeshAgent* agent = MonsterAt({0.0f, 0.0f, 0.0f});
    // The rays follow the monster's facing, so the agent must not turn it towards the player.
    // Otherwise the case with the player behind would no longer test anything.
    agent->SetUpdateRotation(false);
    B::RushAttackZombieDrivingModule d(agent, agent->transform(), player->transform(), *record);
    d.Stop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The side and behind cases all lie sqrt(1 + 36) = 6.08 units away, within the band of 3
        // to 10, so direction alone tells them apart. The last case, at 12.04, fails on distance
        // although it lies in line with a ray.
        player->transform()->SetPosition(c.player);
        agent->transform()->SetPosition({0.0f, 0.0f, 0.0f});
        agent->transform()->SetRotation(Engine::Quaternion::identity());
        Frames(2);  // physics sees the moved player
        d.UpdateDistanceToDestination();
        EXPECT_EQ(d.CheckJumpArea(), c.rush);
    }
}

TEST_F(DrivingTest, JumpArcsOverTheTargetAndRushClosesAShareOfTheWayEachFrame) {
    Engine::GameObject* target = Make("Target");
    target->transform()->SetPosition({6.0f, 1.0f, 0.0f});
    auto* jumper = Make("Jumper")->AddComponent<B::JumpController>();
    int done = 0;
    jumper->JumpDone.AddListener([&] { ++done; });

    jumper->Jump(target->transform());
    target->transform()->SetPosition({-20.0f, 0.0f, 0.0f});  // read once, when the leap starts
    float peak = 0.0f;
    // 36 frames are the 0.6 s of the leap. The height is sampled on each one because the top of
    // the arc lies somewhere inside it.
    for (int i = 0; i < 36; ++i) {
        Frames(1);
        peak = std::max(peak, jumper->transform()->position().y);
    }
    EXPECT_NEAR(peak, 7.0f, 0.05f);  // the target's height + 6
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(jumper->transform()->position().x, 6.0f, 1e-3f);
    EXPECT_NEAR(jumper->transform()->position().y, 1.0f, 1e-3f);
    Frames(10);
    EXPECT_EQ(done, 1);

    jumper->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    target->transform()->SetPosition({0.0f, 0.0f, 40.0f});
    jumper->Rush(target->transform());
    Frames(1);
    // One frame covers 0.065 of the 40 units, which is 2.6. As a share of what is left, the next
    // step is shorter: 37.4 * 0.065 = 2.43.
    EXPECT_NEAR(jumper->transform()->position().z, 40.0f * 0.065f, 1e-3f);
    int frames = 1;
    // The leap above already raised the count to 1, so the rush is over when it reaches 2. At
    // 0.935 of the gap left per frame, 40 units shrink below 2.5 after 42 frames, well under the
    // limit of 200.
    while (done == 1 && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(done, 2);
    EXPECT_LE(40.0f - jumper->transform()->position().z, 2.5f);
    EXPECT_FALSE(jumper->IsLeaping());
}

// A rusher chasing a player who runs on catches up, stops once within reach and is then left
// behind: the rush is a lunge, not a pursuit.
TEST_F(DrivingTest, ARushEndsWithinReachOfAPlayerWhoKeepsRunning) {
    Engine::GameObject* target = Make("Target");
    target->transform()->SetPosition({0.0f, 0.0f, 30.0f});
    auto* rusher = Make("Rusher")->AddComponent<B::JumpController>();
    int done = 0;
    rusher->JumpDone.AddListener([&] { ++done; });
    rusher->Rush(target->transform());
    // Moves the target by one frame's share of 5 units per second, then runs the frame, so the
    // rusher sees the new position.
    const auto runOn = [&] {
        target->transform()->SetPosition(target->transform()->position() + Vector3(0.0f, 0.0f, 5.0f / 60.0f));
        Frames(1);
    };
    // Closing 0.065 of the gap per frame while the target gains 0.083, the gap would level out
    // near 1.2. That is below the 2.5 at which the rush ends, so the rusher does catch up.
    for (int i = 0; i < 600 && done == 0; ++i) runOn();
    ASSERT_EQ(done, 1);
    // The extra 5 / 60 allows for one frame of the target's running between the reach test and
    // this measurement.
    EXPECT_LE(Vector3::Distance(rusher->transform()->position(), target->transform()->position()), 2.5f + 5.0f / 60.0f);
    EXPECT_FALSE(rusher->IsLeaping());
    const Vector3 stopped = rusher->transform()->position();
    // The target runs another five units. A rusher still following it would move, and a second
    // report would raise the count.
    for (int i = 0; i < 60; ++i) runOn();
    EXPECT_LT(Vector3::Distance(rusher->transform()->position(), stopped), 1e-4f);
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace Brannock::Testing
