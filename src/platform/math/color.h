/*
 * Two colour types that convert into each other: one with float channels for blending and tinting,
 * one with the same channels as bytes. Going to bytes clamps and rounds, going back divides by
 * 255, so a byte colour survives the round trip unchanged. The float type does not clamp by
 * itself, so products and constructed values can lie outside 0..1 until they are converted.
 */
#pragma once
// Colours as floats in 0..1 and as 8-bit values, converted the engine's way.
#include <cstdint>

#include "platform/math/mathf.h"

namespace Engine {

struct Color32;

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // Green is 235/255 and blue 4/255, a little warmer than a pure {1, 1, 0}.
    static constexpr Color yellow() { return {1, 0.921568632f, 0.0156862754f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    [[nodiscard]] static constexpr Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Alpha is multiplied too: 0.5 times 0.5 leaves 0.25.
    [[nodiscard]] constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
};

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}

    // Rounds each channel to the nearest 8-bit step.
    [[nodiscard]] static Color32 FromColor(Color c) {
        // Clamping comes first so the cast stays in range: 1.2 becomes 255, where 306 would wrap
        // to 50.
        const auto q = [](float v) {
            return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f));
        };
        return {q(c.r), q(c.g), q(c.b), q(c.a)};
    }
    [[nodiscard]] constexpr Color ToColor() const {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                static_cast<float>(a) / 255.0f};
    }
    constexpr bool operator==(const Color32&) const = default;
};

}  // namespace Engine
