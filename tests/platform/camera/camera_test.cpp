// The camera: projections both ways, the main camera lookup and the matrices for drawing.
#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

// Checks that the camera's conversions agree with one another: world to screen, screen back to
// world, pixel to ray, viewport points and the raw matrices. Most cases compare one path with
// another, so they hold for arbitrary poses, while a few fixed points pin down the axes and the
// depth range. The fixture resets the screen to 1280 x 720 before each test because the size is
// global and feeds the aspect ratio. The last test covers how Camera::main() picks its camera.
class CameraTest : public WorldTest {
protected:
    void SetUp() override { Screen::SetSize(1280, 720); }
    // Tagged MainCamera, so a camera made here is also a candidate for Camera::main().
    Camera* MakeCamera(Vector3 position, Vector3 euler) {
        GameObject* o = Make("Main Camera");
        o->SetTag("MainCamera");
        o->transform()->SetPosition(position);
        o->transform()->SetEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ScreenCentreLooksAlongForwardAndUpIsUp) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    const Vector3 centre = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 640.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-5f);
    // y grows upward from the bottom; x to the right.
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 360.0f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 640.0f);
    // The top edge of the view at distance d is d * tan(fov / 2) above the axis.
    const float top = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 10}).y, 720.0f, 1e-2f);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.0f);  // behind
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
    Camera* cam = MakeCamera({3, 12, -8}, {35, 20, 0});
    cam->SetFieldOfView(65.0f);
    const Vector3 points[] = {{0, 0, 0}, {4, 1, 3}, {-6, 2, 10}, {2, 0, -1}};
    for (const Vector3& p : points) {
        const Vector3 s = cam->WorldToScreenPoint(p);
        // The points must lie in front of the camera, since the way back and the ray test below
        // rely on a positive depth.
        ASSERT_GT(s.z, 0.0f);
        // The z of a screen point is its depth along the view axis, so x, y and z together are
        // enough to recover the world point.
        const Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_LT(Vector3::Distance(back, p), 1e-3f);
        // The ray through that pixel passes through the point.
        const Ray ray = cam->ScreenPointToRay({s.x, s.y});
        const Vector3 toPoint = p - ray.origin;
        // Length of the point's projection onto the ray. Taking that part away leaves the
        // perpendicular distance, which must be close to 0.
        const float along = Vector3::Dot(toPoint, ray.direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_LT((toPoint - ray.direction * along).magnitude(), 1e-3f);
        // Rays start on the near plane, not at the camera. Off the axis that start is farther away
        // than the near distance, by 1 / cos of the angle between ray and forward.
        EXPECT_NEAR(Vector3::Distance(ray.origin, cam->transform()->position()),
                    cam->nearClipPlane() / Vector3::Dot(ray.direction, cam->transform()->forward()), 1e-3f);
    }
}

TEST_F(CameraTest, ViewportPointsFollowTheScreenSize) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // Changed after the camera exists, so the aspect must be read from the current screen and not
    // stored at creation.
    Screen::SetSize(720, 1280);  // portrait
    EXPECT_NEAR(cam->aspect(), 720.0f / 1280.0f, 1e-6f);
    // (1, 1) is the top right corner of the view and 5 is the depth, so this corner must map to
    // the right edge, pixel 720.
    const Vector3 corner = cam->ViewportToWorldPoint({1, 1, 5});
    const Vector3 v = cam->WorldToViewportPoint(corner);
    EXPECT_NEAR(v.x, 1.0f, 1e-4f);
    EXPECT_NEAR(v.y, 1.0f, 1e-4f);
    EXPECT_NEAR(cam->WorldToScreenPoint(corner).x, 720.0f, 1e-2f);
    // Puts the shared size back for whatever test runs next.
    Screen::SetSize(1280, 720);
}

TEST_F(CameraTest, MatricesAgreeWithTheProjection) {
    Camera* cam = MakeCamera({1, 5, -10}, {20, -30, 0});
    const Vector3 p{2, 1, 4};
    // MultiplyPoint includes the divide by w, giving coordinates from -1 to 1 across the view; (n
    // + 1) / 2 turns them into viewport values, so 0 becomes 0.5.
    const Vector3 ndc = cam->viewProjectionMatrix().MultiplyPoint(p);
    const Vector3 v = cam->WorldToViewportPoint(p);
    EXPECT_NEAR((ndc.x + 1.0f) * 0.5f, v.x, 1e-4f);
    EXPECT_NEAR((ndc.y + 1.0f) * 0.5f, v.y, 1e-4f);
    // Camera space has +z pointing forward here, so its z equals the viewport depth with no change
    // of sign.
    EXPECT_NEAR(cam->worldToCameraMatrix().MultiplyPoint3x4(p).z, v.z, 1e-4f);
    // Depth: the near plane maps to -1, the far plane to +1.
    const Matrix4x4 proj = cam->projectionMatrix();
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, cam->nearClipPlane()}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, cam->farClipPlane()}).z, 1.0f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* other = Make("UI Camera");
    other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);  // untagged
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), cam);
    // Disabling the component and deactivating its object are tried separately, because either one
    // alone must take the camera out of the lookup.
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam->SetEnabled(true);
    cam->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam->gameObject()->SetActive(true);
    Object::Destroy(cam->gameObject());
    // A frame passes so that the destruction has been carried out before the lookup.
    Frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
