/*
 * Paints a world's UI into an ImGui draw list in two steps. CanvasPainter::Prepare builds the list
 * of items and looks up the sprite registry; Draw walks the items in order, so later ones cover
 * earlier ones, and hands each to the text, shape or radial drawing. Items are y-up and ImGui is
 * y-down, so positions pass through Canvas2D, and rotation is applied last, to vertices already
 * written. Prepare must run before Draw and ForEachText, which read what it stored. Draw needs a
 * current GL context because sprite images are uploaded on first use.
 */
#include "platform/render/ui_canvas_draw.h"

#if defined(BRANNOCK_RENDER_HAS_UI)

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_internal.h>  // ImTextCharFromUtf8
#include <stb_image.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/log/log.h"
#include "platform/render/frame_data.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/runtime/world.h"

namespace Engine::RenderDetail {
namespace {

using UI::UiDrawItem;

// Clamps before scaling, because a channel outside 0 to 255 would spill into its neighbours when
// packed; 0.5 becomes 128.
ImU32 ToImColor(Color c) {
    const auto q = [](float v) { return static_cast<int>(std::lround((v < 0 ? 0 : (v > 1 ? 1 : v)) * 255.0f)); };
    return IM_COL32(q(c.r), q(c.g), q(c.b), q(c.a));
}

// Pictures from image files, one GL texture per sprite id, reloaded when the registry changes.
class SpriteTextures {
public:
    // Deletes GL textures, so the context they were made in must still be current.
    ~SpriteTextures() { Release(); }

    // The texture of a file sprite, or 0 when it is not a file or could not be read.
    GLuint For(const UI::SpriteRegistry& reg, UI::SpriteId id) {
        // Ids are only meaningful for one registry at one version. The address is compared too,
        // since another registry may carry the same version number.
        if (reg.version() != version_ || &reg != registry_) {
            Release();
            registry_ = &reg;
            version_ = reg.version();
        }
        if (id < 0) return 0;
        const auto i = static_cast<std::size_t>(id);
        if (i >= state_.size()) {
            state_.resize(i + 1, 0);
            textures_.resize(i + 1, 0);
        }
        if (state_[i] == 0) {
            // Marked as "none" before trying, so a missing or unreadable file is attempted and
            // logged once per registry version, not on every frame.
            state_[i] = 2;
            const UI::SpriteDef* def = reg.Get(id);
            if (def != nullptr && def->source == UI::SpriteSource::File) {
                int w = 0;
                int h = 0;
                int n = 0;
                // The last argument forces four channels whatever the file holds, which matches
                // the GL_RGBA upload below; n receives the file's own count and is not used.
                unsigned char* pixels = stbi_load(def->file.c_str(), &w, &h, &n, 4);
                if (pixels == nullptr) {
                    Debug::LogError("renderer: sprite \"" + def->name + "\" image " + def->file + " could not be read");
                } else {
                    GLuint t = 0;
                    glGenTextures(1, &t);
                    glBindTexture(GL_TEXTURE_2D, t);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
                    stbi_image_free(pixels);
                    textures_[i] = t;
                    state_[i] = 1;
                }
            }
        }
        return state_[i] == 1 ? textures_[i] : 0;
    }

    // Zeroes the names and states but keeps the vectors' sizes, so calling it again is harmless
    // and each sprite is loaded afresh when next asked for.
    void Release() {
        for (GLuint& t : textures_) {
            if (t != 0) glDeleteTextures(1, &t);
            t = 0;
        }
        std::fill(state_.begin(), state_.end(), std::uint8_t{0});
    }

private:
    const UI::SpriteRegistry* registry_ = nullptr;
    std::uint64_t version_ = 0;
    std::vector<GLuint> textures_;
    std::vector<std::uint8_t> state_;  // 0 unknown, 1 loaded, 2 none
};

// Built for one Draw call and only borrows the list and fonts. Flipping swaps the vertical edges:
// at height 600 a rectangle at (10, 20) sized 100 x 50 has Min (10, 530) and Max (110, 580).
struct Canvas2D {
    ImDrawList& list;
    const UiFonts& fonts;
    float height;  // pixels; items are y-up, ImGui is y-down
    [[nodiscard]] float Flip(float y) const { return height - y; }
    // Top-left and bottom-right in ImGui's space.
    [[nodiscard]] ImVec2 Min(const Rect& r) const { return {r.x, Flip(r.y + r.height)}; }
    [[nodiscard]] ImVec2 Max(const Rect& r) const { return {r.x + r.width, Flip(r.y)}; }
};

// Keeps the shape inside the item's rectangle with its aspect, when asked.
Rect FitAspect(const Rect& r, Vector2 native) {
    // Returning the rectangle unchanged for empty sizes also avoids dividing by zero. Otherwise
    // the longer side is shrunk and centred: a 100 x 50 sprite in a 300 x 100 rectangle becomes
    // 200 x 100, moved right by 50.
    if (native.x <= 0 || native.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float want = native.x / native.y;
    const float have = r.width / r.height;
    if (have > want) {
        const float w = r.height * want;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    const float h = r.width / want;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

// The part of the rectangle a linear fill shows.
Rect LinearFill(const Rect& r, const UiDrawItem& item) {
    // Origin 1 means the right or, as this space is y-up, the top edge. An amount of 0.25 on a
    // width of 200 shows 50 pixels, starting at x + 150 for origin 1.
    const float a = item.fillAmount < 0 ? 0 : (item.fillAmount > 1 ? 1 : item.fillAmount);
    if (item.fillMethod == UI::FillMethod::Horizontal) {
        const float w = r.width * a;
        return item.fillOrigin == 1 ? Rect{r.x + r.width - w, r.y, w, r.height} : Rect{r.x, r.y, w, r.height};
    }
    const float h = r.height * a;
    return item.fillOrigin == 1 ? Rect{r.x, r.y + r.height - h, r.width, h} : Rect{r.x, r.y, r.width, h};
}

// A texture wins over the sprite's drawn shape and takes only the tint, without the sprite's own
// colour, border or glyph. With neither texture nor definition the item is a plain tinted
// rectangle.
void DrawShape(Canvas2D& c, const UI::SpriteDef* def, const Rect& r, Color tint, ImTextureID texture) {
    const ImVec2 a = c.Min(r);
    const ImVec2 b = c.Max(r);
    if (texture != nullptr) {
        c.list.AddImage(texture, a, b, ImVec2(0, 0), ImVec2(1, 1), ToImColor(tint));
        return;
    }
    if (def == nullptr) {
        c.list.AddRectFilled(a, b, ToImColor(tint));
        return;
    }
    const Color fill = def->color * tint;
    const float sx = def->size.x > 0 ? r.width / def->size.x : 1.0f;
    const float sy = def->size.y > 0 ? r.height / def->size.y : 1.0f;
    // Borders and corners use the smaller scale so they stay even on a stretched sprite: a 32 x 32
    // sprite drawn at 64 x 96 gives scale 2, and a border of 2 becomes 4 pixels.
    const float s = sx < sy ? sx : sy;
    switch (def->shape) {
        case UI::SpriteShape::Rectangle:
            c.list.AddRectFilled(a, b, ToImColor(fill));
            if (def->borderWidth > 0) c.list.AddRect(a, b, ToImColor(def->borderColor * tint), 0.0f, 0, def->borderWidth * s);
            break;
        case UI::SpriteShape::RoundedRectangle: {
            float radius = def->cornerRadius * s;
            radius = std::fmin(radius, std::fmin(r.width, r.height) * 0.5f);
            c.list.AddRectFilled(a, b, ToImColor(fill), radius);
            if (def->borderWidth > 0) c.list.AddRect(a, b, ToImColor(def->borderColor * tint), radius, 0, def->borderWidth * s);
            break;
        }
        case UI::SpriteShape::Circle: {
            const ImVec2 centre{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
            const float radius = std::fmin(r.width, r.height) * 0.5f;
            c.list.AddCircleFilled(centre, radius, ToImColor(fill), 0);
            if (def->borderWidth > 0) c.list.AddCircle(centre, radius, ToImColor(def->borderColor * tint), 0, def->borderWidth * s);
            break;
        }
    }
    // The glyph is centred on its measured size and drawn after the fill and border so that it
    // lies on top.
    if (!def->glyph.empty()) {
        const float px = r.height * def->glyphScale;
        ImFont* font = c.fonts.bold[c.fonts.IndexFor(px)];
        const ImVec2 size = font->CalcTextSizeA(px, 1e9f, 0.0f, def->glyph.c_str());
        const ImVec2 pos{(a.x + b.x - size.x) * 0.5f, (a.y + b.y - size.y) * 0.5f};
        c.list.AddText(font, px, pos, ToImColor(def->glyphColor * tint), def->glyph.c_str());
    }
}

// A radial gauge: a fan from the centre over fillAmount of a turn, starting at the origin side.
void DrawRadial(Canvas2D& c, const UI::SpriteDef* def, const Rect& r, const UiDrawItem& item, ImTextureID texture) {
    const float amount = item.fillAmount < 0 ? 0 : (item.fillAmount > 1 ? 1 : item.fillAmount);
    if (amount <= 0.0f) return;
    const Color colour = (def != nullptr && texture == nullptr ? def->color : Color::white()) * item.color;
    const ImU32 col = ToImColor(colour);
    const ImVec2 a = c.Min(r);
    const ImVec2 b = c.Max(r);
    const ImVec2 centre{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    const float hw = (b.x - a.x) * 0.5f;
    const float hh = (b.y - a.y) * 0.5f;
    const bool circle = def != nullptr && def->shape == UI::SpriteShape::Circle && texture == nullptr;
    // Start angle (screen, y down): bottom, right, top, left.
    static constexpr float kStart[4] = {1.5707963f, 0.0f, -1.5707963f, 3.1415926f};
    // The mask keeps the index inside the four-entry table for any origin value.
    const float start = kStart[item.fillOrigin & 3];
    // With y down, a growing angle turns clockwise on screen.
    const float dir = item.fillClockwise ? 1.0f : -1.0f;
    const int segments = 48;
    // Rounds up so the wedges never get coarser than 1/48 of a turn: an amount of 0.3 gives 15
    // wedges of 0.02 turn each. The amount is above zero here, so n is at least 1 and the
    // divisions below are fine.
    const int n = static_cast<int>(std::ceil(segments * amount));
    const ImVec2 uvWhite = ImGui::GetFontTexUvWhitePixel();
    if (texture != nullptr) c.list.PushTextureID(texture);
    // Reserves exactly what the loop writes, three vertices and three indices per wedge; the two
    // must change together. The texture is pushed first so that the reserved triangles land in a
    // draw command that uses it.
    c.list.PrimReserve(n * 3, n * 3);
    const auto point = [&](float t, ImVec2& p, ImVec2& uv) {
        const float ang = start + dir * t * 6.2831853f;
        float x = std::cos(ang);
        float y = std::sin(ang);
        // Dividing by the larger component moves a point from the unit circle to the unit square:
        // at 45 degrees (0.71, 0.71) becomes the corner (1, 1). The larger component is at least
        // 0.7, so this never divides by zero.
        if (!circle) {
            // Out to the rectangle's edge.
            const float k = 1.0f / std::fmax(std::fabs(x), std::fabs(y));
            x *= k;
            y *= k;
        }
        p = ImVec2(centre.x + x * hw, centre.y + y * hh);
        uv = texture != nullptr ? ImVec2(0.5f + x * 0.5f, 0.5f + y * 0.5f) : uvWhite;
    };
    const ImVec2 uvCentre = texture != nullptr ? ImVec2(0.5f, 0.5f) : uvWhite;
    for (int i = 0; i < n; ++i) {
        const float t0 = amount * static_cast<float>(i) / static_cast<float>(n);
        const float t1 = amount * static_cast<float>(i + 1) / static_cast<float>(n);
        ImVec2 p0;
        ImVec2 p1;
        ImVec2 uv0;
        ImVec2 uv1;
        point(t0, p0, uv0);
        point(t1, p1, uv1);
        c.list.PrimVtx(centre, uvCentre, col);
        c.list.PrimVtx(p0, uv0, col);
        c.list.PrimVtx(p1, uv1, col);
    }
    if (texture != nullptr) c.list.PopTextureID();
}

// One UTF-8 code point at `s` (advances it); invalid bytes read as U+FFFD.
unsigned int NextCodepoint(const char*& s, const char* end) {
    unsigned int c = 0;
    const int len = ImTextCharFromUtf8(&c, s, end);
    // Advances by at least one byte, which guarantees that the layout loop ends.
    s += len > 0 ? len : 1;
    return c;
}

// The pointers refer into the item's own text, so a span is only valid while that item is being
// drawn. The width leaves out the space or newline the line was broken at.
struct LineSpan {
    const char* begin;
    const char* end;
    float width;
};

// Lays a text item out in lines (word wrap at the rectangle's width) and draws each run.
class TextDrawer {
public:
    void Draw(Canvas2D& c, const UiDrawItem& item) {
        if (item.text.empty() || item.fontSize <= 0.0f) return;
        const float size = item.fontSize;
        ImFont* font = c.fonts.fonts[c.fonts.IndexFor(size)];
        if (font == nullptr) return;
        const char* begin = item.text.data();
        const char* end = begin + item.text.size();
        const float maxWidth = item.wrap ? item.rect.width : 1e9f;
        // The vector is a member only to reuse its memory between items; nothing carries over.
        lines_.clear();
        const char* lineStart = begin;
        const char* lastBreak = nullptr;
        float widthAtBreak = 0.0f;
        float width = 0.0f;
        for (const char* s = begin; s < end;) {
            const char* here = s;
            const unsigned int cp = NextCodepoint(s, end);
            if (cp == '\n') {
                lines_.push_back({lineStart, here, width});
                lineStart = s;
                lastBreak = nullptr;
                width = 0.0f;
                continue;
            }
            const float adv = font->GetCharAdvance(static_cast<ImWchar>(cp)) * size / font->FontSize * SizeScale(item, here);
            if (cp == ' ') {
                lastBreak = here;
                widthAtBreak = width;
            }
            // Breaks at the last space, or before this character if the line has none. With
            // advances of 10 and a width of 50, "aaa bbb" overflows at the second b: the line
            // "aaa" is stored with width 30, and s goes back to the first b to measure it again.
            // Requiring here > lineStart puts at least one character on each line, so a rectangle
            // narrower than a glyph cannot loop forever.
            if (width + adv > maxWidth && here > lineStart) {
                if (lastBreak != nullptr) {
                    lines_.push_back({lineStart, lastBreak, widthAtBreak});
                    s = lastBreak + 1;
                } else {
                    lines_.push_back({lineStart, here, width});
                    s = here;
                }
                lineStart = s;
                lastBreak = nullptr;
                width = 0.0f;
                continue;
            }
            width += adv;
        }
        // Always adds the last line, even an empty one, so text ending in a newline counts one
        // more line in the total height.
        lines_.push_back({lineStart, end, width});

        const float lineHeight = size * 1.15f * item.lineSpacing;
        const float total = lineHeight * static_cast<float>(lines_.size());
        // Relies on the alignment values running row by row through a 3 x 3 grid: 5 is middle
        // right.
        const int anchor = static_cast<int>(item.alignment);
        const int row = anchor / 3;  // 0 upper, 1 middle, 2 lower
        const int col = anchor % 3;  // 0 left, 1 centre, 2 right
        const ImVec2 top = c.Min(item.rect);
        float y = top.y;
        if (row == 1) y += (item.rect.height - total) * 0.5f;
        if (row == 2) y += item.rect.height - total;
        // Centres the glyphs in their line: size 20 with spacing 1 gives a line height of 23, so
        // the text moves down 1.5.
        y += (lineHeight - size) * 0.5f;
        for (const LineSpan& line : lines_) {
            float x = top.x;
            if (col == 1) x += (item.rect.width - line.width) * 0.5f;
            if (col == 2) x += item.rect.width - line.width;
            DrawLine(c, item, font, line, x, y);
            y += lineHeight;
        }
    }

private:
    // A run's <size=N> relative to the item's size.
    static float SizeScale(const UiDrawItem& item, const char* at) {
        // Runs are measured in bytes of the item's text, not in characters, and the first run
        // containing the offset wins, as in DrawLine.
        const auto offset = static_cast<std::uint32_t>(at - item.text.data());
        for (const UI::TextRun& r : item.runs) {
            if (offset >= r.start && offset < r.start + r.length) {
                return r.size > 0 ? static_cast<float>(r.size) / item.fontSize : 1.0f;
            }
        }
        return 1.0f;
    }

    // Draws the line in segments, each ending where its run or the line ends. A position outside
    // every run takes the item's own style to the end of the line, so style changes show only if
    // the runs leave no gaps.
    static void DrawLine(Canvas2D& c, const UiDrawItem& item, ImFont* font, const LineSpan& line, float x, float y) {
        const char* s = line.begin;
        while (s < line.end) {
            // The run containing s decides colour and size up to its end (or the line's).
            const auto offset = static_cast<std::uint32_t>(s - item.text.data());
            Color colour = item.color;
            float size = item.fontSize;
            ImFont* runFont = font;
            const char* segEnd = line.end;
            for (const UI::TextRun& r : item.runs) {
                if (offset >= r.start && offset < r.start + r.length) {
                    // The run's alpha is multiplied by the item's, so fading the item fades
                    // coloured runs as well.
                    if (r.colored) colour = Color{r.color.r, r.color.g, r.color.b, r.color.a * item.color.a};
                    if (r.size > 0) size = static_cast<float>(r.size);
                    if (r.bold) runFont = c.fonts.bold[c.fonts.IndexFor(size)];
                    const char* runEnd = item.text.data() + r.start + r.length;
                    if (runEnd < segEnd) segEnd = runEnd;
                    break;
                }
            }
            // Measured with the run's own font and size, because the next segment starts where
            // this one ends.
            const ImVec2 extent = runFont->CalcTextSizeA(size, 1e9f, 0.0f, s, segEnd);
            // Smaller or larger runs share the line's baseline.
            c.list.AddText(runFont, size, ImVec2(x, y + (item.fontSize - size) * 0.8f), ToImColor(colour), s, segEnd);
            x += extent.x;
            s = segEnd;
        }
    }

    std::vector<LineSpan> lines_;
};


// Turns the vertices written since `first` about a pivot (ImGui space).
void RotateSince(ImDrawList& list, int first, ImVec2 pivot, float degrees) {
    // At 90 degrees the sine is -1, so a point 10 to the right of the pivot ends up 10 above it on
    // screen.
    const float r = -degrees * 0.0174532925f;  // counter-clockwise in a y-up world is clockwise here
    const float cs = std::cos(r);
    const float sn = std::sin(r);
    for (int i = first; i < list.VtxBuffer.Size; ++i) {
        ImVec2& p = list.VtxBuffer[i].pos;
        const float dx = p.x - pivot.x;
        const float dy = p.y - pivot.y;
        p = ImVec2(pivot.x + dx * cs - dy * sn, pivot.y + dx * sn + dy * cs);
    }
}

}  // namespace

// The list and registry pointer are replaced by each Prepare, while the textures live on between
// frames. The registry is not owned and must stay alive until the drawing is done.
struct CanvasPainter::State {
    UI::UiDrawList list;
    const UI::SpriteRegistry* registry = nullptr;
    SpriteTextures textures;
    TextDrawer text;
};

CanvasPainter::CanvasPainter() : state_(std::make_unique<State>()) {}
// Defaulted here, where State is a complete type. It also destroys the sprite textures, so it
// needs the GL context if any were loaded.
CanvasPainter::~CanvasPainter() = default;

int CanvasPainter::itemCount() const { return static_cast<int>(state_->list.items().size()); }

void CanvasPainter::Prepare(World& world) {
    state_->list.Build(world);
    // May be null: ForEachText then skips glyphs, and Draw treats each sprite as having no
    // definition.
    state_->registry = world.FindService<UI::SpriteRegistry>();
}

// Visits every text item and every sprite glyph in item order, repeats and clipped items included.
// The views point into the item list and the registry, so a visitor that keeps the text must copy
// it.
void CanvasPainter::ForEachText(const std::function<void(std::string_view)>& visit) const {
    for (const UiDrawItem& item : state_->list.items()) {
        if (item.kind == UI::UiDrawKind::Text) {
            visit(item.text);
        } else if (state_->registry != nullptr && item.sprite != UI::kNoSprite) {
            if (const UI::SpriteDef* def = state_->registry->Get(item.sprite); def != nullptr && !def->glyph.empty()) visit(def->glyph);
        }
    }
}

void CanvasPainter::Draw(ImDrawList& list, const UiFonts& fonts, int height) {
    State& st = *state_;
    const UI::SpriteRegistry* reg = st.registry;
    Canvas2D c{list, fonts, static_cast<float>(height)};
    for (const UiDrawItem& item : st.list.items()) {
        if (item.clipped) {
            // Skips before anything is pushed, which keeps the clip stack balanced.
            if (item.clip.width <= 0 || item.clip.height <= 0) continue;
            list.PushClipRect(c.Min(item.clip), c.Max(item.clip), true);
        }
        // Remembered so that the rotation below moves this item's vertices and leaves earlier
        // items alone.
        const int firstVertex = list.VtxBuffer.Size;
        if (item.kind == UI::UiDrawKind::Text) {
            st.text.Draw(c, item);
        } else {
            const UI::SpriteDef* def = reg != nullptr && item.sprite != UI::kNoSprite ? reg->Get(item.sprite) : nullptr;
            const GLuint tex = def != nullptr && reg != nullptr ? st.textures.For(*reg, item.sprite) : 0;
            // ImGui's texture handle is a pointer here, so the GL name is carried as one; null
            // tells the drawing functions to use the sprite's shape instead.
            ImTextureID texture = tex != 0 ? reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(tex)) : nullptr;
            Rect r = item.rect;
            if (item.preserveAspect && def != nullptr) r = FitAspect(r, def->size);
            if (item.imageType == UI::ImageType::Filled && item.fillMethod == UI::FillMethod::Radial360) {
                DrawRadial(c, def, r, item, texture);
            } else if (item.imageType == UI::ImageType::Filled) {
                // A linear fill shows the shape cut at the fill line.
                const Rect shown = LinearFill(r, item);
                if (shown.width > 0 && shown.height > 0) {
                    // Clips the shape at its full size instead of drawing a smaller one, so
                    // corners, glyph and picture keep their proportions as the fill changes.
                    list.PushClipRect(c.Min(shown), c.Max(shown), true);
                    DrawShape(c, def, r, item.color, texture);
                    list.PopClipRect();
                }
            } else {
                DrawShape(c, def, r, item.color, texture);
            }
        }
        // The pivot is y-up like the item and has to be flipped to match the vertices, which are
        // already in ImGui's space.
        if (item.rotation != 0.0f) RotateSince(list, firstVertex, ImVec2(item.pivot.x, c.Flip(item.pivot.y)), item.rotation);
        if (item.clipped) list.PopClipRect();
    }
}


}  // namespace Engine::RenderDetail

#else  // the UI seam is not built yet

namespace Engine::RenderDetail {
// Without the UI, the same members exist but do nothing and the item count is 0, so callers
// compile and link unchanged.
struct CanvasPainter::State {};
CanvasPainter::CanvasPainter() : state_(std::make_unique<State>()) {}
CanvasPainter::~CanvasPainter() = default;
int CanvasPainter::itemCount() const { return 0; }
void CanvasPainter::Prepare(World& /*world*/) {}
void CanvasPainter::ForEachText(const std::function<void(std::string_view)>& /*visit*/) const {}
void CanvasPainter::Draw(ImDrawList& /*list*/, const UiFonts& /*fonts*/, int /*height*/) {}
}  // namespace Engine::RenderDetail

#endif
