/*
 * Stateless scalar functions that the colour and rotation code builds on. Clamp01 bounds the blend
 * factor of the clamped lerps, and Repeat wraps a value into one period for PingPong and
 * DeltaAngle. Rounding goes through nearbyint, so halves go to even only under the default
 * floating-point rounding mode.
 */
#pragma once
// Scalar helpers with the engine's semantics (rounding halves to even, Sign(0) == 1, clamped lerps).
#include <cmath>
#include <cstdint>

namespace Engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float, not the gap between floats near 1.
inline constexpr float Epsilon = 1.401298e-45f;
inline constexpr float Infinity = HUGE_VALF;

[[nodiscard]] constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
[[nodiscard]] constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
[[nodiscard]] constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
[[nodiscard]] constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
[[nodiscard]] constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends would divide by zero, so they give 0. The ends may run downwards: InverseLerp(10, 0,
// 2.5) is 0.75.
[[nodiscard]] constexpr float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
[[nodiscard]] constexpr float Min(float a, float b) { return a < b ? a : b; }
[[nodiscard]] constexpr float Max(float a, float b) { return a > b ? a : b; }
[[nodiscard]] constexpr int Min(int a, int b) { return a < b ? a : b; }
[[nodiscard]] constexpr int Max(int a, int b) { return a > b ? a : b; }
[[nodiscard]] constexpr float Abs(float v) { return v < 0.0f ? -v : v; }
// The engine's sign: zero counts as positive.
[[nodiscard]] constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
[[nodiscard]] inline float Round(float v) { return std::nearbyint(v); }
[[nodiscard]] inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// Double-precision rounding with halves to even, for formulas computed in double.
[[nodiscard]] inline double RoundHalfEven(double v) { return std::nearbyint(v); }
// Rounds towards negative infinity: -0.5 gives -1, where a plain cast gives 0.
[[nodiscard]] inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
[[nodiscard]] inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
[[nodiscard]] inline float Sqrt(float v) { return std::sqrt(v); }
[[nodiscard]] inline float Pow(float b, float e) { return std::pow(b, e); }
[[nodiscard]] inline float Sin(float r) { return std::sin(r); }
[[nodiscard]] inline float Cos(float r) { return std::cos(r); }

// The tolerance is a millionth of the larger magnitude. The tiny floor lets two zeros compare
// equal, since 0 < 0 is false.
[[nodiscard]] inline bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}
// Lands exactly on the target once it is within reach; a negative maxDelta moves away from it.
[[nodiscard]] inline float MoveTowards(float current, float target, float maxDelta) {
    return Abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}
// The floor wraps negatives upwards: Repeat(-30, 360) is -30 + 360 = 330. The clamp removes
// rounding spill at the ends.
[[nodiscard]] inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// A triangle wave: with length 3, t = 4 gives 3 - |4 - 3| = 2.
[[nodiscard]] inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}
// Shortest difference between two angles in degrees, in [-180, 180].
[[nodiscard]] inline float DeltaAngle(float current, float target) {
    // From 10 to 350 the wrapped difference is 340, which becomes -20.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
// The result is not wrapped: going from 350 to 10 ends at 370.
[[nodiscard]] inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

}  // namespace Engine::Mathf
