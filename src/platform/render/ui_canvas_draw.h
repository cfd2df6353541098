#pragma once
// Turns the UI seam's draw items (and the world-following bars and damage numbers) into ImGui
// draw-list commands, and lets registered overlay hooks add their lines to the developer window.
#include <functional>
#include <memory>
#include <string_view>

struct ImFont;
struct ImDrawList;

namespace Engine {
class World;
}

namespace Engine::RenderDetail {

struct UiFonts {
    ImFont* const* fonts;  // regular, one per baked size
    ImFont* const* bold;   // bold, the same sizes
    const float* sizes;
    int count;
    // The baked font closest above `pixels` (crisp when scaled down), or the largest.
    [[nodiscard]] int IndexFor(float pixels) const {
        for (int i = 0; i < count; ++i) {
            if (sizes[i] >= pixels * 0.95f) return i;
        }
        return count - 1;
    }
};

// Draws every canvas of a world; owns the textures of image-file sprites (needs the GL context
// for its whole life).
class CanvasPainter {
public:
    CanvasPainter();
    ~CanvasPainter();
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;

    // Gathers the world's draw items for this frame.
    void Prepare(World& world);
    // Calls `visit` with every text (and sprite glyph) of the gathered items.
    void ForEachText(const std::function<void(std::string_view)>& visit) const;
    // Draws the gathered items.
    void Draw(ImDrawList& list, const UiFonts& fonts, int height);
    // Items drawn in the last frame.
    [[nodiscard]] int itemCount() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Draws the bars and damage numbers that follow world objects; returns how many.
int DrawWorldFollowers(ImDrawList& list, const UiFonts& fonts, int height);

// Draws every on-screen joystick of the world that a finger or the mouse holds: its ring and knob.
int DrawJoysticks(ImDrawList& list, World& world, int height);

// Calls `visit` with the text of every damage number on screen.
void ForEachWorldFollowerText(const std::function<void(std::string_view)>& visit);

struct OverlayFigures;
// Lets the panels the application registered add their lines to the developer window (inside it).
void DrawOverlayHooks(const OverlayFigures& figures);

}  // namespace Engine::RenderDetail
