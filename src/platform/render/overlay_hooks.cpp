// The panels the application added through the developer-overlay seam, drawn as ImGui widgets
// inside the developer window.
#include <imgui.h>

#include <string>

#include "platform/render/ui_canvas_draw.h"
#include "platform/render/ui_layer.h"
#if defined(BRANNOCK_RENDER_HAS_DEVOVERLAY)
#include "platform/devoverlay/dev_overlay.h"
#endif

namespace Engine::RenderDetail {

#if defined(BRANNOCK_RENDER_HAS_DEVOVERLAY)
namespace {

// ImGui wants NUL-terminated labels; panels hand over views. Labels are short, so one reused
// buffer does (it keeps its capacity between frames).
const char* Terminated(std::string& buffer, std::string_view text) {
    buffer.assign(text.data(), text.size());
    return buffer.c_str();
}

class ImGuiPanel final : public DevOverlay::Panel {
public:
    void Text(std::string_view line) override { ImGui::TextUnformatted(line.data(), line.data() + line.size()); }
    bool Button(std::string_view label) override { return ImGui::Button(Terminated(label_, label)); }
    bool Checkbox(std::string_view label, bool& value) override { return ImGui::Checkbox(Terminated(label_, label), &value); }
    bool SliderFloat(std::string_view label, float& value, float minValue, float maxValue) override {
        return ImGui::SliderFloat(Terminated(label_, label), &value, minValue, maxValue);
    }
    void Separator() override { ImGui::Separator(); }

private:
    std::string label_;
};

}  // namespace

void DrawOverlayHooks(const OverlayFigures& f) {
    if (DevOverlay::PanelCount() == 0) return;
    DevOverlay::FrameFigures figures;
    figures.frameMs = f.frameMs;
    figures.simulationMs = f.simulationMs;
    figures.drawMs = f.drawMs;
    figures.drawCalls = f.drawCalls;
    figures.instances = f.instances;
    figures.objects = f.objects;
    figures.renderers = f.renderers;
    figures.uiItems = f.uiItems;
    figures.timeScale = f.timeScale;
    figures.frame = f.frame;
    static ImGuiPanel panel;
    DevOverlay::DrawPanels(
        panel, figures,
        [](std::string_view title) {
            ImGui::Separator();
            ImGui::PushID(title.data(), title.data() + title.size());
            ImGui::TextColored(ImVec4(1.0f, 0.85f, 0.4f, 1.0f), "%.*s", static_cast<int>(title.size()), title.data());
        },
        [] { ImGui::PopID(); });
}
#else
void DrawOverlayHooks(const OverlayFigures& /*figures*/) {}
#endif

}  // namespace Engine::RenderDetail
