// The play camera's follow points, zoom per gun and while reloading, shot and hit shakes, and the
// placement helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/animator.h"
#include "platform/camera/camera_shake_animations.h"
#include "platform/log/log.h"
#include "player/camera/camera_shakes.h"
#include "player/camera/camera_zoom.h"
#include "player/camera/follow_camera_target.h"
#include "player/camera/positioner.h"
#include "player/input/stick_fixture.h"

namespace {

using Engine::Vector3;
using namespace VeldmarkStudio::Brannock;

// Sets up a pitched main camera, a player and a separate root that holds the five follow points.
// The player is not a child of that root, so moving it does not drag the points along.
class FollowTest : public Brannock::Testing::StickWorldTest {
protected:
    FollowCameraTarget* follow = nullptr;
    Engine::GameObject* player = nullptr;

    void SetUp() override {
        StickWorldTest::SetUp();
        Engine::GameObject* cam = Make("Main Camera");
        cam->SetTag(std::string(Engine::Tags::MainCamera));
        // The camera is pitched but has no yaw, so pushing the stick right means world +x in the
        // tests below.
        cam->transform()->SetEulerAngles({50.0f, 0.0f, 0.0f});
        player = Make("Player");
        Engine::GameObject* root = Make("Follow Camera Target");
        follow = root->AddComponent<FollowCameraTarget>();
        follow->player = player;
        follow->LeadTarget = Make("Lead", root->transform())->transform();
        follow->aheadTarget = Make("Ahead", root->transform())->transform();
        follow->followTarget = Make("Follow", root->transform())->transform();
        follow->distanceLockCenterTarget = Make("Lock Centre", root->transform())->transform();
        follow->distanceLockDummyTarget = Make("Lock Dummy", root->transform())->transform();
        // The references are assigned before this first frame, so the component has all its points
        // when it first updates.
        Frames(1);
    }
};

TEST_F(FollowTest, TheLeadPointRunsAheadOfTheStickAndTheAheadPointEasesAfterIt) {
    Stick(1.0f, 0.0f);
    Frames(2);
    // With the player at the origin, a full push places the lead point 5.5 along x, and it is
    // already there after two frames.
    EXPECT_NEAR(follow->LeadTarget->position().x, 5.5f, 1e-4f);
    EXPECT_NEAR(follow->LeadTarget->position().z, 0.0f, 1e-4f);
    // The ahead point is checked twice, partway after two frames and within 0.01 of the lead after
    // 120 more. A point that jumped would fail the first check and one that never arrived the
    // second.
    const float early = follow->aheadTarget->position().x;
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 5.5f);
    Frames(120);
    EXPECT_NEAR(follow->aheadTarget->position().x, 5.5f, 1e-2f);
}

TEST_F(FollowTest, SwitchedOffTheLeadPointStaysOnThePlayer) {
    // Switched off, the stick is ignored entirely, so the lead point equals the player's position
    // exactly, without a tolerance.
    follow->SetActivate(false);
    Stick(1.0f, 1.0f);
    Frames(3);
    EXPECT_EQ(follow->LeadTarget->position(), player->transform()->position());
}

TEST_F(FollowTest, BeyondTheBandTheFollowPointRestsWhereThePlayerCrossedIt) {
    // At 2 from the lock centre the player is inside the band and is followed. The test places the
    // band's edge only somewhere between 2 and 3.5.
    player->transform()->SetPosition({0.0f, 0.0f, 2.0f});
    Frames(120);
    EXPECT_NEAR(follow->followTarget->position().z, 2.0f, 1e-2f);
    player->transform()->SetPosition({0.0f, 0.0f, 3.5f});  // 3.5 from the lock centre
    // One frame is enough for the dummy because it is put at the crossing at once, while the
    // follow point eases and needs many frames to settle.
    Frames(1);
    EXPECT_NEAR(follow->distanceLockDummyTarget->position().z, 3.5f, 1e-4f);
    player->transform()->SetPosition({1.0f, 0.0f, 8.0f});  // further on: the dummy stays
    // The player is at z = 8 but the follow point settles at 3.5, the place held by the dummy.
    Frames(120);
    EXPECT_NEAR(follow->followTarget->position().z, 3.5f, 1e-2f);
    EXPECT_NEAR(follow->distanceLockDummyTarget->position().z, 3.5f, 1e-4f);
    player->transform()->SetPosition({0.0f, 0.0f, 1.0f});  // back inside: followed again
    Frames(120);
    EXPECT_NEAR(follow->followTarget->position().z, 1.0f, 1e-2f);
    // Acts at once: the local position is zero with no frame in between.
    follow->Reposition();
    EXPECT_EQ(follow->followTarget->localPosition(), Vector3{});
}

// ZoomIndex picks from ZoomSets, where 0 is Gun and 1 is Reload. The selected gun picks from
// DefaultSets, a separate list with its own indexes.
class ZoomTest : public Brannock::Testing::WorldTest {
protected:
    CameraZoom* zoom = nullptr;
    void SetUp() override {
        zoom = Make("Camera Zoom")->AddComponent<CameraZoom>();
        zoom->ZoomSets = {{"Gun", {0, 16, -12}, Engine::Ease::InOutQuad, 0.4f}, {"Reload", {0, 20, -15}, Engine::Ease::InOutQuad, 0.5f}};
        zoom->DefaultSets = {{0, 16, -12}, {0, 14, -10}, {0, 17, -13}, {0, 21, -16}};
    }
};

TEST_F(ZoomTest, ReloadPullsBackAndTheResetReturnsToTheGunsFraming) {
    // The component has put itself in the hook by the end of SetUp, with no frame run by this
    // fixture.
    EXPECT_EQ(WeaponSceneHooks::CameraZoom, zoom);
    zoom->SetSelectGunIndex(3);
    zoom->ReloadZoom();
    // IsAble is false while a zoom is under way and becomes true again when it ends, so it can be
    // used to wait for the move.
    EXPECT_FALSE(zoom->IsAble());
    Frames(40);
    EXPECT_TRUE(zoom->IsAble());
    EXPECT_EQ(zoom->ZoomIndex, 1);
    EXPECT_EQ(zoom->transform()->localPosition(), (Vector3{0, 20, -15}));
    // The reset goes to DefaultSets[3], the framing of the gun selected above, and not to the Gun
    // entry of ZoomSets.
    zoom->ZoomReset();
    Frames(40);
    EXPECT_EQ(zoom->transform()->localPosition(), (Vector3{0, 21, -16}));
    zoom->SetDefaultZoom(1);
    EXPECT_EQ(zoom->mDefalutPos, (Vector3{0, 14, -10}));
}

TEST_F(ZoomTest, AZoomOutsideTheSetsChangesNothing) {
    // This position matches no entry in either list, so a move of any kind would show.
    zoom->transform()->SetLocalPosition({1, 2, 3});
    // 7 is past the two zoom sets and 9 is past the four default sets. Both are ignored, and the
    // reset after them has no gun framing to go to. IsAble must also stay true, or a refused zoom
    // would leave the camera looking busy.
    zoom->ZoomOut(7);
    zoom->SetSelectGunIndex(9);
    zoom->ZoomReset();
    Frames(40);
    EXPECT_EQ(zoom->transform()->localPosition(), (Vector3{1, 2, 3}));
    EXPECT_TRUE(zoom->IsAble());
}

TEST(ShotShakeTest, EveryShotAlsoSetsTheSmallShake) {
    Engine::World world;
    struct Case {
        int power;
        const char* first;
    };
    // Each power gets a new object, so a trigger set in one case cannot satisfy the next. Power 2
    // sets the big and small triggers, 1 the medium and small, and 0 the small alone.
    for (const Case c : {Case{2, "CameraBigShakeTrigger"}, Case{1, "CameraMediumShakeTrigger"}, Case{0, "CameraSmallShakeTrigger"}}) {
        Engine::GameObject* o = world.CreateGameObject("Shake");
        auto* animator = o->AddComponent<Engine::Animator>(Engine::BuildShotShakeController());
        auto* shaker = o->AddComponent<CameraShakeForProjectile>();
        shaker->CamerShakeAnimator = animator;
        shaker->SetPowerType(c.power);
        shaker->Shake();
        EXPECT_TRUE(animator->IsTriggerSet(c.first)) << c.first;
        EXPECT_TRUE(animator->IsTriggerSet("CameraSmallShakeTrigger"));
    }
}

TEST(HitShakeTest, AHitShakesUpAndDownOrSideToSide) {
    Engine::World world;
    Engine::GameObject* o = world.CreateGameObject("Hit Shake");
    auto* animator = o->AddComponent<Engine::Animator>(Engine::BuildHitShakeController());
    auto* hit = o->AddComponent<Camera::CameraHit>();
    hit->animator = animator;
    int vertical = 0, horizontal = 0;
    // Forty tries make it very unlikely that an even random choice never takes one of the
    // directions.
    for (int i = 0; i < 40; ++i) {
        hit->RandomShake();
        vertical += animator->IsTriggerSet("Vertical") ? 1 : 0;
        horizontal += animator->IsTriggerSet("Horizontal") ? 1 : 0;
        // The triggers stay set until cleared. Without the resets an earlier shake would be
        // counted again and the sum would pass 40.
        animator->ResetTrigger("Vertical");
        animator->ResetTrigger("Horizontal");
    }
    EXPECT_EQ(vertical + horizontal, 40);
    EXPECT_GT(vertical, 0);
    EXPECT_GT(horizontal, 0);
}

TEST(PlacementTest, SpawnMarkersGoBesideTheCameraOnTheSideItFaces) {
    Engine::World world;
    Engine::Transform* camera = world.CreateGameObject("Camera")->transform();
    Engine::Transform* marker = world.CreateGameObject("Marker")->transform();
    camera->SetPosition({10.0f, 30.0f, 20.0f});
    struct Case {
        float yaw;
        Vector3 expected;
        bool logged;
    };
    // The camera is at x = 10, z = 20 and the offset is 4. Yaw 0 gives x = 10 - 4 = 6, 90 gives z
    // = 24, 180 gives x = 14 and 270 gives z = 16. At 45 the marker stays at the camera's x and z
    // and a message is logged. Height is 0 in every case, not the camera's 30.
    const Case cases[] = {
        {0.0f, {6.0f, 0.0f, 20.0f}, false},   {90.0f, {10.0f, 0.0f, 24.0f}, false},
        {180.0f, {14.0f, 0.0f, 20.0f}, false}, {270.0f, {10.0f, 0.0f, 16.0f}, false},
        {45.0f, {10.0f, 0.0f, 20.0f}, true},
        // A hair short of a full turn (float drift of a mount turned back to 0) still faces 0.
        {359.9995f, {6.0f, 0.0f, 20.0f}, false},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the message logged at 45 degrees out of the case after
        // it.
        Engine::LogCapture log;
        camera->SetLocalEulerAngles({0.0f, c.yaw, 0.0f});
        PositionController::MovingCoordinate(*camera, 4.0f, *marker);
        EXPECT_NEAR(Vector3::Distance(marker->position(), c.expected), 0.0f, 1e-3f) << c.yaw;
        // Adding 0.5 moves the wrap away from zero: 359.9995 becomes 0.4995 and 0 becomes 0.5,
        // which are close, where the plain angles would differ by almost 360.
        EXPECT_NEAR(std::fmod(marker->eulerAngles().y + 0.5f, 360.0f), std::fmod(c.yaw + 0.5f, 360.0f), 1e-2f);
        EXPECT_EQ(log.Contains("나머지 발생 카메라 회전 각도 이상"), c.logged) << c.yaw;
    }
}

TEST(PlacementTest, APositionerStandsOnItsTargetPlusItsOffset) {
    Engine::World world;
    Engine::GameObject* target = world.CreateGameObject("Player Spawn");
    target->transform()->SetPosition({3.0f, 0.0f, 7.0f});
    // The fields are filled in before construction ends, so the component does not come to life
    // with them unset. The target already exists, as it is looked up by name.
    world.BeginConstruction();
    Engine::GameObject* o = world.CreateGameObject("Player");
    auto* positioner = o->AddComponent<Positioner>();
    positioner->UseName = true;
    positioner->Name = "Player Spawn";
    positioner->ExtraValue = {0.0f, 0.5f, 0.0f};
    world.EndConstruction();
    // (3, 0, 7) plus the offset (0, 0.5, 0) gives (3, 0.5, 7).
    positioner->Move();
    EXPECT_EQ(o->transform()->position(), (Vector3{3.0f, 0.5f, 7.0f}));
}

}  // namespace
