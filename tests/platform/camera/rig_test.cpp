// The camera rig: the path in path units, the dolly cart, virtual cameras, the brain's blends and
// the shaker.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/camera_path.h"
#include "platform/camera/camera_rig_system.h"
#include "platform/camera/camera_shaker.h"
#include "platform/camera/dolly_cart.h"
#include "platform/camera/virtual_camera.h"
#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

// Exercises a camera rig from the bottom up: a path turns a number into a point, a cart advances
// that number, a virtual camera follows a target with an offset, and the brain blends the real
// camera between its own pose and the live virtual camera. The shaker is tested by itself, as a
// temporary offset on a resting pose. Most expectations are worked out from path units and frame
// counts, so changing a waypoint, a speed or a blend time means redoing the numbers. Positions are
// compared by distance with this helper, which prints both points on failure.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_LT(Vector3::Distance(a, b), tol) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                            << b.y << ", " << b.z << ")";
}

class RigTest : public WorldTest {
protected:
    CameraPath* MakePath() {
        GameObject* o = Make("Path");
        // The path object sits at z = 100 while the waypoints are given in its local space, so a
        // result that forgets the transform is off by 100.
        o->transform()->SetPosition({0, 0, 100});
        auto* path = o->AddComponent<CameraPath>();
        path->SetWaypoints({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 5, 10}});
        return path;
    }
};

TEST_F(RigTest, PathPositionsAreOneUnitPerWaypoint) {
    CameraPath* path = MakePath();
    // Five waypoints make four legs on an open path; looping adds the closing leg, so the range
    // becomes 5.
    EXPECT_EQ(path->MaxPosition(), 4.0f);
    ExpectNear(path->EvaluatePosition(0.0f), {0, 0, 100});
    ExpectNear(path->EvaluatePosition(1.0f), {10, 0, 100});
    ExpectNear(path->EvaluatePosition(1.5f), {10, 0, 105});  // half way along the second leg
    ExpectNear(path->EvaluatePosition(9.0f), {0, 5, 110});   // clamped to the end
    // Position 2.5 is on the leg from x = 10 to x = 0. That leg is 10 long, so the expected (-1,
    // 0, 0) shows that tangents have unit length.
    ExpectNear(path->EvaluateTangent(2.5f), {-1, 0, 0});
    path->looped = true;
    EXPECT_EQ(path->MaxPosition(), 5.0f);
    ExpectNear(path->EvaluatePosition(4.5f), {0, 2.5f, 105});  // the closing leg back to the start
    // Looped positions wrap by the path's length of 5, so 6 is the same as 1. The open path above
    // clamps instead.
    ExpectNear(path->EvaluatePosition(6.0f), {10, 0, 100});    // wraps
}

TEST_F(RigTest, DollyCartRidesAtItsOwnSpeedInPathUnits) {
    CameraPath* path = MakePath();
    GameObject* cartObject = Make("Cart");
    auto* cart = cartObject->AddComponent<DollyCart>();
    cart->SetPath(path);
    cart->SetPosition(1.0f);  // start at waypoint 1
    // SetPosition moves the object straight away; no frame has run yet.
    ExpectNear(cartObject->transform()->position(), {10, 0, 100});
    cart->speed = 0.5f;
    // A frame of zero length lets the cart start without using up any travel time, so the sums
    // below begin at exactly 1.
    Frames(1, 0.0);           // starts
    // 1 + 3 * 0.5 = 2.5, half way from (10, 0, 10) to (0, 0, 10) in path space, which is (5, 0,
    // 110) in the world.
    world.StepFrames(30, 0.1);  // 3 s at half a waypoint per second
    EXPECT_NEAR(cart->position(), 2.5f, 1e-4f);
    ExpectNear(cartObject->transform()->position(), {5, 0, 110});
    ExpectNear(cartObject->transform()->forward(), {-1, 0, 0});
    // Another 10 s would carry the cart to 7.5, but an open path stops it at its maximum of 4.
    world.StepFrames(100, 0.1);
    EXPECT_EQ(cart->position(), 4.0f);  // parked at the end
    // A disabled cart still accepts a position but no longer advances, although its speed is still
    // 0.5.
    cart->SetEnabled(false);
    cart->SetPosition(0.0f);
    world.StepFrames(10, 0.1);
    EXPECT_EQ(cart->position(), 0.0f);
}

TEST_F(RigTest, RideFromTheLastStageWrapsToTheFirstOnALoopedPath) {
    // One waypoint per stage; the ride from the last stage to stage 0 runs on through the loop.
    CameraPath* path = MakePath();
    path->looped = true;
    GameObject* cartObject = Make("Cart");
    auto* cart = cartObject->AddComponent<DollyCart>();
    cart->SetPath(path);
    cart->speed = 0.25f;
    cart->SetPosition(4.0f);
    ExpectNear(cartObject->transform()->position(), path->WaypointWorldPosition(4));
    Frames(1, 0.0);
    // Tracks the nearest approach to waypoint 0, because the final position alone would not show
    // that the cart passed through it.
    float closest = Vector3::Distance(cartObject->transform()->position(), path->WaypointWorldPosition(0));
    // Each step covers 0.025 units, so step 40 lands on 5, which is waypoint 0. After 50 steps the
    // cart is at 4 + 1.25 = 5.25, wrapped to 0.25.
    for (int i = 0; i < 50; ++i) {  // 5 s: one unit and a quarter
        world.Step(0.1);
        closest = std::min(closest, Vector3::Distance(cartObject->transform()->position(), path->WaypointWorldPosition(0)));
    }
    EXPECT_LT(closest, 1e-3f);
    EXPECT_NEAR(cart->position(), 0.25f, 1e-4f);
    ExpectNear(cartObject->transform()->position(), {2.5f, 0, 100});
}

// Sets up the play camera as a child of a mount, so its own pose is a local one that moves with
// the mount, plus one virtual camera that starts disabled. Tests begin a blend by enabling or
// disabling that virtual camera.
class BrainTest : public WorldTest {
protected:
    void SetUp() override {
        mount = Make("CameraPositionAxis");
        mount->transform()->SetPosition({0, 10, -10});
        camObject = Make("Main Camera", mount->transform());
        camObject->SetTag("MainCamera");
        camObject->AddComponent<Camera>();
        brain = camObject->AddComponent<CameraBrain>();
        brain->defaultBlend = 1.0f;
        target = Make("Dummy");
        target->transform()->SetPosition({50, 0, 50});
        GameObject* v = Make("VirtualCamera");
        vcam = v->AddComponent<VirtualCamera>();
        vcam->SetFollow(target->transform());
        vcam->SetLookAt(target->transform());
        vcam->SetFollowOffset({0, 30, -10});
        vcam->SetEnabled(false);
        // Runs the brain once with nothing live, so the tests start from the play pose at (0, 10,
        // -10).
        Frames(1);
    }
    Transform* cam() { return camObject->transform(); }

    GameObject* mount = nullptr;
    GameObject* camObject = nullptr;
    CameraBrain* brain = nullptr;
    GameObject* target = nullptr;
    VirtualCamera* vcam = nullptr;
};

TEST_F(BrainTest, VirtualCameraFollowsWithOffsetAndLooksAtItsTarget) {
    vcam->SetEnabled(true);
    Frames(1);
    // Target (50, 0, 50) plus offset (0, 30, -10). The way back to the target is then (0, -30,
    // 10), which is the expected view direction.
    ExpectNear(vcam->statePosition(), {50, 30, 40});
    ExpectNear(vcam->stateRotation() * Vector3::forward(), (Vector3{0, -30, 10}).normalized());
}

TEST_F(BrainTest, BlendReachesTheVirtualCameraAtTheBlendTimeAndComesBack) {
    const Vector3 own = cam()->position();
    vcam->SetEnabled(true);
    world.StepFrames(30, 1.0 / 60.0);  // half way through a 1 s blend
    EXPECT_TRUE(brain->isBlending());
    EXPECT_EQ(brain->activeVirtualCamera(), vcam);
    // The whole way is about 73.5 units. Only a point clearly away from both ends is required, so
    // the easing curve may change without breaking this.
    const float halfway = Vector3::Distance(cam()->position(), own);
    EXPECT_GT(halfway, 1.0f);
    EXPECT_LT(halfway, Vector3::Distance(own, {50, 30, 40}) - 1.0f);
    world.StepFrames(30, 1.0 / 60.0);
    EXPECT_FALSE(brain->isBlending());
    ExpectNear(cam()->position(), {50, 30, 40}, 1e-3f);
    EXPECT_LT(Quaternion::Angle(cam()->rotation(), vcam->stateRotation()), 0.05f);

    // The target moves: the camera follows at once.
    target->transform()->SetPosition({60, 0, 50});
    // With the blend over, one frame is enough: the camera takes the virtual camera's pose
    // directly and does not start another blend.
    Frames(1);
    ExpectNear(cam()->position(), {60, 30, 40}, 1e-3f);

    // The play mount moves while the virtual camera is live; blending back lands on the mount.
    mount->transform()->SetPosition({5, 10, -10});
    vcam->SetEnabled(false);
    // Together with the next frame this pins the blend to exactly 60 frames: still running after
    // 59, finished after one more.
    world.StepFrames(59, 1.0 / 60.0);
    EXPECT_TRUE(brain->isBlending());
    Frames(1);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
    ExpectNear(cam()->position(), {5, 10, -10}, 1e-3f);
    ExpectNear(cam()->localPosition(), {0, 0, 0}, 1e-4f);
}

TEST_F(BrainTest, VirtualCameraRidesTheCartAndHandsBackToThePlayCamera) {
    GameObject* pathObject = Make("Path");
    auto* path = pathObject->AddComponent<CameraPath>();
    path->SetWaypoints({{0, 0, 0}, {20, 0, 0}, {20, 0, 20}});
    GameObject* cartObject = Make("DollyCart");
    auto* cart = cartObject->AddComponent<DollyCart>();
    cart->SetPath(path);
    cart->SetPosition(0.0f);
    cart->speed = 1.0f;
    vcam->SetFollow(cartObject->transform());
    vcam->SetLookAt(cartObject->transform());
    vcam->SetFollowOffset({0, 30, -10});
    vcam->SetEnabled(true);
    // At one unit a second the cart is half way along the second leg, at (20, 0, 10).
    world.StepFrames(90, 1.0 / 60.0);  // 1.5 units along, the 1 s blend long done
    EXPECT_FALSE(brain->isBlending());
    EXPECT_NEAR(cart->position(), 1.5f, 1e-3f);
    ExpectNear(cam()->position(), Vector3{20, 0, 10} + Vector3{0, 30, -10}, 1e-2f);
    ExpectNear(cam()->forward(), (Vector3{0, -30, 10}).normalized(), 1e-3f);
    // The introduction ends: off goes the virtual camera, back comes the play framing.
    vcam->SetEnabled(false);
    // One frame more than the 1 s blend, so the return is complete.
    world.StepFrames(61, 1.0 / 60.0);
    EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
    ExpectNear(cam()->position(), {0, 10, -10}, 1e-3f);
}

TEST_F(BrainTest, OwnPoseWrittenByGameCodeDuringABlendIsKept) {
    vcam->SetEnabled(true);
    world.StepFrames(80, 1.0 / 60.0);
    vcam->SetEnabled(false);
    Frames(1);
    // The brain writes this transform during the blend, so it must tell an outside write from its
    // own and take it as the new pose to return to. Mount z of -10 plus 2 gives the -8 expected
    // below.
    cam()->SetLocalPosition({0, 0, 2});  // the play camera is placed while the brain blends back
    world.StepFrames(70, 1.0 / 60.0);
    ExpectNear(cam()->position(), {0, 10, -8}, 1e-3f);
}

TEST_F(BrainTest, HighestPriorityWinsAndCutSkipsTheBlend) {
    // With a cut the new pose must be there after a single frame.
    brain->blendStyle = CameraBlendStyle::Cut;
    GameObject* other = Make("Other");
    // It has no follow target, so it takes its pose from its own object, here (-20, 5, 0).
    auto* second = other->AddComponent<VirtualCamera>();
    second->SetFollowOffset({0, 0, 0});
    other->transform()->SetPosition({-20, 5, 0});
    // The other virtual camera keeps its initial priority, which has to beat 5 and lose to 20.
    second->priority = 5;
    vcam->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), vcam);
    ExpectNear(cam()->position(), {50, 30, 40}, 1e-3f);
    second->priority = 20;
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), second);
    ExpectNear(cam()->position(), {-20, 5, 0}, 1e-3f);
}

TEST_F(BrainTest, NoVirtualCameraLeavesThePlayCameraAlone) {
    cam()->SetLocalPosition({1, 2, 3});
    Frames(5);
    ExpectNear(cam()->localPosition(), {1, 2, 3});
    EXPECT_FALSE(brain->isBlending());
}

TEST_F(RigTest, ShakerOffsetsFadeAndNeverAccumulate) {
    GameObject* mount = Make("Mount");
    GameObject* cam = Make("Camera", mount->transform());
    cam->transform()->SetLocalPosition({0, 1, 0});
    auto* shaker = cam->AddComponent<CameraShaker>();
    shaker->defaultShake.duration = 0.5f;
    Frames(1);
    shaker->Shake();
    EXPECT_FLOAT_EQ(shaker->trauma(), 1.0f);
    float maxOffset = 0.0f;
    // Twenty frames are about 0.33 s of a 0.5 s shake, so it is still running but has weakened.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        maxOffset = std::max(maxOffset, Vector3::Distance(cam->transform()->localPosition(), {0, 1, 0}));
    }
    EXPECT_GT(maxOffset, 0.01f);
    // The bound covers the whole shake. If each frame's offset were added to the last instead of
    // replacing it, the drift could pass this limit.
    EXPECT_LE(maxOffset, shaker->defaultShake.amplitude * 1.2f);
    EXPECT_LT(shaker->trauma(), 1.0f);
    Frames(20);  // 40 frames > 0.5 s: it has faded out and the pose is back exactly
    EXPECT_FALSE(shaker->isShaking());
    Frames(1);
    // Compared exactly: the rest pose has to be put back as stored, not reached by subtracting
    // offsets, which would leave rounding errors.
    EXPECT_EQ(cam->transform()->localPosition(), (Vector3{0, 1, 0}));
    EXPECT_NEAR(Quaternion::Angle(cam->transform()->localRotation(), Quaternion::identity()), 0.0f, 1e-3f);

    // Something else moving the object during a shake keeps its placement as the new rest.
    shaker->Shake();
    Frames(3);
    // The shaker has to notice that the position is not the one it last wrote. Otherwise it would
    // restore y = 1 when the shake ends.
    cam->transform()->SetLocalPosition({0, 2, 0});
    Frames(60);
    EXPECT_EQ(cam->transform()->localPosition(), (Vector3{0, 2, 0}));
}

}  // namespace
