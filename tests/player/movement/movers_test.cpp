// Footsteps by stick power, swipes, rolls and the generic camera-relative mover.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "player/input/i_input.h"
#include "player/input/stick_fixture.h"
#include "player/movement/common_move.h"
#include "player/movement/do_roll.h"
#include "player/movement/move_effect.h"
#include "player/movement/swipe_controller.h"
#include "player/controller/player_template.h"
#include "pooling/pool_manager.h"

namespace {

using Engine::Vector3;
using VeldmarkStudio::Brannock::Direction;
using VeldmarkStudio::Brannock::Player::MoveEffect;

// Puts a MoveEffect on a player in a world whose stick values arrive unchanged. Tests push the
// stick, step 10 ms frames and read the result twice over: from the effect's own step count and
// from the audio events fired.
class FootstepTest : public Brannock::Testing::StickWorldTest {
protected:
    MoveEffect* effect = nullptr;
    void SetUp() override {
        // The base goes first: it creates the input system that Stick pushes its events into.
        StickWorldTest::SetUp();
        effect = Make("Player")->AddComponent<MoveEffect>();
        Frames(1);
    }
    [[nodiscard]] int Sounds() const {
        int n = 0;
        for (const std::string& e : Engine::AudioSystem::Current().FiredEventNames()) n += e == "CustomEvent_PlayerFootsteps" ? 1 : 0;
        return n;
    }
    // Frames of 10 ms until `done` or `limit` seconds; returns the seconds taken.
    template <class F>
    float Until(F done, float limit) {
        // The condition is checked before each frame, so one already met returns 0. On a timeout
        // the result is about `limit`, which then fails the caller's upper bound instead of
        // hanging the test.
        float t = 0.0f;
        while (!done() && t < limit) {
            Frames(1, 0.01);
            t += 0.01f;
        }
        return t;
    }
};

TEST_F(FootstepTest, StepsStartSoonAfterAPushAndStopSoonAfterLettingGo) {
    Frames(20, 0.01);
    EXPECT_EQ(effect->steps, 0);
    // Power is not the raw deflection: a stick at 0.5 gives 0.25, and MinPower is on that scale.
    Stick(0.5f, 0.0f);  // power 0.25, past 0.2
    const float started = Until([&] { return effect->steps > 0; }, 1.0f);
    EXPECT_LE(started, 0.05f + 0.02f);  // the poll, plus the frame the stick change lands in
    EXPECT_EQ(effect->state, MoveEffect::State::Move);
    EXPECT_EQ(Sounds(), 1);

    Frames(100, 0.01);  // a second of walking: a step every 0.25 s
    // The step already taken plus four more in the second: 1 + 1.0 / 0.25 = 5.
    EXPECT_EQ(effect->steps, 5);

    Stick(0.0f, 0.0f);
    const float stopped = Until([&] { return effect->state == MoveEffect::State::Stop; }, 1.0f);
    // Letting go may be noticed only at the next step's beat, hence a whole step interval here
    // against the 0.05 s poll at the start.
    EXPECT_LE(stopped, 0.25f + 0.02f);
    const int steps = effect->steps;
    Frames(100, 0.01);
    EXPECT_EQ(effect->steps, steps);
}

TEST_F(FootstepTest, APushAtOrBelowTheThresholdTakesNoStep) {
    // The comparison must be strict. Both 0.5 and 0.25 are exact in a float and the stick has no
    // dead zone, so the two sides really are equal here.
    effect->MinPower = 0.25f;
    Stick(0.5f, 0.0f);  // exactly 0.25: not above it
    Frames(100, 0.01);
    EXPECT_EQ(effect->steps, 0);
    EXPECT_EQ(Sounds(), 0);
}

// Builds its own world because Template has to be set before the effect's first frame, and
// FootstepTest's SetUp has already run one by the time a test body starts.
TEST(FootstepDustTest, StepsPuffDustFromAPoolOfSix) {
    Engine::World world;
    VeldmarkStudio::Brannock::RegisterPlayerTemplates(world);
    world.CreateGameObject("PoolManager")->AddComponent<VeldmarkStudio::Brannock::PoolManager>();
    Engine::InputSystem& input = Engine::InputSystem::Install(world);
    world.CreateGameObject("Move Joystick")->AddComponent<Engine::Joystick>("Move");
    world.CreateGameObject("JoystickInput")->AddComponent<VeldmarkStudio::Common::JoystickInput>();
    Engine::GameObject* player = world.CreateGameObject("Player");
    player->transform()->SetPosition({3.0f, 0.0f, 4.0f});
    auto* effect = player->AddComponent<MoveEffect>();
    effect->Template = std::string(VeldmarkStudio::Brannock::kFootstepTemplate);
    world.StepFrames(1, 0.01);
    auto* pool = VeldmarkStudio::Brannock::PoolManager::Instance->FindPool(effect->Template);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Count(), MoveEffect::PoolSize);
    input.PushEvent(Engine::InputEvent::Key(Engine::KeyCode::W, true));
    // 0.3 s leaves room for only a step or two at 0.25 s apart, well within the pool of six.
    world.StepFrames(30, 0.01);
    ASSERT_GE(effect->steps, 1);
    int inUse = 0;
    for (int i = 0; i < pool->Count(); ++i) {
        const Engine::GameObject* puff = pool->ObjectPool[static_cast<std::size_t>(i)].get();
        if (puff != nullptr && puff->activeSelf()) {
            ++inUse;
            EXPECT_EQ(puff->transform()->position(), (Vector3{3.0f, 0.0f, 4.0f}));
        }
    }
    // Holds only while every puff so far is still showing; a run long enough for puffs to retire
    // or be reused would break the equality.
    EXPECT_EQ(inUse, effect->steps);
    EXPECT_EQ(pool->Count(), MoveEffect::PoolSize);  // no copy made on the way
}

class SwipeTest : public Brannock::Testing::WorldTest {
protected:
    VeldmarkStudio::Brannock::SwipeController* swipe = nullptr;
    std::vector<Direction> swipes;
    void SetUp() override {
        swipe = Make("Swipe")->AddComponent<VeldmarkStudio::Brannock::SwipeController>();
        swipe->swipeEvent.AddListener([this](Direction d) { swipes.push_back(d); });
    }
    // Calls the drag handlers directly, with the world's time passing between the start and the
    // end of the drag.
    void Drag(Engine::Vector2 from, Engine::Vector2 to, float seconds) {
        Engine::UI::PointerEventData e;
        e.position = from;
        swipe->OnBeginDrag(e);
        // The added 0.5 rounds to the nearest frame; without it a quotient just under 20 would be
        // cut to 19.
        const int frames = static_cast<int>(seconds / 0.01f + 0.5f);
        Frames(frames, 0.01);
        e.position = to;
        swipe->OnDrag(e);
        swipe->OnEndDrag(e);
    }
};

TEST_F(SwipeTest, OnlyLongQuickDragsAreSwipes) {
    struct Case {
        const char* name;
        Engine::Vector2 from, to;
        float seconds;
        bool swiped;
        Direction direction;
    };
    // The rows bracket both limits: 200 px passes and 150 fails, 0.2 s passes and 0.4 s fails.
    // Only a growing x counts as right, so a vertical drag, with x staying at 300, comes out as
    // left.
    const Case cases[] = {
        {"quick long drag right", {100, 300}, {300, 300}, 0.2f, true, Direction::Right},
        {"quick long drag left", {400, 300}, {200, 300}, 0.2f, true, Direction::Left},
        {"200 px ending after 0.4 s", {100, 300}, {300, 300}, 0.4f, false, Direction::Right},
        {"quick but only 150 px", {100, 300}, {250, 300}, 0.1f, false, Direction::Right},
        {"quick straight up counts as left", {300, 100}, {300, 400}, 0.1f, true, Direction::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        swipes.clear();
        Drag(c.from, c.to, c.seconds);
        // The direction is worked out even for a drag that is turned down; only the event is held
        // back.
        EXPECT_EQ(swipe->_direction, c.direction);
        if (c.swiped) {
            ASSERT_EQ(swipes.size(), 1u);
            EXPECT_EQ(swipes[0], c.direction);
        } else {
            EXPECT_TRUE(swipes.empty());
        }
        Frames(50, 0.01);  // let the timer run out between cases
    }
}

// The drag ends 0.5 s after the first start, later than the 0.4 s the table above rejects, so a
// swipe can only come from the timer having begun again.
TEST_F(SwipeTest, ANewDragRestartsTheTimer) {
    Engine::UI::PointerEventData e;
    e.position = {0, 0};
    swipe->OnBeginDrag(e);
    Frames(25, 0.01);
    swipe->OnBeginDrag(e);  // 0.25 s into the first drag
    Frames(25, 0.01);       // 0.5 s after the first start, 0.25 s after the second
    e.position = {200, 0};
    // Ends without an OnDrag, so the end event's own position has to supply the 200 px.
    swipe->OnEndDrag(e);
    EXPECT_EQ(swipes.size(), 1u);
}

TEST(RollTest, RollsSlideSidewaysAlongLocalZAfterTheDelay) {
    Engine::World world;
    struct Case {
        Direction direction;
        float z;
    };
    for (const Case& c : {Case{Direction::Left, -5.0f}, Case{Direction::Right, 5.0f}, Case{Direction::Up, 0.0f}}) {
        // A new roller for each case, as the last one stays where its roll ended.
        Engine::GameObject* o = world.CreateGameObject("Roller");
        auto* roll = o->AddComponent<VeldmarkStudio::Brannock::DoRoll>();
        roll->Roll(c.direction);
        world.StepFrames(20, 0.01);  // 0.2 s: still waiting out the delay
        EXPECT_FLOAT_EQ(o->transform()->localPosition().z, 0.0f);
        world.StepFrames(60, 0.01);
        // 0.8 s after the call the roll is over: 5 units along local z, negative for left, and
        // none for a direction that isn't sideways.
        EXPECT_NEAR(o->transform()->localPosition().z, c.z, 1e-3f);
    }
}

class FixedInput final : public VeldmarkStudio::Common::IInput {
public:
    float h = 0.0f, v = 0.0f;
    [[nodiscard]] float Horizontal() const override { return h; }
    [[nodiscard]] float Vertical() const override { return v; }
};

// The camera is pitched 40 degrees down, yet the x speed is the full 5 and y stays at 0, so the
// pitch neither slows the body nor tips it into the ground. There is no floor: height holds
// because the mover turns gravity off.
TEST(CommonMoveTest, LockedAxesStayStillAndTheBodyFloats) {
    Engine::World world;
    Engine::GameObject* cam = world.CreateGameObject("Main Camera");
    cam->SetTag(std::string(Engine::Tags::MainCamera));
    cam->transform()->SetEulerAngles({40.0f, 0.0f, 0.0f});
    Engine::GameObject* o = world.CreateGameObject("Drone");
    auto* body = o->AddComponent<Engine::Rigidbody>();
    auto* mover = o->AddComponent<VeldmarkStudio::Common::Move>();
    FixedInput input;
    input.h = 1.0f;
    input.v = 1.0f;
    // The mover is given a pointer, so the input must stay alive while frames are stepped.
    mover->userInput = &input;
    mover->zLock = true;
    world.StepFrames(30, 1.0 / 60.0);
    EXPECT_FALSE(body->useGravity());
    EXPECT_NEAR(mover->desiredVelocity.x, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(mover->desiredVelocity.z, 0.0f);
    EXPECT_NEAR(o->transform()->position().z, 0.0f, 1e-4f);
    EXPECT_NEAR(o->transform()->position().y, 0.0f, 1e-4f);
    // Half a second at 5 would cover 2.5; the bound of 1.5 leaves room for getting up to speed.
    EXPECT_GT(o->transform()->position().x, 1.5f);
}

}  // namespace
