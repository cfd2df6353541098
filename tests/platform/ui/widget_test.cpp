// Toggles, sliders and the notifications they raise; copies of widgets.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/ui_fixture.h"

using namespace Engine;
using namespace Engine::UI;
using Brannock::Testing::UiTest;

// Builds widgets on the fixture's 1280x720 canvas, changes them through setters or scripted
// pointer input, and compares state, listener calls and geometry with expected values. Listeners
// append to local lists or counters, so both the number and the order of notifications can be
// checked. Scripted input takes effect only when frames are run, which Tap does itself and the raw
// touch calls leave to the test. The later tests cover copying widgets, grid placement and scroll
// positions.
TEST_F(UiTest, ToggleSetSilentlyRaisesNothingAndSetNormallyRaisesOnce) {
    Toggle* toggle = CreateToggle(root(), "vibration", RectSpec::At({0.5f, 0.5f}, {0, 0}, {40, 40}), "Vibration");
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool v) { heard.push_back(v); });

    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(toggle->graphic()->enabled());

    toggle->SetIsOn(true);  // no change, nothing to tell
    EXPECT_TRUE(heard.empty());
    toggle->SetIsOn(false);
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    EXPECT_FALSE(toggle->graphic()->enabled());

    // The toggle is anchored at the middle with no offset, so the screen centre hits it; it was
    // off, so the tap raises true.
    Tap({640, 360});
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(UiTest, TogglesInAGroupExcludeEachOther) {
    ToggleGroup* group = CreateUiObject("group", root())->AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    for (int i = 0; i < 3; ++i) {
        // The offsets of -200, 0 and 200 from the centre put the toggles at x 440, 640 and 840.
        t.push_back(CreateToggle(root(), "t" + std::to_string(i), RectSpec::At({0.5f, 0.5f}, {-200.0f + 200.0f * static_cast<float>(i), 0}, {40, 40}), ""));
        t.back()->SetGroup(group);
    }
    std::vector<int> offs;
    // The index is captured by value because the loop variable is gone by the time a listener
    // runs; only switching off is recorded.
    for (int i = 0; i < 3; ++i) t[static_cast<std::size_t>(i)]->onValueChanged.AddListener([&offs, i](bool on) { if (!on) offs.push_back(i); });
    t[0]->SetIsOn(true);
    // Turning on the third switches the first off and notifies its listener. The second was never
    // on, so it reports nothing and the list holds just 0.
    t[2]->SetIsOn(true);
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_TRUE(t[2]->isOn());
    EXPECT_EQ(offs, (std::vector<int>{0}));
    // The one that is on stays on when clicked: a group without switch-off keeps one.
    Tap({840, 360});
    EXPECT_TRUE(t[2]->isOn());
    group->SetAllowSwitchOff(true);
    // The same tap that was refused a moment ago now switches the toggle off, leaving the group
    // with none on.
    Tap({840, 360});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiTest, SettingGroupedTogglesSilentlyKeepsEveryToggleQuiet) {
    // A settings screen showing a stored "off": the on and off switches of one group.
    ToggleGroup* group = CreateUiObject("vibration", root())->AddComponent<ToggleGroup>();
    // The last argument creates this toggle already on, so the silent calls below have a real
    // state to reverse.
    Toggle* on = CreateToggle(root(), "on", RectSpec::At({0.5f, 0.5f}, {-100, 0}, {40, 40}), "On", true);
    Toggle* off = CreateToggle(root(), "off", RectSpec::At({0.5f, 0.5f}, {100, 0}, {40, 40}), "Off");
    on->SetGroup(group);
    off->SetGroup(group);
    int heard = 0;
    on->onValueChanged.AddListener([&](bool) { ++heard; });
    off->onValueChanged.AddListener([&](bool) { ++heard; });
    on->SetIsOnWithoutNotify(false);
    off->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(on->isOn());
    EXPECT_TRUE(off->isOn());
    on->SetIsOnWithoutNotify(true);  // turns the other one off, silently as well
    EXPECT_FALSE(off->isOn());
    EXPECT_EQ(heard, 0);
}

TEST_F(UiTest, SliderClampsRoundsAndRaisesOncePerChange) {
    Slider* s = CreateSlider(root(), "music", RectSpec::At({0.5f, 0.5f}, {0, 0}, {408, 40}), 0, 10, 0);
    std::vector<float> heard;
    s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    struct Step {
        float set;
        bool whole;
        float expected;
    };
    // Five steps give four notifications: the repeated 3.5 is no change, 42 is clamped to 10, -1
    // to 0, and 2.6 is rounded to 3 once whole numbers are on.
    const Step steps[] = {{3.5f, false, 3.5f}, {3.5f, false, 3.5f}, {42, false, 10}, {-1, false, 0}, {2.6f, true, 3}};
    for (const Step& st : steps) {
        // Set before the value, since the rounding has to be in force when SetValue runs.
        s->SetWholeNumbers(st.whole);
        s->SetValue(st.set);
        EXPECT_FLOAT_EQ(s->value(), st.expected);
    }
    EXPECT_EQ(heard, (std::vector<float>{3.5f, 10, 0, 3}));
    s->SetValueWithoutNotify(7);
    EXPECT_EQ(heard.size(), 4u);
    // On a range of 0 to 10 the value 7 is 0.7 of the way, and the fill's right anchor follows
    // even though no listener was told.
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.7f);
    EXPECT_EQ(s->fillRect()->anchorMax().x, 0.7f);
}

TEST_F(UiTest, PressingAndDraggingASliderFollowsThePointerUnlessItIsNotDraggable) {
    // Track (the fill area) runs from x 440 to 840.
    Slider* s = CreateSlider(root(), "sound", RectSpec::At({0.5f, 0.5f}, {0, 0}, {408, 40}), 0, 1, 0);
    // The press alone already moves the value: (740 - 440) / 400 is 0.75. The move to x 540 gives
    // 100 / 400, or 0.25, and x 2000 lies past the end and is clamped to 1.
    script.TouchBegin(0, {740, 360});
    Frames(1);
    EXPECT_NEAR(s->value(), 0.75f, 1e-4f);
    script.TouchMove(0, {540, 360});
    Frames(1);
    EXPECT_NEAR(s->value(), 0.25f, 1e-4f);
    script.TouchMove(0, {2000, 360});
    Frames(1);
    EXPECT_NEAR(s->value(), 1.0f, 1e-4f);
    script.TouchEnd(0);
    Frames(1);

    s->SetDraggable(false);
    // On a draggable slider this point would give 0.25, so a value still at 1 shows that the tap
    // was ignored.
    Tap({540, 360});
    EXPECT_NEAR(s->value(), 1.0f, 1e-4f);
}

TEST_F(UiTest, CopyOfAWidgetKeepsItsWiringAndDrivesItsOwnParts) {
    Button* original = CreateButton(root(), "item", RectSpec::At({0.5f, 0.5f}, {-200, 0}, {100, 100}), "Buy");
    std::vector<std::string> clickedOn;
    // The listener is handed the object that was clicked and records its parent's name, which
    // tells the copy under "row" apart from the original under the canvas.
    original->onClick.AddPersistentListener([&](GameObject& self) { clickedOn.push_back(self.transform()->parent()->gameObject()->name()); });
    int runtimeCalls = 0;
    original->onClick.AddListener([&] { ++runtimeCalls; });

    GameObject* row = CreateUiObject("row", root());
    GameObject* copy = Engine::Instantiate(*original->gameObject(), row->transform());
    RectTransform::Of(*copy)->SetAnchoredPosition({200, 0});
    // The copy sits 200 right of the centre, at x 840, while the original stays at x 440.
    Tap({840, 360});
    EXPECT_EQ(clickedOn, (std::vector<std::string>{"row"}));
    // A listener added with AddListener is not carried over to the copy; only the persistent one
    // is.
    EXPECT_EQ(runtimeCalls, 0);

    Slider* slider = CreateSlider(root(), "slider", RectSpec::At({0.5f, 0}, {0, 100}, {208, 40}), 0, 1, 0);
    GameObject* sliderCopy = Engine::Instantiate(*slider->gameObject(), root());
    Slider* s2 = sliderCopy->GetComponent<Slider>();
    s2->SetValue(0.5f);
    // References between parts inside the copied object must point at the copy's own parts.
    // Otherwise setting the copy to 0.5 would move the original's fill, which has to stay at 0.
    EXPECT_TRUE(s2->fillRect()->transform()->IsChildOf(*sliderCopy->transform()));
    EXPECT_EQ(s2->fillRect()->anchorMax().x, 0.5f);
    EXPECT_EQ(slider->fillRect()->anchorMax().x, 0.0f);
}

TEST_F(UiTest, GridPlacesActiveChildrenRowByRowOrColumnByColumn) {
    GameObject* content = CreateUiObject("content", root(), RectSpec::At({0, 1}, {0, 1}, {0, 0}, {400, 400}));
    GridLayoutGroup* grid = content->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 20});
    // The expected positions show the order: the first value is the left padding of 5 and the
    // third the top padding of 7.
    grid->SetPadding({5, 0, 7, 0});
    grid->SetConstraint(GridConstraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 6; ++i) cells.push_back(RectTransform::Of(*CreateUiObject("c" + std::to_string(i), content->transform())));
    cells[1]->gameObject()->SetActive(false);  // hidden children take no cell

    struct Case {
        GridAxis axis;
        Vector2 topLeft[5];  // of the active cells, relative to the content's top-left
    };
    // Columns step by 100 + 10 and rows by 50 + 20, with y pointing up, so the second column
    // starts at 115 and the second row at -77. Horizontal fills a row of two before the next;
    // vertical fills all three rows of a column first.
    const Case cases[] = {
        {GridAxis::Horizontal, {{5, -7}, {115, -7}, {5, -77}, {115, -77}, {5, -147}}},
        {GridAxis::Vertical, {{5, -7}, {5, -77}, {5, -147}, {115, -7}, {115, -77}}},
    };
    for (const Case& c : cases) {
        grid->SetStartAxis(c.axis);
        grid->ApplyLayout();
        const Rect contentRect = RectTransform::Of(*content)->GetScreenRect();
        int k = 0;
        for (RectTransform* cell : cells) {
            // The index k advances only for active cells, keeping it in step with the five
            // expected positions.
            if (!cell->gameObject()->activeSelf()) continue;
            const Rect r = cell->GetScreenRect();
            EXPECT_EQ(Vector2(r.x - contentRect.x, r.yMax() - contentRect.yMax()), c.topLeft[k]) << "cell " << k;
            EXPECT_EQ(r.size(), Vector2(100, 50));
            ++k;
        }
    }
    // Five active cells in two columns need three rows. The width is 2 * 100 + 10 plus padding 5,
    // the height 3 * 50 + 2 * 20 plus padding 7.
    EXPECT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->preferredSize(), Vector2(5 + 210, 7 + 190));
}

TEST_F(UiTest, ScrollPositionReadsAndSetsTheShownPartOfTheContent) {
    GridLayoutGroup* grid = nullptr;
    ScrollRect* scroll = CreateScrollView(root(), "scroll", RectSpec::At({0.5f, 0.5f}, {0, 0}, {212, 212}), &grid);
    grid->SetCellSize({100, 100});
    grid->SetConstraint(GridConstraint::FixedColumnCount);
    grid->SetConstraintCount(6);
    for (int i = 0; i < 24; ++i) CreateUiObject("i" + std::to_string(i), scroll->content()->transform());
    // The layout has to run before sizes are read; 24 cells in 6 columns then make 4 rows, or 600
    // by 400.
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(scroll->content()->rect().size(), Vector2(600, 400));
    // A fresh view shows the top-left corner: 0 is the left end and 1 the top.
    EXPECT_EQ(scroll->normalizedPosition(), Vector2(0, 1));
    const Vector2 targets[] = {{1, 0}, {0.5f, 0.25f}, {0, 1}};
    for (Vector2 n : targets) {
        scroll->SetNormalizedPosition(n);
        EXPECT_NEAR(scroll->normalizedPosition().x, n.x, 1e-4f);
        EXPECT_NEAR(scroll->normalizedPosition().y, n.y, 1e-4f);
    }
    scroll->SetHorizontalNormalizedPosition(0.5f);
    // Half of the horizontal travel is 200, so the full travel is 400: the content's 600 less a
    // visible width of 200. Moving right through the content shifts it left, hence the minus sign.
    EXPECT_NEAR(scroll->content()->anchoredPosition().x, -200.0f, 1e-3f);
}
