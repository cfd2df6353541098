// The scene controller's way through the loading scene, and the small scene components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/scene_transition.h"
#include "state/scene_controller.h"
#include "state/scene_flow.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock {
namespace {

class SceneFlowTest : public ::Brannock::Testing::WorldTest {
protected:
    Engine::LogCapture log;
    std::vector<std::string> loads;  // scene names in the order they were built

    // The build callbacks only append their scene's name, so the scenes are empty and `loads`
    // records what was built and when. `name` is captured by value because the loop variable is
    // gone by the time a scene is built.
    void SetUp() override {
        for (const char* name : {"Start", "0.LoadingScene", "Next", "Other"}) {
            world.RegisterScene(name, [this, name] { loads.emplace_back(name); });
        }
        world.LoadSceneNow(world.SceneIndex("Start"));
        // Building "Start" just above has already appended to `loads`. Clearing it lets each test
        // compare against its own loads alone.
        loads.clear();
    }
    // Makes the controller on a canvas with a transparent cover beneath it. The cover comes first,
    // so it is already in place whenever the controller looks for it.
    SceneController* MakeController() {
        Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas("SceneController");
        Engine::GameObject* cover = Engine::UI::CreateUiObject("Cover", canvas->transform());
        cover->AddComponent<Engine::UI::CanvasGroup>()->SetAlpha(0.0f);
        return canvas->gameObject()->AddComponent<SceneController>();
    }
    [[nodiscard]] std::string Active() { return Engine::SceneManager::GetActiveScene().name(); }
};

TEST_F(SceneFlowTest, ALoadPassesThroughTheLoadingSceneBehindFadesAndASecondLoadMeanwhileIsRefused) {
    SceneController* controller = MakeController();
    Frames(1);
    ASSERT_EQ(SceneController::instance, controller);
    ASSERT_NE(controller->Cover(), nullptr);
    int completed = 0;
    std::vector<int> steps;
    controller->loadCompleteEvent().AddListener([&] { ++completed; });
    controller->loadingStepCompleteEvent().AddListener([&](int step) { steps.push_back(step); });

    controller->Load("Next");
    EXPECT_FALSE(controller->isDone());
    // The first load is still under way, so this request is turned down and logged, not queued:
    // "Other" never turns up in `loads` below.
    controller->Load("Other");
    EXPECT_TRUE(log.Contains(SceneController::kRefusedLog));
    // 30 frames at 1/60 s are half a second. The cover is already partly opaque while "Start" is
    // still active, so the scene must not change before the screen is covered.
    Frames(30);
    EXPECT_GT(controller->Cover()->alpha(), 0.3f) << "half way through the fade out";
    EXPECT_EQ(Active(), "Start");

    // Stops at the first completion. The cap of 600 frames, ten seconds of frame time, turns a
    // load that never finishes into a failed check instead of a hang.
    for (int i = 0; i < 600 && completed == 0; ++i) Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(controller->isDone());
    EXPECT_EQ(loads, (std::vector<std::string>{"0.LoadingScene", "Next"})) << "the refused load never happened";
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
    EXPECT_EQ(Active(), "Next");
    EXPECT_TRUE(log.Contains("[LoadingStepThree] delayTime = 0.2"));
    EXPECT_NEAR(controller->Cover()->alpha(), 0.0f, 1e-3f);
    EXPECT_FALSE(controller->Cover()->blocksRaycasts()) << "an uncovered screen takes pointers again";
    EXPECT_EQ(Engine::FindObjectsOfType<SceneController>().size(), 1u) << "kept across both loads";

    // Idle again: the next load goes ahead.
    log.Clear();
    // The refusal from the first half would still be in the log without the Clear, and the check
    // below would fail for the wrong reason.
    controller->Load("Other");
    EXPECT_FALSE(log.Contains(SceneController::kRefusedLog));
}

// Unlike DontDestory, a second controller does not remove the first: both survive a scene load and
// `instance` points to the newer one.
TEST_F(SceneFlowTest, EveryControllerIsKeptAndTheLastMadeAnswers) {
    SceneController* first = MakeController();
    SceneController* second = MakeController();
    Frames(1);
    EXPECT_EQ(SceneController::instance, second);
    world.LoadSceneNow(world.SceneIndex("Next"));
    Frames(1);
    EXPECT_EQ(Engine::FindObjectsOfType<SceneController>().size(), 2u);
    Engine::Object::Destroy(second->gameObject());
    Frames(1);
    // Destroying the newest controller leaves `instance` null. It does not fall back to `first`,
    // so callers have to expect null even while another controller is alive.
    EXPECT_EQ(SceneController::instance, nullptr);
    (void)first;
}

// The earlier object wins. The copy made in the new scene is removed with its whole game object,
// not just its component, which is why Find returns null.
TEST_F(SceneFlowTest, DontDestoryKeepsOneCopyAcrossLoads) {
    DontDestory* kept = Make("Kept")->AddComponent<DontDestory>();
    Frames(1);
    world.LoadSceneNow(world.SceneIndex("Next"));
    Make("Copy")->AddComponent<DontDestory>();
    Frames(2);
    EXPECT_EQ(DontDestory::Instance, kept);
    EXPECT_EQ(Engine::FindObjectsOfType<DontDestory>().size(), 1u);
    EXPECT_EQ(Engine::GameObject::Find("Copy"), nullptr);
}

TEST_F(SceneFlowTest, TheAutomaticTransitionWaitsItsDelay) {
    Engine::GameObject* o = Make("Auto");
    o->AddComponent<Engine::UI::SceneTransition>("Next");
    o->AddComponent<SceneAutoTransition>()->DelayTime = 1.0f;
    // 50 frames are about 0.83 s, short of the 1 s delay; 20 more make about 1.17 s, past it. The
    // last 120 give the transition two seconds to reach "Next".
    Frames(50);
    EXPECT_FALSE(Engine::UI::SceneTransition::IsTransitioning());
    Frames(20);
    EXPECT_TRUE(Engine::UI::SceneTransition::IsTransitioning());
    Frames(120);
    EXPECT_EQ(Active(), "Next");
}

TEST_F(SceneFlowTest, AClickOnTheChangerLoadsItsSceneDirectly) {
    auto* changer = Make("Changer")->AddComponent<MySceneChanger>();
    changer->SceneName = "Other";
    Engine::UI::PointerEventData click;
    // The handler is called directly with a default event, so the test needs no canvas or raycast.
    changer->OnPointerClick(click);
    Frames(1);
    EXPECT_EQ(Active(), "Other");
    EXPECT_EQ(loads, std::vector<std::string>{"Other"}) << "no loading scene on the way";
}

TEST_F(SceneFlowTest, TheRobbyManagerAsksForSixtyFrames) {
    Make("Robby")->AddComponent<RobbyManager>();
    Frames(1);
    // Compares with the component's own constant, so a changed constant would still pass here.
    EXPECT_EQ(Engine::Time::targetFrameRate(), RobbyManager::kTargetFrameRate);
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
