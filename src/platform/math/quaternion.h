#pragma once
// Rotations. Euler angles are degrees, applied around z, then x, then y (the engine's order).
#include "platform/math/vector.h"

namespace Engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Rotation from Euler angles in degrees (z first, then x, then y).
    [[nodiscard]] static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    [[nodiscard]] static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    // Euler angles in degrees, each in [0, 360).
    [[nodiscard]] Vector3 eulerAngles() const;
    [[nodiscard]] static Quaternion AngleAxis(float angleDeg, Vector3 axis);
    // Rotation whose forward (z) is `forward` and whose up is as close to `up` as possible.
    [[nodiscard]] static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    [[nodiscard]] static Quaternion FromToRotation(Vector3 from, Vector3 to);
    [[nodiscard]] static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    [[nodiscard]] static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    [[nodiscard]] static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    [[nodiscard]] static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    [[nodiscard]] static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    [[nodiscard]] static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations.
    [[nodiscard]] static float Angle(Quaternion a, Quaternion b);
    [[nodiscard]] Quaternion normalized() const;

    [[nodiscard]] constexpr Quaternion operator*(Quaternion r) const {
        return {w * r.x + x * r.w + y * r.z - z * r.y,
                w * r.y + y * r.w + z * r.x - x * r.z,
                w * r.z + z * r.w + x * r.y - y * r.x,
                w * r.w - x * r.x - y * r.y - z * r.z};
    }
    [[nodiscard]] Vector3 operator*(Vector3 v) const;
    constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace Engine
