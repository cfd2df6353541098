#pragma once
// A keyed 3D value over clip time (positions, Euler angles), linearly interpolated and held
// at both ends. Keys are kept sorted by time.
#include <vector>

#include "platform/math/vector.h"

namespace Engine {

struct Vector3Key {
    float time = 0.0f;
    Vector3 value;
};

class Vector3Curve {
public:
    [[nodiscard]] bool empty() const { return keys_.empty(); }
    [[nodiscard]] const std::vector<Vector3Key>& keys() const { return keys_; }
    // Inserts a key in time order (a key at an existing time replaces it).
    void AddKey(float time, Vector3 value);
    // The value at `time`; the first or last key outside the keyed range; zero without keys.
    [[nodiscard]] Vector3 Evaluate(float time) const;

private:
    std::vector<Vector3Key> keys_;
};

}  // namespace Engine
