#pragma once
// Smooth, deterministic noise in [-1, 1] shared by the live shaker and the baked shake clips:
// two sines at an irrational ratio per channel, so it never visibly repeats.
#include <cmath>

namespace Engine::ShakeNoise {

[[nodiscard]] inline float At(double t, float phase) {
    constexpr double kTwoPi = 6.283185307179586;
    const double a = std::sin(kTwoPi * t + phase);
    const double b = std::sin(kTwoPi * t * 1.6180339887 + phase * 2.3);
    return static_cast<float>(0.6 * a + 0.4 * b);
}

}  // namespace Engine::ShakeNoise
