/*
 * Stores keys in strictly rising time order and finds the pair around a requested time by binary
 * search, which relies on that order.
 */
#include "platform/animation/animation_curve.h"

#include <algorithm>

namespace Engine {

void Vector3Curve::AddKey(float time, Vector3 value) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), time,
                               [](const Vector3Key& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == time) {
        it->value = value;
        return;
    }
    keys_.insert(it, Vector3Key{time, value});
}

Vector3 Vector3Curve::Evaluate(float time) const {
    if (keys_.empty()) return Vector3::zero();
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The early returns leave time strictly inside the range, so both neighbours exist. With keys
    // at 1 and 3, time 2.5 gives u = 0.75.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Vector3Key& k) { return t < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    const float u = span > 0.0f ? (time - lo->time) / span : 0.0f;
    return Vector3::LerpUnclamped(lo->value, hi->value, u);
}

}  // namespace Engine
