/*
 * Maps a position in path units to a world point or travel direction on a chain of straight
 * segments. Both evaluators deal with paths too short to have a segment first, then use Locate()
 * to standardise the position and split it into a segment and a fraction.
 */
#include "platform/camera/camera_path.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/runtime/transform.h"

namespace Engine {

float CameraPath::MaxPosition() const {
    const int n = waypointCount();
    if (n <= 1) return 0.0f;
    // Four waypoints make 3 units when open and 4 when looped, for the extra segment back to the
    // first.
    return static_cast<float>(looped ? n : n - 1);
}

float CameraPath::StandardizePosition(float position) const {
    const float max = MaxPosition();
    if (max <= 0.0f) return 0.0f;
    if (!looped) return Mathf::Clamp(position, 0.0f, max);
    // Flooring also wraps negatives: with max 4, -0.5 becomes 3.5. A tiny negative can round up to
    // max itself, which the next line turns into 0.
    const float wrapped = position - std::floor(position / max) * max;
    return wrapped >= max ? 0.0f : wrapped;
}

void CameraPath::Locate(float position, int& index, float& fraction) const {
    const int n = waypointCount();
    const float p = StandardizePosition(position);
    // Needs at least two waypoints. The end of an open path belongs to the last segment: with four
    // waypoints, position 3 gives index 2 and fraction 1.
    index = Mathf::Clamp(static_cast<int>(std::floor(p)), 0, looped ? n - 1 : n - 2);
    fraction = p - static_cast<float>(index);
}

Vector3 CameraPath::WaypointWorldPosition(int index) const {
    if (index < 0 || index >= waypointCount()) return transform()->position();
    return transform()->TransformPoint(waypoints_[static_cast<std::size_t>(index)]);
}

Vector3 CameraPath::EvaluatePosition(float position) const {
    const int n = waypointCount();
    if (n == 0) return transform()->position();
    if (n == 1) return WaypointWorldPosition(0);
    int i = 0;
    float f = 0.0f;
    Locate(position, i, f);
    const Vector3& a = waypoints_[static_cast<std::size_t>(i)];
    const Vector3& b = waypoints_[static_cast<std::size_t>((i + 1) % n)];
    return transform()->TransformPoint(Vector3::LerpUnclamped(a, b, f));
}

Vector3 CameraPath::EvaluateTangent(float position) const {
    const int n = waypointCount();
    if (n < 2) return transform()->forward();
    int i = 0;
    float f = 0.0f;
    Locate(position, i, f);
    const Vector3 d = waypoints_[static_cast<std::size_t>((i + 1) % n)] - waypoints_[static_cast<std::size_t>(i)];
    const Vector3 w = transform()->TransformDirection(d);
    return w.sqrMagnitude() > 1e-12f ? w.normalized() : transform()->forward();
}

}  // namespace Engine
