// What the renderer is handed: order, effective colours, clipping, texts.
#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"

using namespace Engine;
using namespace Engine::UI;
using Brannock::Testing::ExpectRect;
using Brannock::Testing::UiTest;

// Each test builds a small widget tree under the fixture's root canvas, has a UiDrawList collect
// the world, and checks the resulting items. Items come back to front, so an index stands for a
// place in the drawing order. Build starts the list afresh, so one list can be rebuilt after a
// change to the screen, a widget's state or its fill. Elements that would show nothing get no
// item.
TEST_F(UiTest, DrawListFollowsCanvasAndSiblingOrderWithGroupAlphaApplied) {
    Canvas* top = CreateCanvas("Top", 5);
    CreateImage(top->transform(), "over", RectSpec::At({0.5f, 0.5f}, {0, 0}, {10, 10}), "UI/Knob");
    GameObject* panel = CreateUiObject("panel", root());
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    CreateImage(panel->transform(), "a", RectSpec::At({0, 0}, {0, 0}, {20, 20}), "UI/Panel", Color(1, 0, 0, 0.8f));
    CreateText(panel->transform(), "b", RectSpec::At({0, 0}, {0, 0}, {200, 40}), "Hi <color=#00ff00>there</color>", 20);
    CreateImage(root(), "hidden", RectSpec::Fill(), "", Color::clear());

    UiDrawList list;
    list.Build(world);
    // Four graphics were created, but the fully transparent one is left out and the panel itself
    // has nothing to draw.
    ASSERT_EQ(list.items().size(), 3u);
    const UiDrawItem& a = list.items()[0];
    EXPECT_EQ(a.kind, UiDrawKind::Image);
    EXPECT_EQ(a.spriteName, "UI/Panel");
    EXPECT_EQ(a.sprite, sprites.Find("UI/Panel"));
    // The image's own alpha times its group's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(a.color.a, 0.4f);
    // At() puts the pivot on the anchor: the lower-left corner of the panel, which fills the canvas.
    ExpectRect(a.rect, {0, 0, 20, 20});
    const UiDrawItem& b = list.items()[1];
    EXPECT_EQ(b.kind, UiDrawKind::Text);
    EXPECT_EQ(b.text, "Hi there");
    // The colour tag is gone from the text and splits it in two: "Hi " and the coloured "there".
    ASSERT_EQ(b.runs.size(), 2u);
    EXPECT_TRUE(b.runs[1].colored);
    EXPECT_FLOAT_EQ(b.fontSize, 20.0f);
    // Created first, yet last in the list, because its sorting order of 5 puts it above the root
    // canvas.
    EXPECT_EQ(list.items()[2].canvas, top);

    Screen::SetSize(2400, 1080);
    list.Build(world);
    // Font sizes are handed over in screen pixels: the canvas scale is 1.5 here, so 20 becomes 30.
    EXPECT_FLOAT_EQ(list.items()[1].fontSize, 30.0f);
}

TEST_F(UiTest, PressedAndDisabledWidgetsAreTinted) {
    Button* b = CreateButton(root(), "b", RectSpec::At({0.5f, 0.5f}, {0, 0}, {200, 100}), "");
    UiDrawList list;
    list.Build(world);
    EXPECT_EQ(list.items()[0].color, Color::white());
    script.TouchBegin(0, {640, 360});
    // The scripted touch reaches the button only when a frame runs.
    Frames(1);
    list.Build(world);
    EXPECT_EQ(list.items()[0].color, b->colors().pressedColor);
    // The finger is still down, so this also shows that the disabled tint wins over the pressed
    // one.
    b->SetInteractable(false);
    list.Build(world);
    EXPECT_EQ(list.items()[0].color, b->colors().disabledColor);
}

TEST_F(UiTest, ScrolledItemsCarryTheViewportAsTheirClipAndVanishWhenOutside) {
    GridLayoutGroup* grid = nullptr;
    ScrollRect* scroll = CreateScrollView(root(), "scroll", RectSpec::At({0.5f, 0.5f}, {0, 0}, {212, 112}), &grid);
    grid->SetCellSize({100, 100});
    grid->SetConstraint(GridConstraint::FixedRowCount);
    grid->SetConstraintCount(1);
    for (int i = 0; i < 4; ++i) CreateImage(scroll->content()->transform(), "i" + std::to_string(i), RectSpec{}, "UI/Button");
    UiDrawList list;
    list.Build(world);
    // Background, then the two cells that show; the two past the edge are left out.
    ASSERT_EQ(list.items().size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_TRUE(list.items()[i].clipped);
        // The 212x112 view centred on 640, 360 starts at 534, 304; its viewport lies 6 further in
        // on each side. Cells start at x 540, 640, 740 and 840, so the third only touches the
        // right edge at 740.
        ExpectRect(list.items()[i].clip, {540, 310, 200, 100});
    }
    EXPECT_FALSE(list.items()[0].clipped);
}

TEST_F(UiTest, FilledImageHandsOverItsFillAndAnEmptyFillDrawsNothing) {
    Image* gauge = CreateImage(root(), "gauge", RectSpec::At({0.5f, 0.5f}, {0, 0}, {100, 100}), "UI/Knob");
    gauge->SetType(ImageType::Filled);
    gauge->SetFillMethod(FillMethod::Radial360);
    gauge->SetFillOrigin(2);
    // Out of range on purpose: the amount is clamped to 1.
    gauge->SetFillAmount(1.7f);
    UiDrawList list;
    list.Build(world);
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].fillMethod, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(list.items()[0].fillAmount, 1.0f);
    EXPECT_EQ(list.items()[0].fillOrigin, 2);
    gauge->SetFillAmount(0.0f);
    list.Build(world);
    EXPECT_TRUE(list.items().empty());
}
