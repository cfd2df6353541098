// The rig's small followers and triggers: a mount that keeps its offset to a follow point with an
// axis held, the camera volume telling what it passes through, and looking away.
#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"
#include "player/camera/cam_follow.h"
#include "player/camera/camera_helpers.h"
#include "support/world_fixture.h"

namespace {

using Engine::Vector3;
namespace Game = VeldmarkStudio::Brannock;
namespace Camera = VeldmarkStudio::Camera;

class RigHelpersTest : public ::Brannock::Testing::WorldTest {};

TEST_F(RigHelpersTest, TheMountKeepsItsOffsetToTheFollowPointOnTheFreeAxes) {
    Engine::Transform* point = Make("Follow Target")->transform();
    point->SetPosition({0.0f, 0.0f, 0.0f});
    Engine::Transform* mount = Make("Camera Position Axis")->transform();
    mount->SetPosition({0.0f, 16.0f, -12.0f});
    auto* follow = mount->gameObject()->AddComponent<Camera::CustomCamFollow>();
    follow->aheadTarget = point;
    follow->fixY = true;
    // This frame runs before the point moves, so the offset is taken from the starting places: (0,
    // 16, -12).
    Frames(1);
    // x becomes 0 + 3 and z becomes -12 + 5 = -7. The point also rises by 2, but fixY holds the
    // mount at 16.
    point->SetPosition({3.0f, 2.0f, 5.0f});
    Frames(3);
    EXPECT_EQ(mount->position(), (Vector3{3.0f, 16.0f, -7.0f}));
    // Following another point keeps the same offset to it.
    Engine::Transform* other = Make("Other")->transform();
    other->SetPosition({-10.0f, 0.0f, 0.0f});
    follow->Targets = {point, other};
    // The argument is an index into Targets. The mount moves to (-10, 16, -12), the new point plus
    // the first offset. Measuring the offset again here would have left it at (3, 16, -7).
    follow->Swap(1);
    Frames(2);
    EXPECT_EQ(mount->position(), (Vector3{-10.0f, 16.0f, -12.0f}));
}

// Counts calls rather than keeping a flag, so a repeated Enter or Exit would fail the test.
struct SeeThrough final : Engine::Component, Game::View::IOnTrigger {
    int entered = 0, exited = 0;
    void Enter() override { ++entered; }
    void Exit() override { ++exited; }
};

TEST_F(RigHelpersTest, TheCameraVolumeTellsWhatItPassesThrough) {
    Engine::GameObject* building = Make("Building");
    // The box reaches 2 to each side of the origin, so the volume begins outside it at z = -10 and
    // leaves again at z = 10.
    building->AddComponent<Engine::BoxCollider>()->SetSize({4.0f, 4.0f, 4.0f});
    auto* wall = building->AddComponent<SeeThrough>();
    Engine::GameObject* cam = Make("Camera Volume");
    cam->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    auto* body = cam->AddComponent<Engine::Rigidbody>();
    body->SetIsKinematic(true);
    auto* volume = cam->AddComponent<Engine::SphereCollider>();
    volume->SetIsTrigger(true);
    auto* trigger = cam->AddComponent<Game::View::CameraFieldOfViewTrigger>();
    Frames(3);
    cam->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    Frames(3);
    EXPECT_EQ(wall->entered, 1);
    // The trigger keeps the component it entered, found through the IOnTrigger interface.
    EXPECT_EQ(trigger->onTrigger, wall);
    cam->transform()->SetPosition({0.0f, 0.0f, 10.0f});
    Frames(3);
    EXPECT_EQ(wall->exited, 1);
}

TEST_F(RigHelpersTest, VectorsToAngleTurnsItsObjectAwayFromThisOne) {
    Engine::GameObject* self = Make("Self");
    Engine::GameObject* to = Make("To");
    to->transform()->SetPosition({0.0f, 0.0f, 5.0f});
    self->AddComponent<Game::VectorsToAngle>()->To = to;
    Frames(1);
    // From the origin to (0, 0, 5) the direction is +z, so a forward z of 1 points away from Self.
    const Vector3 f = to->transform()->forward();
    EXPECT_NEAR(f.z, 1.0f, 1e-4f);  // facing away from (0, 0, 0)
}

}  // namespace
