// A screen that is only looked at, hovered, pressed and dragged allocates nothing per frame once
// it has been shown: the event system, the layout pass and the draw list reuse their storage.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "alloc_probe.h"
#include "platform/ui/ui_fixture.h"

using namespace Engine;
using namespace Engine::UI;
using Brannock::Testing::HeapAllocations;
using Brannock::Testing::UiTest;

namespace {

class SteadyScreenTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* panel = CreateUiObject("Panel", root(), RectSpec::Fill(20));
        panel->AddComponent<CanvasGroup>()->SetAlpha(0.8f);
        for (int i = 0; i < 4; ++i) {
            Button* b = CreateButton(panel->transform(), "Button " + std::to_string(i),
                                     RectSpec::At({0, 1}, {40.0f + 220.0f * static_cast<float>(i), -40}, {200, 60}), "Press");
            b->onClick.AddListener([this] { ++clicks; });
        }
        CreateToggle(panel->transform(), "Toggle", RectSpec::At({0, 1}, {40, -140}, {40, 40}), "On or off");
        slider = CreateSlider(panel->transform(), "Slider", RectSpec::At({0, 1}, {40, -220}, {408, 40}), 0, 1, 0.5f);
        slider->onValueChanged.AddListener([this](float v) { last = v; });
        CreateText(panel->transform(), "Rich", RectSpec::At({0, 1}, {40, -300}, {400, 40}), "Start at <color=#ff9911ff>10%</color> HP.");
        Image* bar = CreateImage(panel->transform(), "Bar", RectSpec::At({0, 1}, {40, -360}, {300, 20}), "UI/Fill");
        bar->SetType(ImageType::Filled);
        bar->SetFillAmount(0.4f);
        GridLayoutGroup* grid = nullptr;
        CreateScrollView(panel->transform(), "Scroll", RectSpec::At({1, 1}, {-40, -40}, {420, 420}), &grid)->SetHorizontal(false);
        grid->SetCellSize({96, 96});
        grid->SetConstraint(GridConstraint::FixedColumnCount);
        grid->SetConstraintCount(4);
        Transform* content = FindObjectOfType<ScrollRect>()->content()->transform();
        for (int i = 0; i < 24; ++i) CreateButton(content, "Item " + std::to_string(i), RectSpec{}, std::to_string(i));
    }

    // Allocations made by `frames` frames of the screen, drawing each one.
    std::uint64_t Run(int frames) {
        const std::uint64_t before = HeapAllocations();
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
            list.Build(world);
        }
        return HeapAllocations() - before;
    }

    UiDrawList list;
    Slider* slider = nullptr;
    int clicks = 0;
    float last = 0.0f;
};


TEST_F(SteadyScreenTest, LookingHoveringAndDraggingAllocateNothingPerFrame) {
    // Everything the script will do is queued first, so only the screen's own work is counted.
    script.MouseMove({140, 650}, 0);
    for (int i = 0; i < 120; ++i) script.MouseMove({140.0f + 7.0f * static_cast<float>(i), 650.0f}, 70 + i);  // across the buttons
    script.TouchBegin(0, {300, 460}, 200);
    for (int i = 0; i < 60; ++i) script.TouchMove(0, {300.0f + 2.0f * static_cast<float>(i), 460.0f}, 201 + i);  // the slider's knob
    script.TouchEnd(0, 262);
    script.TouchBegin(1, {1000, 500}, 280);
    for (int i = 0; i < 60; ++i) script.TouchMove(1, {1000.0f, 500.0f + 3.0f * static_cast<float>(i)}, 281 + i);  // the grid
    script.TouchEnd(1, 342);

    ASSERT_GT(HeapAllocations(), 0u) << "the counting operator new is not in use";
    Run(10);  // first showing: the draw list and the pointers find their sizes
    const std::uint64_t idle = Run(60);
    const std::uint64_t hover = Run(130);
    const std::uint64_t slide = Run(80);
    const std::uint64_t scroll = Run(80);
    EXPECT_FALSE(list.items().empty());
    EXPECT_GT(last, 0.5f);  // the slider did follow the finger
    EXPECT_GT(FindObjectOfType<ScrollRect>()->content()->anchoredPosition().y, 100.0f);  // and the grid
    EXPECT_EQ(idle, 0u);
    EXPECT_EQ(hover, 0u);
    EXPECT_EQ(slide, 0u);
    EXPECT_EQ(scroll, 0u);
    RecordProperty("allocations_idle_60_frames", static_cast<int>(idle));
    RecordProperty("allocations_hover_130_frames", static_cast<int>(hover));
    RecordProperty("allocations_slider_drag_80_frames", static_cast<int>(slide));
    RecordProperty("allocations_scroll_drag_80_frames", static_cast<int>(scroll));
}

TEST_F(SteadyScreenTest, TappingAButtonAllocatesNothingOnceWarm) {
    for (int k = 0; k < 6; ++k) script.Tap({140, 650}, 0, 10 + 10 * k);
    Run(20);  // the first taps warm up the listener calls
    const std::uint64_t taps = Run(60);
    EXPECT_EQ(clicks, 6);
    EXPECT_EQ(taps, 0u);
    RecordProperty("allocations_four_taps", static_cast<int>(taps));
}

}  // namespace
