#pragma once
// Questions a render test asks of a picture: how colourful, how dark, how much of a colour a
// region holds. Regions are in image pixels, rows from the top.
#include <cmath>
#include <cstdint>

#include "platform/render/render.h"

namespace Brannock::Testing {

struct Region {
    int x0, y0, x1, y1;  // half-open
};

struct RegionStats {
    double r = 0, g = 0, b = 0;  // mean, 0..255
    double luma = 0;
    double lumaSpread = 0;       // standard deviation of luma
};

inline RegionStats Measure(const Engine::FrameImage& img, Region reg) {
    RegionStats s;
    double sum2 = 0;
    long n = 0;
    for (int y = reg.y0; y < reg.y1; ++y) {
        for (int x = reg.x0; x < reg.x1; ++x) {
            const std::uint8_t* p = img.Pixel(x, y);
            const double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            s.r += p[0];
            s.g += p[1];
            s.b += p[2];
            s.luma += l;
            sum2 += l * l;
            ++n;
        }
    }
    if (n == 0) return s;
    s.r /= n;
    s.g /= n;
    s.b /= n;
    s.luma /= n;
    s.lumaSpread = std::sqrt(std::fmax(0.0, sum2 / n - s.luma * s.luma));
    return s;
}

// Pixels of the region within `tolerance` (per channel) of the colour.
inline int CountNear(const Engine::FrameImage& img, Region reg, int r, int g, int b, int tolerance) {
    int count = 0;
    for (int y = reg.y0; y < reg.y1; ++y) {
        for (int x = reg.x0; x < reg.x1; ++x) {
            const std::uint8_t* p = img.Pixel(x, y);
            if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance) ++count;
        }
    }
    return count;
}

inline Region Whole(const Engine::FrameImage& img) { return {0, 0, img.width, img.height}; }
inline Region TopHalf(const Engine::FrameImage& img) { return {0, 0, img.width, img.height / 2}; }
inline Region BottomHalf(const Engine::FrameImage& img) { return {0, img.height / 2, img.width, img.height}; }

}  // namespace Brannock::Testing
