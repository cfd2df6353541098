#pragma once
// The camera the game is seen through: a perspective projection placed by its transform.
// Screen points are pixels of Engine::Screen with (0, 0) at the bottom left and y up; viewport
// points run 0..1 the same way. The z of a screen or viewport point is the distance along the
// camera's forward axis, in scene units.
#include "platform/math/matrix.h"
#include "platform/math/ray.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"

namespace Engine {

class Camera final : public Component {
public:
    Camera() = default;
    ~Camera() override;

    // Vertical field of view in degrees.
    [[nodiscard]] float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    [[nodiscard]] float nearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float distance);
    [[nodiscard]] float farClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float distance);

    // Width over height of the screen the camera draws to.
    [[nodiscard]] float aspect() const;
    [[nodiscard]] int pixelWidth() const;
    [[nodiscard]] int pixelHeight() const;

    // The first enabled camera on an active object tagged "MainCamera", or nullptr.
    [[nodiscard]] static Camera* main();

    // World point to pixels (x, y) and depth along the view axis (z); points behind the camera
    // come out with a negative z.
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
    // World point to 0..1 viewport coordinates and depth (z).
    [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 world) const;
    // Viewport point (x, y in 0..1, z the distance in front of the camera) to the world.
    [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // Screen point (pixels, z the distance in front of the camera) to the world.
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The ray from the camera through a pixel, starting on the near plane.
    [[nodiscard]] Ray ScreenPointToRay(Vector2 screen) const;
    [[nodiscard]] Ray ViewportPointToRay(Vector2 viewport) const;

    // World to camera space (x right, y up, z forward: left-handed, as the scene is).
    [[nodiscard]] Matrix4x4 worldToCameraMatrix() const;
    // Camera space to clip space, OpenGL depth range (near plane -> -1, far plane -> +1);
    // w is the camera-space z.
    [[nodiscard]] Matrix4x4 projectionMatrix() const;
    // projectionMatrix() * worldToCameraMatrix().
    [[nodiscard]] Matrix4x4 viewProjectionMatrix() const;

    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] Vector3 ViewDirectionThrough(Vector2 viewport) const;  // camera space, z == 1

    float fieldOfView_ = 60.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
};

}  // namespace Engine
