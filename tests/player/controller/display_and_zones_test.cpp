// A character on display alternating its animations, and the touch zones the roll binds to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/runtime/engine.h"
#include "player/controller/animation_player.h"
#include "player/input/touch_controller.h"
#include "player/movement/do_roll.h"
#include "support/world_fixture.h"

namespace {

using namespace VeldmarkStudio::Brannock;

// Steps a world at 60 frames a second to check two player parts through their visible effects. One
// test watches a display character swing between a triggered animation and standing idle; the
// other presses two touch zones and measures how far the roll carries the player.
class DisplayTest : public Brannock::Testing::WorldTest {};

TEST_F(DisplayTest, ACharacterOnDisplayStartsWithATriggerThenStandsIdleInTurn) {
    Engine::AnimatorControllerBuilder b("Display");
    b.Trigger("Wave").Trigger("Dance");
    b.Layer("Base Layer");
    b.State("Idle", 1.0f).Loop().Default().Transition("Wave").When("Wave").Transition("Dance").When("Dance");
    // Each triggered state lasts one second and falls back to Idle by its exit time, so no trigger
    // is needed to end it.
    b.State("Wave", 1.0f).Transition("Idle").ExitTime(1.0f);
    b.State("Dance", 1.0f).Transition("Idle").ExitTime(1.0f);
    world.BeginConstruction();
    Engine::GameObject* o = Make("Card Character");
    auto* animator = o->AddComponent<Engine::Animator>(b.Build());
    auto* display = o->AddComponent<AnimationPlayer>();
    display->AnimationList = {"Wave", "Dance"};
    world.EndConstruction();
    const auto state = [&] { return std::string(animator->GetCurrentAnimatorStateInfo(0).name); };
    Frames(2);
    const std::string first = state();
    // Either trigger may come first, so both names are accepted.
    EXPECT_TRUE(first == "Wave" || first == "Dance") << first;
    Frames(60 * 5);  // the next 5 s pass stands idle
    EXPECT_EQ(state(), "Idle");
    EXPECT_TRUE(display->bIdle);
    // After another five seconds only the flag is checked, since the animation picked may again be
    // either one.
    Frames(60 * 5);
    EXPECT_FALSE(display->bIdle);
}

TEST_F(DisplayTest, TheTouchZonesRollLeftAndRight) {
    Engine::GameObject* zones = Make("Touch Controller");
    Engine::GameObject* left = Make("Left", zones->transform());
    Engine::GameObject* right = Make("Right", zones->transform());
    auto* leftTrigger = left->AddComponent<Engine::UI::EventTrigger>();
    auto* rightTrigger = right->AddComponent<Engine::UI::EventTrigger>();
    world.BeginConstruction();
    auto* touch = Make("Zones")->AddComponent<TouchController>();
    world.EndConstruction();
    // Both zones are set before ConnectEvents is handed the controller.
    touch->left = leftTrigger;
    touch->right = rightTrigger;
    Engine::GameObject* player = Make("Player");
    auto* roll = player->AddComponent<DoRoll>();
    roll->ConnectEvents(*touch);
    Engine::UI::PointerEventData e;
    rightTrigger->OnPointerDown(e);
    Frames(60);
    EXPECT_NEAR(player->transform()->localPosition().z, 5.0f, 1e-3f);
    // The right roll took z from 0 to 5, so two left rolls of 5 each must end at -5.
    for (int i = 0; i < 2; ++i) {
        leftTrigger->OnPointerDown(e);
        Frames(60);
    }
    EXPECT_NEAR(player->transform()->localPosition().z, -5.0f, 1e-3f);
    EXPECT_EQ(rightTrigger->triggers.size(), 1u);
}

}  // namespace
