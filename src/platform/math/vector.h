/*
 * Two small value types for 2D and 3D vectors, defined almost wholly inline. Arithmetic works per
 * component and returns new values; only the compound assignments and Normalize change the object.
 * Length-based helpers build on magnitude() and normalized(), and the latter turns very short
 * vectors into zero rather than dividing by almost nothing. Equality compares components exactly,
 * so computed results are better compared by distance.
 */
#pragma once
// Vectors in the engine's convention: left-handed, y up, z forward, units are scene units.
#include <cmath>

namespace Engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked: zero gives infinities or NaN, which is why normalized() tests
    // the length first.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vector2&) const = default;

    [[nodiscard]] float magnitude() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, so it suits comparisons against a squared limit, as in
    // ClampMagnitude.
    [[nodiscard]] constexpr float sqrMagnitude() const { return x * x + y * y; }
    [[nodiscard]] Vector2 normalized() const {
        const float m = magnitude();
        // Vectors of length 1e-5 or less become zero, so the result has length 1 or 0 and callers
        // can test for the zero case.
        return m > 1e-5f ? *this / m : zero();
    }
    [[nodiscard]] static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    [[nodiscard]] static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    [[nodiscard]] static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        // Limiting t keeps the result between a and b; values outside 0..1 give an endpoint.
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return a + (b - a) * t;
    }
    [[nodiscard]] static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        const float sq = v.sqrMagnitude();
        // Comparing squares leaves short vectors untouched. (3, 4) limited to 2 has 25 > 4 and
        // becomes (0.6, 0.8) * 2 = (1.2, 1.6). maxLength should not be negative, since squaring
        // hides its sign.
        return sq > maxLength * maxLength ? v.normalized() * maxLength : v;
    }
};

// Lets the scalar stand on the left as well.
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // A Vector2 can be passed wherever a Vector3 is expected and lands on the z = 0 plane; there
    // is no conversion back.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit as in the engine

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    // Index 0 is x and 1 is y; every other index, negative ones included, reads z.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    [[nodiscard]] float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    [[nodiscard]] constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    [[nodiscard]] Vector3 normalized() const {
        const float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    void Normalize() { *this = normalized(); }

    [[nodiscard]] static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: right x up gives forward (0, 0, 1), and swapping the two gives back. The
    // length is zero for parallel inputs, which LookRotation and FromToRotation rely on to detect
    // them.
    [[nodiscard]] static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    [[nodiscard]] static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    [[nodiscard]] static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    [[nodiscard]] static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return a + (b - a) * t;
    }
    // t is used as given, so values outside 0..1 continue along the line past a or b.
    [[nodiscard]] static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    [[nodiscard]] static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        const Vector3 d = target - current;
        const float m = d.magnitude();
        // Within reach the exact target is returned, so repeated steps end there without
        // overshooting. From 0 towards x = 10 with maxDelta 4, the step is 10 / 10 * 4 = 4. The
        // second test prevents a division by zero when maxDelta is negative and the points
        // coincide.
        return (m <= maxDelta || m < 1e-6f) ? target : current + d / m * maxDelta;
    }
    [[nodiscard]] static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
    }
    [[nodiscard]] static Vector3 Project(Vector3 v, Vector3 onNormal) {
        const float sq = onNormal.sqrMagnitude();
        // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto
        // (2, 0, 0) is 6 / 4 = 1.5 times it, or (3, 0, 0). A near-zero normal gives zero.
        return sq < 1e-12f ? zero() : onNormal * (Dot(v, onNormal) / sq);
    }
    // Removes the part along the normal; with a near-zero normal nothing is removed and v comes
    // back unchanged.
    [[nodiscard]] static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
    // Unsigned angle in degrees between two directions.
    [[nodiscard]] static float Angle(Vector3 from, Vector3 to);
    // Signed angle in degrees around an axis (positive is clockwise seen from the axis tip, as in the engine).
    [[nodiscard]] static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // Works per component, so the result can mix both inputs and gives the low corner of their
    // bounding box. fmin returns the other operand when one is NaN.
    [[nodiscard]] static Vector3 Min(Vector3 a, Vector3 b) {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    // The high corner of the same box, with NaN handled the same way.
    [[nodiscard]] static Vector3 Max(Vector3 a, Vector3 b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace Engine
