// The stage's smaller pieces on their own: slow motion, the countdown, the air strike's sweep
// and its camera jolts, and the in-game canvas.
#include <gtest/gtest.h>

#include <vector>

#include "platform/camera/camera_shaker.h"
#include "platform/random/random.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/time.h"
#include "platform/ui/canvas_group.h"
#include "state/air_strike.h"
#include "state/slow_motion_time_manager.h"
#include "state/start_counter.h"
#include "state/ui_canvas_for_in_game.h"
#include "support/world_fixture.h"

namespace {

using namespace Engine;
namespace B = VeldmarkStudio::Brannock;

class StagePiecesTest : public Brannock::Testing::WorldTest {
protected:
    // The tests read and set time through static functions, so this world is made the current one
    // before anything else runs.
    void SetUp() override { world.MakeCurrent(); }
    // The time scale and the physics step are static, so a value left behind by a slow motion test
    // could reach the next test.
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        Time::SetFixedDeltaTime(0.02f);
    }
    // Steps until `seconds` of game time have passed.
    void GameSeconds(float seconds) {
        const float end = Time::time() + seconds;
        // The small slack keeps float rounding from costing an extra frame. The cap ends the loop
        // if game time stands still, as it would at time scale 0.
        for (int i = 0; i < 100000 && Time::time() < end - 1e-4f; ++i) Frames(1);
    }
};

// The physics step shrinks with the time scale, 0.02 × 0.5 = 0.01, and Rollback restores both
// values.
TEST_F(StagePiecesTest, SlowMotionHalvesTimeAndThePhysicsStepAndRollsBack) {
    auto* slow = Make("Slow")->AddComponent<B::SlowMotionTimeManager>();
    slow->DoSlowMotion();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
    slow->Rollback();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    slow->DoStopMotion();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    // From a full stop Swap goes to half speed, not to normal; a second Swap then goes from half
    // to normal.
    slow->Swap();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    slow->Swap();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(StagePiecesTest, ASecondSlowWithinTheFirstRestartsItsWait) {
    auto* slow = Make("Slow")->AddComponent<B::SlowMotionTimeManager>();
    slow->DoSlow({});
    GameSeconds(0.4f);
    slow->DoSlow({});
    // This is 0.95 s after the first request but only 0.55 s after the second. The check at 0.70 s
    // finds normal speed, so a first wait left running would have ended the slow motion by now.
    GameSeconds(0.55f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f) << "the first wait ended the second slow motion";
    GameSeconds(0.15f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(StagePiecesTest, RandomSlowComesAboutOneDeathInThree) {
    auto* slow = Make("Slow")->AddComponent<B::SlowMotionTimeManager>();
    Random::InitState(21);
    int slowed = 0;
    for (int i = 0; i < 300; ++i) {
        // No frames pass in this loop, so without the rollback one slow motion would be counted
        // again in every later round.
        slow->Rollback();
        slow->RandomDoSlow({});
        slowed += Time::timeScale() < 1.0f ? 1 : 0;
    }
    // One in three of 300 is about 100, and the bounds leave 30 on either side.
    EXPECT_GT(slowed, 70);
    EXPECT_LT(slowed, 130);
}

TEST_F(StagePiecesTest, CountdownShowsFourPicturesAndEndsAfterAboutFourSeconds) {
    GameObject* root = Make("Countdown");
    root->AddComponent<UI::CanvasGroup>();
    GameObject* holder = Make("Image", root->transform());
    auto* counter = root->AddComponent<B::StartCounter>();
    std::vector<GameObject*> pictures;
    for (int i = 0; i < 4; ++i) {
        pictures.push_back(Make("Picture", holder->transform()));
        counter->images.emplace_back(pictures.back());
    }
    Frames(1);
    int started = 0, played = 0, ended = 0;
    counter->StartEvent().AddListener([&] { ++started; });
    counter->PlayEvent().AddListener([&] { ++played; });
    counter->EndEvent().AddListener([&] { ++ended; });
    counter->Count();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(pictures[0]->activeSelf());
    EXPECT_FALSE(pictures[1]->activeSelf());
    // Each picture has about a second, so 2.5 s falls within the third, index 2.
    GameSeconds(2.5f);
    EXPECT_TRUE(pictures[2]->activeSelf());
    EXPECT_FALSE(pictures[0]->activeSelf());
    // Brings the total to 3.8 s, still before the end; the next 0.3 s reach 4.1 s. The end must
    // fall between the two.
    GameSeconds(1.3f);
    EXPECT_EQ(ended, 0);
    GameSeconds(0.3f);
    EXPECT_EQ(ended, 1);
    // Raised once for each picture, while the start and end events come once for the whole
    // countdown.
    EXPECT_EQ(played, 4);
    EXPECT_FLOAT_EQ(holder->transform()->localScale().x, 1.0f) << "the last picture's blow-up is undone";
}

struct FlightCase {
    int yaw;
    Vector3 start;
    Vector3 end;
};

// For yaw 90 the heading is +x, so from the camera at x = 10 the flight runs from 85 to -27.5.
// Height stays at 16. Only the four right angles give a flight; yaw 45 leaves both ends at the
// camera.
TEST_F(StagePiecesTest, FlightStartsAheadOfTheCameraAndEndsHalfAsFarBehind) {
    const Vector3 cam{10.0f, 16.0f, -4.0f};
    const FlightCase cases[] = {
        {0, cam + Vector3{0, 0, 75}, cam + Vector3{0, 0, -37.5f}},
        {90, cam + Vector3{75, 0, 0}, cam + Vector3{-37.5f, 0, 0}},
        {180, cam + Vector3{0, 0, -75}, cam + Vector3{0, 0, 37.5f}},
        {270, cam + Vector3{-75, 0, 0}, cam + Vector3{37.5f, 0, 0}},
        {45, cam, cam},
    };
    for (const FlightCase& c : cases) {
        Vector3 start, end;
        B::AirStrikeShadowController::FlightFor(cam, c.yaw, 75.0f, start, end);
        EXPECT_LT(Vector3::Distance(start, c.start), 1e-4f) << "yaw " << c.yaw;
        EXPECT_LT(Vector3::Distance(end, c.end), 1e-4f) << "yaw " << c.yaw;
    }
}

TEST_F(StagePiecesTest, ShadowSweepsAlongTheCameraYawInOnePointTwoSeconds) {
    GameObject* cam = Make("Camera");
    cam->transform()->SetPosition({0.0f, 16.0f, 0.0f});
    // The camera also looks down by 50 degrees, yet the sweep stays at height 16: only the yaw
    // sets its direction.
    cam->transform()->SetLocalRotation(Quaternion::Euler(50.0f, 90.0f, 0.0f));
    GameObject* shadow = Make("Shadow");
    shadow->SetActive(false);
    auto* strike = Make("Strike")->AddComponent<B::AirStrikeShadowController>();
    strike->Camera = cam->transform();
    strike->Target = shadow;
    int starts = 0, ends = 0;
    strike->StartEvent().AddListener([&] { ++starts; });
    strike->EndEvent().AddListener([&] { ++ends; });
    strike->Run();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(shadow->activeSelf());
    EXPECT_LT(Vector3::Distance(shadow->transform()->position(), Vector3{75.0f, 16.0f, 0.0f}), 1e-3f);
    const float yaw = shadow->transform()->eulerAngles().y;
    // The same facing may be reported as -90 or 270, so negative angles are folded before
    // comparing.
    EXPECT_NEAR(yaw < 0.0f ? yaw + 360.0f : yaw, 270.0f, 0.01f) << "faces yaw -90";
    GameSeconds(0.6f);
    // Half of the 1.2 s gives half of the way between 75 and -37.5, which is 18.75.
    EXPECT_NEAR(shadow->transform()->position().x, (75.0f - 37.5f) / 2.0f, 1.0f);
    // The total is now 1.25 s, just past the end, so the end event has come and the shadow is
    // hidden at its last position.
    GameSeconds(0.65f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(shadow->activeSelf());
    EXPECT_LT(Vector3::Distance(shadow->transform()->position(), Vector3{-37.5f, 16.0f, 0.0f}), 1e-3f);
}

TEST_F(StagePiecesTest, ASecondShakeRequestStartsTheCountOverAfterANewWait) {
    GameObject* cam = Make("Camera");
    cam->AddComponent<CameraShaker>();
    auto* shake = cam->AddComponent<B::CameraShakeForAirStrike>();
    Frames(1);
    shake->OnShakeCamera();
    GameSeconds(1.1f);
    EXPECT_EQ(shake->count, 0);
    GameSeconds(0.75f);  // 1.85 s: jolts at 1.2, 1.5, 1.8
    EXPECT_EQ(shake->count, 3);
    shake->OnShakeCamera();
    EXPECT_EQ(shake->count, 0);
    // Jolts left over from the first request would go on at 2.1 s, only 0.25 s into this wait, so
    // a count of 0 shows that the old run was dropped.
    GameSeconds(1.1f);
    EXPECT_EQ(shake->count, 0);
    // Six jolts, the first after 1.2 s and the rest 0.3 s apart, end at 2.7 s. At 3.1 s the count
    // stays at 6 and the shaking is over.
    GameSeconds(2.0f);
    EXPECT_EQ(shake->count, 6);
    EXPECT_FALSE(shake->IsShaking());
}

TEST_F(StagePiecesTest, InGameCanvasIsOneAndHidesByTransparency) {
    GameObject* a = Make("InGame");
    a->AddComponent<UI::CanvasGroup>();
    auto* first = a->AddComponent<B::UICanvasForInGame>();
    GameObject* b = Make("InGame Copy");
    b->AddComponent<UI::CanvasGroup>();
    b->AddComponent<B::UICanvasForInGame>();
    Frames(1);
    EXPECT_EQ(B::UICanvasForInGame::Instance, first);
    // The first canvas keeps its place, and the later one is removed with its whole game object.
    EXPECT_EQ(GameObject::Find("InGame Copy"), nullptr);
    // This is the component's own SetActive: it drops the alpha to 0 and stops blocking pointers,
    // but the game object stays active.
    first->SetActive(false);
    EXPECT_FLOAT_EQ(first->canvasGroup->alpha(), 0.0f);
    EXPECT_FALSE(first->canvasGroup->blocksRaycasts());
    EXPECT_TRUE(a->activeSelf());
    first->SetActive(true);
    EXPECT_TRUE(first->IsShown());
}

}  // namespace
