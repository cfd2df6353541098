// The player range, headless, as a person would use it: the stage introduction ends in the play
// framing of the stage, the stick walks the hero, the hero shoots the target bodies down, and
// the keys switch gun, ammunition and character.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "cards/card_setting.h"
#include "content/content_loader.h"
#include "content/scene_builder.h"
#include "platform/camera/camera.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/screen.h"
#include "platform/ui/image.h"
#include "player/camera/cam_follow.h"
#include "player/camera/camera_move_controller.h"
#include "player/camera/rail_controller.h"
#include "player/camera/stage_camera_rig.h"
#include "player/controller/character_model_controller.h"
#include "player/controller/player_controller.h"
#include "player/movement/move.h"
#include "player/target_body.h"
#include "player/weapons/weapon_requester.h"
#include "player/weapons/weapon_interfaces.h"
#include "player_range_fixture.h"
#include "player_range_scene.h"
#include "state/global_data_controller.h"
#include "support/store_fixture.h"

namespace {

using namespace Engine;
namespace B = VeldmarkStudio::Brannock;
namespace Content = VeldmarkStudio::Brannock::Content;

class PlayerRangeTest : public Brannock::Testing::PlayerRangeFixture {
protected:
    // Frames of 1/60 s until the play camera has flown in (at most `seconds`).
    float UntilPlaying(float seconds) {
        float t = 0.0f;
        while (!Playing() && t < seconds) {
            world.StepFrames(1, 1.0 / 60.0);
            t += 1.0f / 60.0f;
        }
        return t;
    }
};

TEST_F(PlayerRangeTest, TheIntroductionEndsInTheStagesPlayFraming) {
    B::PlayerController* player = B::PlayerController::Instance;
    ASSERT_NE(player, nullptr);
    world.StepFrames(2, 1.0 / 60.0);
    EXPECT_FALSE(player->Move->enabled()) << "frozen while the rail camera rides";
    const float took = UntilPlaying(15.0f);
    ASSERT_TRUE(Playing()) << "no hand-over after " << took << " s";
    EXPECT_GT(took, 3.0f);  // the ride, then the 3 s pause
    EXPECT_TRUE(player->Move->enabled());

    // The mount stands on the stage's waypoint and the camera sees the player in the middle.
    const Content::SceneLayoutSet layouts = Content::LoadSceneLayouts(BRANNOCK_CONTENT_DIR);
    const Content::SceneLayout* layout = layouts.Find(Brannock::App::kPlayerRangeStageName);
    ASSERT_NE(layout, nullptr);
    const Vector3 waypoint = layout->stagePositions[Brannock::App::kPlayerRangeStartStage].WorldWaypoint();
    const Transform* axis = GameObject::Find(std::string(Content::SceneNames::CameraPositionAxis))->transform();
    EXPECT_LT(Vector3::Distance(axis->position(), waypoint), 0.5f);
    world.StepFrames(120, 1.0 / 60.0);  // the brain's blend back from the rail camera
    const Vector3 seen = Camera::main()->WorldToViewportPoint(player->transform()->position());
    EXPECT_GT(seen.z, 0.0f);
    EXPECT_NEAR(seen.x, 0.5f, 0.25f);
    EXPECT_NEAR(seen.y, 0.5f, 0.3f);
}

// Seen from the play camera the hero must read as a figure, not a dot, with every gun's framing,
// stay well inside the picture and have some street behind it.
TEST_F(PlayerRangeTest, EveryGunsFramingShowsTheHeroLargeAndInThePicture) {
    UntilPlaying(15.0f);
    ASSERT_TRUE(Playing());
    world.StepFrames(120, 1.0 / 60.0);  // the brain's blend back from the rail camera
    const B::PlayerController* player = B::PlayerController::Instance;
    const struct {
        KeyCode key;
        const char* gun;
    } guns[] = {{KeyCode::Alpha1, "pistol"}, {KeyCode::Alpha2, "shotgun"}, {KeyCode::Alpha3, "assault rifle"}, {KeyCode::Alpha4, "sniper rifle"}};
    for (const auto& g : guns) {
        Key(g.key);
        world.StepFrames(60, 1.0 / 60.0);  // the zoom's tween to the gun's framing
        const Vector3 feet = Camera::main()->WorldToViewportPoint(player->transform()->position());
        const Vector3 head = Camera::main()->WorldToViewportPoint(player->transform()->position() + Vector3{0.0f, 1.8f, 0.0f});
        // A standing figure of 1.8 units, measured on screen as a share of the picture's height.
        EXPECT_GT(std::fabs(head.y - feet.y), 0.05f) << g.gun << ": the hero is a dot";
        EXPECT_GT(feet.z, 0.0f) << g.gun;
        EXPECT_NEAR(feet.x, 0.5f, 0.25f) << g.gun;
        EXPECT_GT(feet.y, 0.1f) << g.gun << ": the hero's feet leave the bottom of the picture";
        EXPECT_LT(head.y, 0.9f) << g.gun;
        // Street shows behind the hero too: a few steps back toward the camera stay in the picture.
        Vector3 back = Camera::main()->transform()->forward();
        back.y = 0.0f;
        const Vector3 stepsBack = Camera::main()->WorldToViewportPoint(player->transform()->position() - back.normalized() * 3.0f);
        EXPECT_GT(stepsBack.y, 0.0f) << g.gun << ": three steps back leave the picture";
    }
}

TEST_F(PlayerRangeTest, TheHeroWalksAndShootsTheTargetsDown) {
    UntilPlaying(15.0f);
    ASSERT_TRUE(Playing());
    B::PlayerController* player = B::PlayerController::Instance;
    const Vector3 start = player->transform()->position();
    InputSystem& input = InputSystem::Install(world);
    input.PushEvent(InputEvent::Key(KeyCode::D, true));
    world.StepFrames(30, 1.0 / 60.0);
    input.PushEvent(InputEvent::Key(KeyCode::D, false));
    world.StepFrames(2, 1.0 / 60.0);
    const Vector3 moved = player->transform()->position() - start;
    EXPECT_GT(std::sqrt(moved.x * moved.x + moved.z * moved.z), 1.5f);
    EXPECT_NEAR(moved.y, 0.0f, 0.2f);

    // Left alone, the hero aims at the targets in reach and fires until some have fallen.
    int fallen = 0;
    for (int i = 0; i < 60 * 30 && fallen == 0; ++i) {
        world.StepFrames(1, 1.0 / 60.0);
        fallen = 0;
        for (B::TargetBody* t : world.FindObjectsOfType<B::TargetBody>(true)) fallen += t->IsDead() ? 1 : 0;
    }
    EXPECT_GT(fallen, 0);
}

TEST_F(PlayerRangeTest, KeysSwitchGunAmmunitionAndCharacter) {
    UntilPlaying(15.0f);
    B::PlayerController* player = B::PlayerController::Instance;
    auto* requester = player->GetComponent<B::WeaponRequester>();
    Key(KeyCode::Alpha4);
    ASSERT_NE(requester->currentWeapon, nullptr);
    EXPECT_EQ(requester->currentWeapon->GetWeaponStat()->Type(), 3);
    EXPECT_EQ(B::GlobalDataController::SelectedWeaponCard->Type(), B::CardSetting::CardType::SniperRifle);
    Key(KeyCode::Alpha6);
    EXPECT_EQ(B::GlobalDataController::SelectedAmmoCard->Type(), B::CardSetting::CardType::LaserAmmo);
    Key(KeyCode::V);
    EXPECT_EQ(player->Model->Current(), player->Model->Models[1].get());
    EXPECT_TRUE(requester->CurrentWeaponObject()->transform()->IsChildOf(*player->Model->Models[1]->transform()));
    EXPECT_EQ(player->Gun, requester->Gun);
}

TEST_F(PlayerRangeTest, TheHeroTiresAndFeelsAHit) {
    UntilPlaying(15.0f);
    B::PlayerController* player = B::PlayerController::Instance;
    Key(KeyCode::T);
    EXPECT_TRUE(player->isTired);
    EXPECT_FLOAT_EQ(player->Move->power, 3.0f);
    const GameObject* tint = GameObject::Find("Tired Screen");
    ASSERT_NE(tint, nullptr);
    EXPECT_TRUE(tint->activeSelf());
    Key(KeyCode::Y);
    const GameObject* flash = GameObject::Find("Hit Flash");
    ASSERT_NE(flash, nullptr);
    EXPECT_GT(flash->GetComponent<UI::Image>()->color().a, 0.1f);
    // Standing still brings the stamina back: rested again within a few seconds.
    world.StepFrames(60 * 3, 1.0 / 60.0);
    EXPECT_FALSE(player->isTired);
    EXPECT_FLOAT_EQ(player->Move->power, 8.0f);
}

// The range always shows the first map, even when the lobby's saved choice is a longer map: every
// stage of the range, the last included, still rides in and frees the hero.
TEST_F(PlayerRangeTest, WithALongerMapChosenTheLastStageStillRidesIn) {
    Brannock::Testing::StoreAndClock env;
    Engine::GameObject::Create("GlobalDataController")->AddComponent<B::GlobalDataController>();
    ASSERT_NE(B::GlobalDataController::Instance, nullptr);
    B::GlobalDataController::Instance->SetSelectedMap(2);  // the map of 17 stages
    world.LoadSceneNow(world.SceneIndex(Brannock::App::kPlayerRangeSceneName));
    UntilPlaying(15.0f);
    ASSERT_TRUE(Playing());

    auto* mover = world.FindObjectOfType<B::CameraMoveController>();
    auto* rail = world.FindObjectOfType<B::RailController>();
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(rail, nullptr);
    const int stages = static_cast<int>(rail->WaypointList.size());
    B::PlayerController* player = B::PlayerController::Instance;
    player->Deactive();
    mover->Change(stages - 1);
    EXPECT_EQ(rail->Previous(), stages - 1);
    EXPECT_EQ(rail->Next(), B::RailIndexOfStage(stages - 1, stages));
    // The ride arrives and the hand-over frees the hero again.
    for (int i = 0; i < 60 * 20 && !player->Move->enabled(); ++i) world.StepFrames(1, 1.0 / 60.0);
    EXPECT_TRUE(player->Move->enabled()) << "the last stage's ride never ended";
}

TEST_F(PlayerRangeTest, ComingBackToTheRangeBuildsItAfresh) {
    UntilPlaying(15.0f);
    const Ref<B::PlayerController> first = B::PlayerController::Instance;
    world.LoadSceneNow(world.SceneIndex(Brannock::App::kPlayerRangeSceneName));
    world.StepFrames(2, 1.0 / 60.0);
    ASSERT_NE(B::PlayerController::Instance, nullptr);
    EXPECT_EQ(first.get(), nullptr) << "the first range's hero is gone";
    EXPECT_EQ(world.FindObjectsOfType<B::PlayerController>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<B::TargetBody>().size(), static_cast<std::size_t>(Brannock::App::kPlayerRangeTargets));
    UntilPlaying(15.0f);
    EXPECT_TRUE(Playing());
}

TEST_F(PlayerRangeTest, AQuickDragOnTheRightHalfRollsTheHero) {
    UntilPlaying(15.0f);
    B::PlayerController* player = B::PlayerController::Instance;
    const Vector3 start = player->transform()->position();
    InputSystem& input = InputSystem::Install(world);
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    input.PushEvent(InputEvent::MouseButton(0, true, {w * 0.6f, h * 0.5f}));
    world.StepFrames(1, 1.0 / 60.0);
    for (int i = 1; i <= 5; ++i) {
        input.PushEvent(InputEvent::MouseMove({w * 0.6f + 50.0f * static_cast<float>(i), h * 0.5f}));
        world.StepFrames(1, 1.0 / 60.0);
    }
    input.PushEvent(InputEvent::MouseButton(0, false, {w * 0.6f + 250.0f, h * 0.5f}));
    world.StepFrames(60, 1.0 / 60.0);
    // A right roll slides the body up to 5 units along its local z; here a parked car stops it
    // short, with the body against the car rather than in it.
    const Vector3 at = player->transform()->position();
    EXPECT_GT(Vector3::Distance(at, start), 3.5f);
    std::array<Engine::Collider*, 1> inside{};
    EXPECT_EQ(Engine::Physics::OverlapSphereNonAlloc(at + Vector3{0.0f, 0.9f, 0.0f}, 0.2f, inside, Engine::MaskOf(Engine::Layers::Props)), 0);
}

}  // namespace
