/*
 * Projects world points to viewport and screen coordinates and back, builds the view and
 * projection matrices, and keeps the list main() searches. The screen functions only scale by the
 * screen size and leave the rest to the viewport ones. Both directions and projectionMatrix() use
 * the same factor, 1 / tan(half the vertical field of view), so a change to one must be made in
 * the others too. Matrices are worked out afresh on each call from the transform, the lens
 * settings and Screen.
 */
#include "platform/camera/camera.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "platform/math/mathf.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/screen.h"
#include "platform/runtime/transform.h"

namespace Engine {

namespace {
// Enabled cameras in the order they were enabled; main() picks the first tagged one.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Both OnDisable and the destructor come here, so no pointer to a destroyed camera stays listed; a
// second call finds nothing to erase.
void Forget(Camera* camera) {
    auto& list = EnabledCameras();
    list.erase(std::remove(list.begin(), list.end(), camera), list.end());
}
}  // namespace

Camera::~Camera() { Forget(this); }

void Camera::OnEnable() {
    auto& list = EnabledCameras();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() { Forget(this); }

void Camera::SetFieldOfView(float degrees) {
    assert(degrees > 0.0f && degrees < 180.0f);
    // Still holds the range where asserts are compiled out: at 0 degrees the tangent is 0 and its
    // inverse has no finite value.
    fieldOfView_ = Mathf::Clamp(degrees, 0.01f, 179.0f);
}

void Camera::SetNearClipPlane(float distance) {
    assert(distance > 0.0f);
    nearClipPlane_ = Mathf::Max(distance, 1e-4f);
}

void Camera::SetFarClipPlane(float distance) {
    // Compared with the near plane as it stands now, so when changing both, set the near plane
    // first.
    assert(distance > nearClipPlane_);
    farClipPlane_ = Mathf::Max(distance, nearClipPlane_ + 1e-3f);
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Mathf::Max(Screen::height(), 1));
}

Camera* Camera::main() {
    for (Camera* c : EnabledCameras()) {
        if (c->IsDestroying() || !c->isActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag(Tags::MainCamera)) return c;
    }
    return nullptr;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Rigid inverse of the camera's placement; scale on a camera object does not change the view.
    const Transform* t = transform();
    const Quaternion inv = Quaternion::Inverse(t->rotation());
    // Undoing "rotate, then move" gives inv * x + inv * -position, so the translation has to be
    // turned by the inverse as well. It goes in m[3], the first index being the column.
    const Vector3 p = inv * (-t->position());
    Matrix4x4 m = Matrix4x4::TRS(Vector3::zero(), inv, Vector3::one());
    m.m[3][0] = p.x;
    m.m[3][1] = p.y;
    m.m[3][2] = p.z;
    return m;
}

Matrix4x4 Camera::projectionMatrix() const {
    const float f = 1.0f / std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    const float n = nearClipPlane_;
    const float fa = farClipPlane_;
    Matrix4x4 m;
    m.m[0][0] = f / aspect();
    m.m[1][1] = f;
    m.m[2][2] = (fa + n) / (fa - n);
    m.m[3][2] = -2.0f * fa * n / (fa - n);
    // Copies z into w, which makes the later divide by w shrink distant things. At z = n the depth
    // row gives -n, and -n / n is -1; at z = fa it gives fa, hence +1.
    m.m[2][3] = 1.0f;
    m.m[3][3] = 0.0f;
    return m;
}

Matrix4x4 Camera::viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = transform();
    const Vector3 c = Quaternion::Inverse(t->rotation()) * (world - t->position());
    const float f = 1.0f / std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    // A point on the camera plane has no projection; keep it finite rather than dividing by zero.
    const float z = std::fabs(c.z) > 1e-6f ? c.z : (c.z < 0.0f ? -1e-6f : 1e-6f);
    const float ndcX = (f / aspect()) * c.x / z;
    // With a 60 degree view f is about 1.732, so a point 1 up and 1.732 ahead gives 1, which
    // becomes viewport y = 1, the top edge.
    const float ndcY = f * c.y / z;
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, c.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ViewDirectionThrough(Vector2 viewport) const {
    const float f = 1.0f / std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    // Inverts the projection for a depth of 1, so multiplying by a depth gives the point at that
    // distance along the forward axis, not along the slanted ray. The centre (0.5, 0.5) gives (0,
    // 0, 1).
    return {(viewport.x * 2.0f - 1.0f) * aspect() / f, (viewport.y * 2.0f - 1.0f) / f, 1.0f};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform* t = transform();
    const Vector3 c = ViewDirectionThrough({viewport.x, viewport.y}) * viewport.z;
    return t->position() + t->rotation() * c;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(pixelWidth()),
                                 screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    const Transform* t = transform();
    const Vector3 dirCam = ViewDirectionThrough(viewport);
    const Vector3 origin = t->position() + t->rotation() * (dirCam * nearClipPlane_);
    return Ray(origin, t->rotation() * dirCam);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    return ViewportPointToRay({screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight())});
}

}  // namespace Engine
