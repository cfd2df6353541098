#pragma once
#include "platform/math/vector.h"

namespace Engine {

// A half-line from an origin along a direction (normalised on construction).
struct Ray {
    Vector3 origin;
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    [[nodiscard]] Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
