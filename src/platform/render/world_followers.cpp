// World-following elements: the bars over characters and the rising damage numbers, placed on
// screen by their own components through the camera; drawn under the canvases.
#include <imgui.h>

#include <algorithm>

#include <cmath>

#include "platform/input/input_system.h"
#include "platform/input/joystick.h"
#include "platform/render/ui_canvas_draw.h"
#include "platform/runtime/world.h"
#if defined(BRANNOCK_RENDER_HAS_BARS)
#include "platform/bars/bars.h"
#endif
#if defined(BRANNOCK_RENDER_HAS_DAMAGETEXT)
#include "platform/damagetext/damage_text.h"
#endif

namespace Engine::RenderDetail {
namespace {

// The factor `alpha` multiplies the colour's own alpha, then each channel is clamped to 0..1 and
// rounded to a byte: alpha 0.8 at opacity 0.5 gives 0.4, stored as 102. Both groups of callers sit
// behind build switches, hence maybe_unused.
[[maybe_unused]] ImU32 Col(Color c, float alpha) {
    const auto q = [](float v) { return static_cast<int>(std::lround((v < 0 ? 0 : (v > 1 ? 1 : v)) * 255.0f)); };
    return IM_COL32(q(c.r), q(c.g), q(c.b), q(c.a * alpha));
}

}  // namespace

// Bars go into the list before damage numbers, so numbers lie on top where they overlap. With
// neither feature compiled in, nothing is added and the result is 0.
int DrawWorldFollowers(ImDrawList& list, const UiFonts& fonts, int height) {
    int drawn = 0;
    const float h = static_cast<float>(height);
#if defined(BRANNOCK_RENDER_HAS_BARS)
    for (const BarFilledRenderer* r : BarFilledRenderer::Enabled()) {
        const BarDrawable d = r->drawable();
        if (!d.visible || d.opacity <= 0.0f) continue;
        // Component positions count up from the bottom, ImGui's count down from the top, so y is
        // flipped. With h 720, centre y 500 and height 10, the top edge `a.y` is 215 and the
        // bottom edge `b.y` is 225.
        const ImVec2 a{d.center.x - d.size.x * 0.5f, h - (d.center.y + d.size.y * 0.5f)};
        const ImVec2 b{d.center.x + d.size.x * 0.5f, h - (d.center.y - d.size.y * 0.5f)};
        const float rounding = std::fmin(d.size.y * 0.35f, 4.0f);
        list.AddRectFilled(ImVec2(a.x - 1, a.y - 1), ImVec2(b.x + 1, b.y + 1), Col(Color{0, 0, 0, 0.8f}, d.opacity), rounding);
        list.AddRectFilled(a, b, Col(d.backgroundColor, d.opacity), rounding);
        // Clamped so the filled part cannot reach past the background.
        const float f = d.fill < 0 ? 0 : (d.fill > 1 ? 1 : d.fill);
        ImVec2 fa = a;
        ImVec2 fb = b;
        // One edge moves while the opposite one stays put. For x from 100 to 200 and a fill of
        // 0.25, LeftToRight ends at 125 and RightToLeft starts at 175.
        switch (d.direction) {
            case BarFillDirection::LeftToRight: fb.x = a.x + (b.x - a.x) * f; break;
            case BarFillDirection::RightToLeft: fa.x = b.x - (b.x - a.x) * f; break;
            case BarFillDirection::BottomToTop: fa.y = b.y - (b.y - a.y) * f; break;
        }
        if (f > 0.0f) list.AddRectFilled(fa, fb, Col(d.barColor, d.opacity), rounding);
        ++drawn;
    }
#endif
#if defined(BRANNOCK_RENDER_HAS_DAMAGETEXT)
    for (const DamageTextManager* m : DamageTextManager::Enabled()) {
        for (const DamageTextEntry& e : m->entries()) {
            if (!e.active || !e.onScreen || e.color.a <= 0.0f) continue;
            const float px = e.fontSize * e.scale;
            if (px <= 0.5f) continue;
            // IndexFor accepts a face up to 5% too small: 21 px uses the 20 px face, 22 px the 28
            // px one.
            ImFont* font = fonts.bold[fonts.IndexFor(px)];
            const std::string_view text = e.text();
            // Measures all lines together; only the height is used, to centre the block
            // vertically.
            const ImVec2 size = font->CalcTextSizeA(px, 1e9f, 0.0f, text.data(), text.data() + text.size());
            // A dark rim keeps the numbers readable over any background.
            const ImU32 rim = Col(Color{0.05f, 0.03f, 0.02f, 0.85f}, e.color.a);
            const ImU32 fill = Col(e.color, 1.0f);
            const float o = std::fmax(1.0f, px * 0.05f);
            const ImVec2 offsets[4] = {{-o, 0}, {o, 0}, {0, -o}, {0, o}};
            // Each line centred on its own ("CRIT" over the number), the block centred on the point.
            float top = h - e.screenPosition.y - size.y * 0.5f;
            // `<=` gives empty text one harmless pass and ends the loop after the last line.
            // "CRIT\n120" has size 8: the first pass covers 0 to 4, the second 5 to 8, then start
            // is 9.
            for (std::size_t start = 0; start <= text.size();) {
                const std::size_t end = std::min(text.find('\n', start), text.size());
                const char* a = text.data() + start;
                const char* b = text.data() + end;
                const ImVec2 line = font->CalcTextSizeA(px, 1e9f, 0.0f, a, b);
                const ImVec2 pos{e.screenPosition.x - line.x * 0.5f, top};
                // The rim copies must come before the fill, which covers their middle.
                for (const ImVec2& d : offsets) list.AddText(font, px, ImVec2(pos.x + d.x, pos.y + d.y), rim, a, b);
                list.AddText(font, px, pos, fill, a, b);
                top += px;  // ImGui lines are one font size apart
                start = end + 1;
            }
            ++drawn;
        }
    }
#endif
    (void)list;
    (void)fonts;
    (void)h;
    return drawn;
}

int DrawJoysticks(ImDrawList& list, World& world, int height) {
    // Must come before InputSystem::Current() is read; `world` has no other use here.
    world.MakeCurrent();
    const InputSystem* input = InputSystem::Current();
    if (input == nullptr) return 0;
    const float h = static_cast<float>(height);
    int drawn = 0;
    for (const Joystick* j : input->joysticks()) {
        if (j == nullptr || !j->isActiveAndEnabled() || !j->isHeld()) continue;
        const Vector2 c = j->centerPixels();
        const Vector2 k = j->knobPixels();
        const float r = j->radiusPixels();
        list.AddCircleFilled(ImVec2(c.x, h - c.y), r, IM_COL32(20, 20, 24, 70), 48);
        list.AddCircle(ImVec2(c.x, h - c.y), r, IM_COL32(255, 255, 255, 150), 48, 3.0f);
        // Added last so the knob lies over the ring; a radius of 100 gives a 42 px knob.
        list.AddCircleFilled(ImVec2(k.x, h - k.y), r * 0.42f, IM_COL32(255, 255, 255, 190), 32);
        ++drawn;
    }
    return drawn;
}

void ForEachWorldFollowerText(const std::function<void(std::string_view)>& visit) {
#if defined(BRANNOCK_RENDER_HAS_DAMAGETEXT)
    for (const DamageTextManager* m : DamageTextManager::Enabled()) {
        for (const DamageTextEntry& e : m->entries()) {
            // Looser than the drawing test: off-screen entries are visited too, so UiLayer::Draw
            // can have their glyphs baked before the ImGui frame begins.
            if (e.active) visit(e.text());
        }
    }
#else
    (void)visit;
#endif
}

}  // namespace Engine::RenderDetail
