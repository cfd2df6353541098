// The faded scene change: cover, load, uncover, on real time.
#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"
#include "platform/uikit/uikit.h"

using namespace Engine;
using namespace Engine::UI;
using Brannock::Testing::UiTest;

namespace {

// A transition fades a cover over the screen, loads the named scene behind it and fades the cover
// away. Each test starts in "Lobby", whose canvas holds both the SceneTransition leading to
// "Stage" and a button filling the screen. Taps on that button, counted in starts, show whether
// the cover stops pointers.
class TransitionTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        world.RegisterScene("Lobby", [this] {
            Canvas* c = CreateCanvas("Canvas");
            CreateButton(c->transform(), "Start", RectSpec::Fill(), "Start")->onClick.AddListener([this] { ++starts; });
            // Assigned whenever Lobby is built; the component belongs to that scene's canvas, so
            // the pointer is meant for use while Lobby is up.
            transition = c->gameObject()->AddComponent<SceneTransition>("Stage");
        });
        world.RegisterScene("Stage", [] { CreateCanvas("Canvas"); });
        world.LoadSceneNow(world.SceneIndex("Lobby"));
    }
    // Gives -1 when there is no cover, a value no alpha has, so a missing cover fails a comparison
    // instead of crashing.
    [[nodiscard]] static float CoverAlpha() {
        GameObject* cover = GameObject::Find("Scene Transition Cover");
        return cover != nullptr ? cover->GetComponent<CanvasGroup>()->alpha() : -1.0f;
    }

    SceneTransition* transition = nullptr;
    int starts = 0;
};


TEST_F(TransitionTest, CoversTheScreenLoadsTheSceneAndUncoversItEvenWithTheGameFrozen) {
    Time::SetTimeScale(0.0f);
    // In frames of a sixtieth of a second: 30 to cover, then 15 to uncover.
    transition->SetFadeOutDuration(0.5f);
    transition->SetFadeInDuration(0.25f);
    ASSERT_TRUE(transition->PerformTransition());
    EXPECT_FALSE(transition->PerformTransition());  // one at a time
    EXPECT_TRUE(SceneTransition::IsTransitioning());

    Frames(15);  // a quarter second: half covered, still in the lobby, pointers stopped
    // One frame moves the alpha by 1/30, about 0.033, so the tolerance allows for one frame either
    // way.
    EXPECT_NEAR(CoverAlpha(), 0.5f, 0.05f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Lobby");
    Tap({640, 360});
    EXPECT_EQ(starts, 0);

    Frames(14);  // the tap took two frames: half a second in, the new scene is up, still covered
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Stage");
    // That makes 15 + 2 + 14 = 31 frames, one past the cover's 30. One frame of uncovering takes
    // off 1/15, leaving about 0.93.
    EXPECT_GT(CoverAlpha(), 0.9f);
    Frames(17);
    EXPECT_EQ(GameObject::Find("Scene Transition Cover"), nullptr);
    EXPECT_FALSE(SceneTransition::IsTransitioning());
    Time::SetTimeScale(1.0f);
}

TEST_F(TransitionTest, AnUnknownSceneIsReportedAndNothingHappens) {
    LogCapture log;
    transition->SetSceneName("Nowhere");
    EXPECT_FALSE(transition->PerformTransition());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scene transition \"Canvas\": no scene named \"Nowhere\"; staying here"));
    // A full second, so a transition started by mistake would have time to show.
    Frames(60);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Lobby");
    EXPECT_FALSE(SceneTransition::IsTransitioning());
    Tap({640, 360});
    // The tap arriving proves that no cover was left over the lobby.
    EXPECT_EQ(starts, 1);
}

}  // namespace
