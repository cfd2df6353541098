#pragma once
// The developer window (F1 in a desktop run): the window fills it with its own frame figures,
// and the application adds panels of its own through this seam, so game code never knows the
// overlay exists and headless runs never draw it.
//
//   const DevOverlay::PanelId id = DevOverlay::AddPanel("Stage", [](DevOverlay::Panel& p, const DevOverlay::FrameFigures& f) {
//       p.Textf("monsters %d", count);
//       if (p.Button("Spawn")) Spawn();
//   });
//   ...
//   DevOverlay::RemovePanel(id);   // or hold a DevOverlay::ScopedPanel
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Engine::DevOverlay {

// What the window measured for the frame before this one.
struct FrameFigures {
    double frameMs = 0.0;       // wall time of the whole frame
    double simulationMs = 0.0;  // World::Step
    double drawMs = 0.0;        // gathering, drawing and presenting
    int drawCalls = 0;
    int instances = 0;          // solids drawn
    int objects = 0;            // scene objects alive
    int renderers = 0;          // renderers that passed culling
    int uiItems = 0;            // canvas items drawn
    float timeScale = 1.0f;
    std::int64_t frame = 0;
};

// What a panel can put into the developer window. The window draws it; tests record it.
class Panel {
public:
    virtual ~Panel() = default;
    virtual void Text(std::string_view line) = 0;
    // printf-style; longer lines are cut at 255 bytes (no allocation).
    void Textf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // True in the frame the button is clicked.
    [[nodiscard]] virtual bool Button(std::string_view label) = 0;
    // True when the user changed `value`.
    virtual bool Checkbox(std::string_view label, bool& value) = 0;
    virtual bool SliderFloat(std::string_view label, float& value, float minValue, float maxValue) = 0;
    virtual void Separator() = 0;
};

using PanelFunction = std::function<void(Panel&, const FrameFigures&)>;
using PanelId = std::uint32_t;
inline constexpr PanelId kNoPanel = 0;

// Adds a titled section to the developer window, after the ones added before; never kNoPanel.
PanelId AddPanel(std::string title, PanelFunction draw);
// Removes a panel; unknown ids (and kNoPanel) are ignored. Safe from inside a panel's function.
void RemovePanel(PanelId id);
[[nodiscard]] std::size_t PanelCount();

// Calls every panel in order: `beginSection(title)` before each and `endSection()` after it.
// A panel removed or added while this runs is skipped or waits for the next frame.
void DrawPanels(Panel& panel, const FrameFigures& figures, const std::function<void(std::string_view)>& beginSection,
                const std::function<void()>& endSection);

// Removes its panel when it goes out of scope.
class ScopedPanel {
public:
    ScopedPanel() = default;
    ScopedPanel(std::string title, PanelFunction draw) : id_(AddPanel(std::move(title), std::move(draw))) {}
    ~ScopedPanel() { RemovePanel(id_); }
    ScopedPanel(ScopedPanel&& other) noexcept : id_(other.id_) { other.id_ = kNoPanel; }
    ScopedPanel& operator=(ScopedPanel&& other) noexcept {
        if (this != &other) {
            RemovePanel(id_);
            id_ = other.id_;
            other.id_ = kNoPanel;
        }
        return *this;
    }
    ScopedPanel(const ScopedPanel&) = delete;
    ScopedPanel& operator=(const ScopedPanel&) = delete;
    [[nodiscard]] PanelId id() const { return id_; }

private:
    PanelId id_ = kNoPanel;
};

}  // namespace Engine::DevOverlay
