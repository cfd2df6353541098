/*
 * Angles between vectors in degrees; SignedAngle takes its size from Angle and its sign from the
 * cross product's side of the axis.
 */
#include "platform/math/vector.h"

#include <algorithm>

namespace Engine {

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    // Zero-length input gives 0 instead of a division by zero.
    if (denom < 1e-15f) return 0.0f;
    const float cosine = std::clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(cosine) * kRadToDeg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float unsignedAngle = Angle(from, to);
    const float sign = Dot(axis, Cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

}  // namespace Engine
