#pragma once
// The 2D layer drawn over the scene with Dear ImGui: every UI canvas, world-following bars and
// damage numbers, and the developer overlay. Owns the ImGui context and the fonts.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;
union SDL_Event;
struct ImFont;

namespace Engine {
class World;
}

namespace Engine::RenderDetail {

struct FrameData;
class CanvasPainter;

struct OverlayFigures {
    double simulationMs = 0.0;
    double drawMs = 0.0;
    double frameMs = 0.0;
    int drawCalls = 0;
    int instances = 0;
    int objects = 0;
    int renderers = 0;
    int uiItems = 0;
    float timeScale = 1.0f;
    long long frame = 0;
};

// The baked fonts and the characters asked of them.
struct UiFontSet {
    std::vector<ImFont*> fonts;  // one per baked size, smallest first
    std::vector<ImFont*> bold;
    std::vector<float> sizes;
    std::string korean;
    std::string koreanBold;
    // Characters beyond the base ranges that texts have asked for (sorted), and the ranges
    // handed to the atlas (ImGui keeps pointing at them until the next build).
    std::vector<unsigned int> wanted;
    std::vector<unsigned short> ranges;
    bool dirty = false;
};

class UiLayer {
public:
    UiLayer();
    ~UiLayer();
    UiLayer(const UiLayer&) = delete;
    UiLayer& operator=(const UiLayer&) = delete;

    // Needs a current GL context; false when ImGui's backends cannot start.
    bool Initialize(SDL_Window* window, void* glContext);
    void Shutdown();
    // ImGui's own view of an SDL event (for the overlay's windows); true when ImGui wants it.
    bool ProcessEvent(const SDL_Event& event);
    // Draws the canvases of `world` (and the overlay, when shown) into the bound target.
    void Draw(World& world, const FrameData& frame, int width, int height, const OverlayFigures& figures);

    void ToggleOverlay() { overlay_ = !overlay_; }
    void SetOverlay(bool shown) { overlay_ = shown; }
    [[nodiscard]] bool overlayShown() const { return overlay_; }
    [[nodiscard]] int drawCalls() const { return drawCalls_; }
    [[nodiscard]] int uiItems() const;
    // True when a Korean-capable font was found and merged into the UI fonts.
    [[nodiscard]] bool hasKoreanFont() const { return !set_.korean.empty(); }

private:
    void BuildFonts();
    // Notes every character of `text` the fonts lack, so the next rebuild bakes it.
    void RequestGlyphs(std::string_view text);
    void RebuildFontsIfNeeded();
    void DrawOverlay(const OverlayFigures& figures);

    bool initialized_ = false;
    bool overlay_ = false;
    int drawCalls_ = 0;
    std::unique_ptr<CanvasPainter> painter_;
    UiFontSet& set_;  // shared by every layer (see SharedFonts)
};

}  // namespace Engine::RenderDetail
