#pragma once
// A column-major 4x4 matrix for placement (translate, rotate, scale) and projection.
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace Engine {

struct Matrix4x4 {
    // m[column][row]
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 identity() { return {}; }
    [[nodiscard]] static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    [[nodiscard]] Matrix4x4 operator*(const Matrix4x4& o) const;
    [[nodiscard]] Vector3 MultiplyPoint(Vector3 p) const;   // with perspective divide
    [[nodiscard]] Vector3 MultiplyPoint3x4(Vector3 p) const;
    [[nodiscard]] Vector3 MultiplyVector(Vector3 v) const;
    [[nodiscard]] Matrix4x4 inverse() const;
    [[nodiscard]] Vector3 GetColumn3(int c) const { return {m[c][0], m[c][1], m[c][2]}; }
};

}  // namespace Engine
