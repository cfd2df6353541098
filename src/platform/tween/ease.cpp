/*
 * Maps linear progress to eased progress with one closed formula per curve. Each call depends on
 * its arguments alone and keeps no state. The two-part curves switch formula at t = 0.5, where
 * both halves meet at 0.5.
 */
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/tween/tween.h"

namespace Engine {

namespace {
constexpr float kPi = Mathf::PI;
// Scales the quadratic term that pulls the back curves past their ends: InBack at t = 0.5 gives
// 2.70158 * 0.125 - 1.70158 * 0.25, about -0.088.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// The sine is fed 10t, so one swing lasts 0.3 of the progress; the in-out version is fed 20t, and
// its swing lasts 0.225.
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

float Pow2(float e) { return std::exp2(e); }
float Cube(float v) { return v * v * v; }
float Quart(float v) { return v * v * v * v; }
}  // namespace

// The first test is written as a negation so that a NaN progress also returns 0.
float EaseValue(Ease ease, float t) {
    // The ends are pinned so that a finished tween lands exactly on its values.
    if (!(t > 0.0f)) return 0.0f;
    // Some formulas miss their ends without this: OutExpo at t = 1 would give 1 - 2^-10, about
    // 0.999.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t) * 0.5f;
        case Ease::InCubic: return Cube(t);
        case Ease::OutCubic: return 1.0f - Cube(1.0f - t);
        case Ease::InOutCubic: return t < 0.5f ? 4.0f * Cube(t) : 1.0f - Cube(2.0f - 2.0f * t) * 0.5f;
        case Ease::InQuart: return Quart(t);
        case Ease::OutQuart: return 1.0f - Quart(1.0f - t);
        case Ease::InOutQuart: return t < 0.5f ? 8.0f * Quart(t) : 1.0f - Quart(2.0f - 2.0f * t) * 0.5f;
        case Ease::InExpo: return Pow2(10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - Pow2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? Pow2(20.0f * t - 10.0f) * 0.5f : (2.0f - Pow2(-20.0f * t + 10.0f)) * 0.5f;
        case Ease::InBack: return (kBack + 1.0f) * Cube(t) - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * Cube(u) + kBack * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f;
            }
            const float u = 2.0f * t - 2.0f;
            return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) * 0.5f;
        }
        // The 10.75 offset puts the sine at -1 when t reaches 1, so the formula arrives at 1 there
        // without a jump.
        case Ease::InElastic: return -Pow2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
        case Ease::OutElastic: return Pow2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
        case Ease::InOutElastic:
            return t < 0.5f ? -(Pow2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut)) * 0.5f
                            : Pow2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut) * 0.5f + 1.0f;
    }
    // Reached only by a value outside the enumerators, which then runs linearly.
    return t;
}

}  // namespace Engine
