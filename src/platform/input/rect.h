#pragma once
// An axis-aligned rectangle: position of its lower-left corner and its size. Screen rectangles are
// in pixels with (0, 0) at the bottom left and y up, like every screen point of the engine.
#include "platform/math/vector.h"

namespace Engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    // The rectangle spanning two corners, whichever way round they are given.
    [[nodiscard]] static constexpr Rect MinMax(float x0, float y0, float x1, float y1) {
        return {x0 < x1 ? x0 : x1, y0 < y1 ? y0 : y1, x0 < x1 ? x1 - x0 : x0 - x1, y0 < y1 ? y1 - y0 : y0 - y1};
    }

    [[nodiscard]] constexpr float xMin() const { return x; }
    [[nodiscard]] constexpr float yMin() const { return y; }
    [[nodiscard]] constexpr float xMax() const { return x + width; }
    [[nodiscard]] constexpr float yMax() const { return y + height; }
    [[nodiscard]] constexpr Vector2 min() const { return {x, y}; }
    [[nodiscard]] constexpr Vector2 max() const { return {x + width, y + height}; }
    [[nodiscard]] constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    [[nodiscard]] constexpr Vector2 size() const { return {width, height}; }

    // Inclusive of the lower-left edges, exclusive of the upper-right ones, so neighbouring
    // rectangles never both contain a point on their shared edge.
    [[nodiscard]] constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    [[nodiscard]] constexpr bool Overlaps(const Rect& o) const {
        return o.x < xMax() && o.xMax() > x && o.y < yMax() && o.yMax() > y;
    }
    // The common part of two rectangles (zero-sized when they do not overlap).
    [[nodiscard]] constexpr Rect Intersect(const Rect& o) const {
        const float x0 = x > o.x ? x : o.x;
        const float y0 = y > o.y ? y : o.y;
        const float x1 = xMax() < o.xMax() ? xMax() : o.xMax();
        const float y1 = yMax() < o.yMax() ? yMax() : o.yMax();
        return {x0, y0, x1 > x0 ? x1 - x0 : 0.0f, y1 > y0 ? y1 - y0 : 0.0f};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace Engine
