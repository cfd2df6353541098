#include "autoplay/kiting.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Brannock::App::Autoplay {

namespace {

using Engine::Vector2;

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
Vector2 Scale(Vector2 v, float s) { return {v.x * s, v.y * s}; }
Vector2 Add(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
Vector2 Sub(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
Vector2 Unit(Vector2 v) {
    const float l = Length(v);
    return l > 1e-6f ? Scale(v, 1.0f / l) : Vector2{};
}

// Towards the nearest monster, by the most open heading that still closes in on it.
Vector2 Hunt(const KitingView& view, const KitingSettings& s) {
    Vector2 nearest = view.monsters.front();
    for (const Vector2 m : view.monsters) {
        if (Length(Sub(m, view.player)) < Length(Sub(nearest, view.player))) nearest = m;
    }
    const Vector2 want = Unit(Sub(nearest, view.player));
    Vector2 best = want;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < s.directions; ++i) {
        const float a = 6.28318530718f * static_cast<float>(i) / static_cast<float>(s.directions);
        const Vector2 h{std::cos(a), std::sin(a)};
        const float along = Dot(h, want);
        if (along <= 0.0f) continue;
        const float reach = s.lookAhead + 1.0f;
        const float free = view.freeDistance ? std::min(view.freeDistance(h, reach), reach) : reach;
        const float score = along + free / reach + 0.3f * Dot(h, view.previous);
        if (score > bestScore) {
            bestScore = score;
            best = h;
        }
    }
    return best;
}

}  // namespace

Vector2 ChooseHeading(const KitingView& view, const KitingSettings& s) {
    // The monsters that matter and the side they press from.
    Vector2 pressure{};
    int near = 0;
    for (const Vector2 m : view.monsters) {
        const Vector2 away = Sub(view.player, m);
        const float d = Length(away);
        if (d > s.threatRange) continue;
        ++near;
        pressure = Add(pressure, Scale(Unit(away), 1.0f / std::max(d, 0.5f)));
    }
    const Vector2 toHome = Sub(view.home, view.player);
    // A hunt goes even for monsters in sight, unless one is closing in: one that stays near but is
    // never hit is behind something.
    if (view.hunt && !view.monsters.empty()) {
        float nearest = std::numeric_limits<float>::infinity();
        for (const Vector2 m : view.monsters) nearest = std::min(nearest, Length(Sub(view.player, m)));
        if (nearest > s.preferredGap) return Hunt(view, s);
    }
    if (near == 0) {
        // Nothing close: walk back towards the middle, where the next wave comes from all sides.
        return Length(toHome) > 3.0f ? Unit(toHome) : Vector2{};
    }
    const Vector2 flee = Unit(pressure);
    const Vector2 around{-flee.y * view.circling, flee.x * view.circling};

    Vector2 best{};
    float bestScore = -std::numeric_limits<float>::infinity();
    const float pi2 = 6.28318530718f;
    for (int i = 0; i < s.directions; ++i) {
        const float a = pi2 * static_cast<float>(i) / static_cast<float>(s.directions);
        const Vector2 h{std::cos(a), std::sin(a)};
        const float reach = s.lookAhead + 1.0f;
        const float free = view.freeDistance ? std::min(view.freeDistance(h, reach), reach) : reach;
        const Vector2 q = Add(view.player, Scale(h, std::min(free, s.lookAhead)));
        float score = 0.0f;
        float nearest = std::numeric_limits<float>::infinity();
        for (const Vector2 m : view.monsters) {
            const float d = Length(Sub(q, m));
            if (d > s.threatRange) continue;
            nearest = std::min(nearest, d);
            score -= 4.0f / std::max(d * d, 0.25f);
        }
        // Too far and the aim loses them; too near and they bite.
        if (nearest < s.preferredGap) score -= (s.preferredGap - nearest) * 0.6f;
        if (nearest > s.preferredGap + 3.0f && nearest < s.threatRange) score -= (nearest - s.preferredGap - 3.0f) * 0.2f;
        // A blocked heading leads into a corner.
        if (free < reach) score -= 6.0f * (1.0f - free / reach);
        const float fromHome = Length(Sub(q, view.home));
        if (fromHome > s.leash) score -= (fromHome - s.leash) * 1.5f;
        score += 0.8f * Dot(h, flee) + 0.6f * Dot(h, around) + 0.3f * Dot(h, view.previous);
        if (score > bestScore) {
            bestScore = score;
            best = h;
        }
    }
    return best;
}

}  // namespace Brannock::App::Autoplay
