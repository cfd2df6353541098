// The developer-overlay seam the application adds its panels through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/devoverlay/dev_overlay.h"

namespace {
using namespace Engine;

// Writes down what panels put into the window.
class RecordingPanel final : public DevOverlay::Panel {
public:
    // One list takes every call in order, so a test compares a whole drawn frame against a plain
    // vector of strings.
    std::vector<std::string> lines;
    // Button returns this flag without resetting it, so while it is true every button drawn counts
    // as clicked.
    bool clickNext = false;
    void Text(std::string_view line) override { lines.emplace_back(line); }
    bool Button(std::string_view label) override {
        lines.push_back("[" + std::string(label) + "]");
        return clickNext;
    }
    // Writes the value down but never changes it, and returns false, so a panel under test sees an
    // untouched checkbox.
    bool Checkbox(std::string_view label, bool& value) override {
        lines.push_back("check " + std::string(label) + (value ? " on" : " off"));
        return false;
    }
    bool SliderFloat(std::string_view label, float& /*value*/, float /*minValue*/, float /*maxValue*/) override {
        lines.push_back("slider " + std::string(label));
        return false;
    }
    void Separator() override { lines.emplace_back("---"); }
};

// The title callback writes into the same list as the panel's own calls, so headings and contents
// come out interleaved in the order DrawPanels made them. The last callback is left empty because
// nothing is recorded there.
void Draw(RecordingPanel& panel, const DevOverlay::FrameFigures& f = {}) {
    DevOverlay::DrawPanels(
        panel, f, [&](std::string_view title) { panel.lines.push_back("# " + std::string(title)); }, [] {});
}

TEST(DevOverlay, PanelsDrawInOrderWithTheFiguresAndLeaveWhenRemoved) {
    DevOverlay::FrameFigures figures;
    figures.frameMs = 16.5;
    figures.objects = 42;
    figures.timeScale = 0.5f;
    int clicks = 0;
    DevOverlay::ScopedPanel first("Stage", [](DevOverlay::Panel& p, const DevOverlay::FrameFigures& f) {
        p.Textf("objects %d at %.1f ms x%.2f", f.objects, f.frameMs, static_cast<double>(f.timeScale));
    });
    // Added by id rather than by scope, so this panel stays until RemovePanel is called, while
    // "Stage" lasts as long as its ScopedPanel.
    const DevOverlay::PanelId second = DevOverlay::AddPanel("Tools", [&](DevOverlay::Panel& p, const DevOverlay::FrameFigures&) {
        if (p.Button("Spawn")) ++clicks;
    });
    EXPECT_NE(first.id(), DevOverlay::kNoPanel);
    EXPECT_NE(first.id(), second);
    EXPECT_EQ(DevOverlay::PanelCount(), 2u);

    RecordingPanel panel;
    panel.clickNext = true;
    Draw(panel, figures);
    const std::vector<std::string> want{"# Stage", "objects 42 at 16.5 ms x0.50", "# Tools", "[Spawn]"};
    EXPECT_EQ(panel.lines, want);
    EXPECT_EQ(clicks, 1);

    DevOverlay::RemovePanel(second);
    DevOverlay::RemovePanel(second);  // twice is harmless
    DevOverlay::RemovePanel(DevOverlay::kNoPanel);
    panel.lines.clear();
    Draw(panel);
    // "Stage" is still in scope and leaves its heading and one line, now with default figures.
    EXPECT_EQ(panel.lines.size(), 2u);
    EXPECT_EQ(DevOverlay::PanelCount(), 1u);
}

TEST(DevOverlay, APanelMayRemoveItselfOrAddAnotherWhileDrawing) {
    DevOverlay::PanelId self = DevOverlay::kNoPanel;
    DevOverlay::PanelId added = DevOverlay::kNoPanel;
    int runs = 0;
    // The id is known only after AddPanel returns, so the lambda captures self by reference and
    // reads it later, when Draw runs it.
    self = DevOverlay::AddPanel("Once", [&](DevOverlay::Panel& p, const DevOverlay::FrameFigures&) {
        ++runs;
        p.Text("bye");
        DevOverlay::RemovePanel(self);
        // The lambda still writes through its captures after removing itself, so the drawing loop
        // must keep the callable alive until it returns.
        added = DevOverlay::AddPanel("Later", [](DevOverlay::Panel& q, const DevOverlay::FrameFigures&) { q.Text("later"); });
    });
    RecordingPanel panel;
    Draw(panel);
    EXPECT_EQ(panel.lines, (std::vector<std::string>{"# Once", "bye"}));  // the new one waits a frame
    panel.lines.clear();
    Draw(panel);
    EXPECT_EQ(panel.lines, (std::vector<std::string>{"# Later", "later"}));
    EXPECT_EQ(runs, 1);
    DevOverlay::RemovePanel(added);
    // Panels left over from an earlier test in the same process would show up in this count too.
    EXPECT_EQ(DevOverlay::PanelCount(), 0u);
}

TEST(DevOverlay, LongLinesAreCutNotOverrun) {
    DevOverlay::ScopedPanel p("Long", [](DevOverlay::Panel& panel, const DevOverlay::FrameFigures&) {
        panel.Textf("%s", std::string(600, 'x').c_str());
    });
    RecordingPanel panel;
    Draw(panel);
    ASSERT_EQ(panel.lines.size(), 2u);
    // Of the 600 characters, 255 arrive: what a 256-byte buffer holds beside its terminating zero.
    EXPECT_EQ(panel.lines[1].size(), 255u);
}

}  // namespace
