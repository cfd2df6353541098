// Which widget a pointer reaches: sibling order, canvas order, canvas groups, interactable
// widgets, masks, and what a drag does to a press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ui_fixture.h"

using namespace Engine;
using namespace Engine::UI;
using Brannock::Testing::UiTest;

namespace {

struct Clicks {
    std::vector<std::string> log;
    void Watch(Button* b) {
        const std::string name = b->gameObject()->name();
        b->onClick.AddListener([this, name] { log.push_back(name); });
    }
};


TEST_F(UiTest, LaterSiblingIsOnTopAndTakesTheClick) {
    Clicks clicks;
    Button* first = CreateButton(root(), "first", RectSpec::At({0.5f, 0.5f}, {0, 0}, {200, 100}), "A");
    Button* second = CreateButton(root(), "second", RectSpec::At({0.5f, 0.5f}, {50, 0}, {200, 100}), "B");
    clicks.Watch(first);
    clicks.Watch(second);
    Tap({650, 360});  // where both overlap
    second->transform()->SetAsFirstSibling();
    Tap({650, 360});
    Tap({560, 360});  // only the first one is there
    EXPECT_EQ(clicks.log, (std::vector<std::string>{"second", "first", "first"}));
}

TEST_F(UiTest, HigherCanvasTakesThePointerWhateverWasCreatedFirst) {
    Clicks clicks;
    Canvas* overlay = CreateCanvas("Overlay", 10);
    Button* top = CreateButton(overlay->transform(), "top", RectSpec::At({0.5f, 0.5f}, {0, 0}, {200, 100}), "");
    Button* bottom = CreateButton(root(), "bottom", RectSpec::At({0.5f, 0.5f}, {0, 0}, {200, 100}), "");
    clicks.Watch(top);
    clicks.Watch(bottom);
    Click({640, 360});
    overlay->SetSortingOrder(-1);
    Click({640, 360});
    EXPECT_EQ(clicks.log, (std::vector<std::string>{"top", "bottom"}));
}

struct GroupCase {
    const char* name;
    float alpha;
    bool blocksRaycasts;
    bool innerGroupIgnoresParent;  // the panel's picture has its own group that blocks
    bool underneathClicked;
};
const GroupCase kGroupCases[] = {
    {"transparent and not blocking lets clicks through", 0.0f, false, false, true},
    {"transparent but blocking stops them", 0.0f, true, false, false},
    {"opaque and not blocking lets them through", 1.0f, false, false, true},
    {"an inner group that ignores its parent blocks again", 0.0f, false, true, false},
};

class CanvasGroupTest : public UiTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(CanvasGroupTest, GroupDecidesWhetherAPanelStopsPointers) {
    const GroupCase& c = GetParam();
    Clicks clicks;
    Button* under = CreateButton(root(), "under", RectSpec::At({0.5f, 0.5f}, {0, 0}, {200, 100}), "");
    clicks.Watch(under);
    GameObject* panel = CreateUiObject("panel", root(), RectSpec::Fill());
    CanvasGroup* group = panel->AddComponent<CanvasGroup>();
    group->SetAlpha(c.alpha);
    group->SetBlocksRaycasts(c.blocksRaycasts);
    Image* picture = CreateImage(panel->transform(), "picture", RectSpec::Fill());
    if (c.innerGroupIgnoresParent) picture->gameObject()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
    Tap({640, 360});
    EXPECT_EQ(clicks.log.size(), c.underneathClicked ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasGroupTest, ::testing::ValuesIn(kGroupCases), [](const auto& p) {
    std::string n = p.param.name;
    for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

TEST_F(UiTest, ButtonThatCannotBeUsedIgnoresClicksAndStillCoversWhatIsBelow) {
    Clicks clicks;
    Button* below = CreateButton(root(), "below", RectSpec::At({0.5f, 0.5f}, {0, 0}, {300, 150}), "");
    GameObject* holder = CreateUiObject("holder", root(), RectSpec::Fill());
    CanvasGroup* group = holder->AddComponent<CanvasGroup>();
    Button* above = CreateButton(holder->transform(), "above", RectSpec::At({0.5f, 0.5f}, {0, 0}, {200, 100}), "");
    clicks.Watch(below);
    clicks.Watch(above);

    above->SetInteractable(false);
    Tap({640, 360});
    above->SetInteractable(true);
    group->SetInteractable(false);
    Tap({640, 360});
    EXPECT_FALSE(above->IsInteractable());
    EXPECT_TRUE(clicks.log.empty());

    group->SetInteractable(true);
    Tap({640, 360});
    EXPECT_EQ(clicks.log, (std::vector<std::string>{"above"}));
}

// A turned button takes the clicks on the shape the player sees, not on its unturned box.
TEST_F(UiTest, TurnedButtonIsHitWhereItIsDrawn) {
    Clicks clicks;
    Button* diamond = CreateButton(root(), "diamond", RectSpec::At({0.5f, 0.5f}, {0, 0}, {200, 200}), "");
    diamond->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 45.0f));
    clicks.Watch(diamond);
    Frames(1);
    struct Case {
        Vector2 at;
        bool hits;
    };
    const Case cases[] = {
        {{640 + 90, 360 + 90}, false},  // a corner of the unturned box, outside the diamond
        {{640 + 130, 360}, true},       // past the unturned box, inside the diamond's right tip
        {{640, 360 - 135}, true},       // the lower tip
        {{640, 360}, true},
    };
    for (const Case& c : cases) {
        clicks.log.clear();
        Click(c.at);
        EXPECT_EQ(clicks.log.size(), c.hits ? 1u : 0u) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(UiTest, ClickNeedsThePressAndTheReleaseOnTheSameWidget) {
    Clicks clicks;
    Button* left = CreateButton(root(), "left", RectSpec::At({0.5f, 0.5f}, {-200, 0}, {100, 100}), "");
    Button* right = CreateButton(root(), "right", RectSpec::At({0.5f, 0.5f}, {200, 0}, {100, 100}), "");
    clicks.Watch(left);
    clicks.Watch(right);
    script.TouchBegin(0, {440, 360});
    script.TouchMove(0, {840, 360}, 1);
    script.TouchEnd(0, 2);
    Frames(3);
    EXPECT_TRUE(clicks.log.empty());
    EXPECT_FALSE(left->isPressed());
}

TEST_F(UiTest, LabelInsideAButtonPassesTheClickToTheButton) {
    Clicks clicks;
    Button* b = CreateButton(root(), "b", RectSpec::At({0.5f, 0.5f}, {0, 0}, {200, 100}), "Press");
    b->GetComponentInChildren<Text>()->SetRaycastTarget(true);
    clicks.Watch(b);
    Click({640, 360});
    EXPECT_EQ(clicks.log.size(), 1u);
}

TEST_F(UiTest, DraggingAScrollViewScrollsItWithoutClickingItsItems) {
    GridLayoutGroup* grid = nullptr;
    ScrollRect* scroll = CreateScrollView(root(), "scroll", RectSpec::At({0.5f, 0.5f}, {0, 0}, {412, 212}), &grid);
    scroll->SetHorizontal(false);
    scroll->SetInertia(false);  // the content stays where the finger leaves it
    grid->SetCellSize({100, 100});
    grid->SetConstraint(GridConstraint::FixedColumnCount);
    grid->SetConstraintCount(4);
    Clicks clicks;
    for (int i = 0; i < 12; ++i) {
        Button* item = CreateButton(scroll->content()->transform(), "item" + std::to_string(i), RectSpec{}, "");
        clicks.Watch(item);
    }
    Frames(1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);  // at the top

    // Drag up by 50 px: the content follows, no item is clicked.
    script.Drag(0, {500, 300}, {500, 350}, 5);
    Frames(8);
    EXPECT_TRUE(clicks.log.empty());
    EXPECT_NEAR(scroll->content()->anchoredPosition().y, 50.0f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);

    // A tap still clicks the item under it.
    Tap({500, 300});
    EXPECT_EQ(clicks.log.size(), 1u);
}

// A flicked list glides on after the finger lifts, slows down, and stops at its edge; a finger
// that rests before lifting leaves it where it is.
TEST_F(UiTest, AFlickedScrollViewGlidesSlowsAndStopsAtItsEdge) {
    GridLayoutGroup* grid = nullptr;
    ScrollRect* scroll = CreateScrollView(root(), "scroll", RectSpec::At({0.5f, 0.5f}, {0, 0}, {412, 212}), &grid);
    scroll->SetHorizontal(false);
    grid->SetCellSize({100, 100});
    grid->SetConstraint(GridConstraint::FixedColumnCount);
    grid->SetConstraintCount(4);
    for (int i = 0; i < 40; ++i) CreateImage(scroll->content()->transform(), "item" + std::to_string(i), RectSpec{}, "UI/Button");
    Frames(1);
    const auto y = [&] { return scroll->content()->anchoredPosition().y; };

    // 60 px in 3 frames, lifted while moving.
    script.Drag(0, {500, 300}, {500, 360}, 3);
    Frames(5);
    const float released = y();
    EXPECT_GT(released, 60.0f);  // already gliding by the last of those frames
    Frames(10);
    const float glide1 = y() - released;
    Frames(10);
    const float glide2 = y() - released - glide1;
    EXPECT_GT(glide1, 0.0f);
    EXPECT_GT(glide1, glide2);  // slowing down
    EXPECT_GT(glide2, 0.0f);
    Frames(300);
    const float rest = y();
    Frames(30);
    EXPECT_EQ(y(), rest);  // stopped
    EXPECT_EQ(scroll->velocity(), (Vector2{0.0f, 0.0f}));
    EXPECT_GT(rest, 120.0f);  // it glid at least as far again as the finger moved
    EXPECT_LT(rest, 800.0f);  // 10 rows of 100 in a 212-high view: 788 is the far edge

    // A hard flick runs into the far edge and stops there.
    script.Drag(0, {500, 270}, {500, 460}, 2);
    Frames(200);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    EXPECT_EQ(scroll->velocity(), (Vector2{0.0f, 0.0f}));

    // Back down, then a finger that stops for a moment before it lifts: no glide.
    scroll->SetVerticalNormalizedPosition(1.0f);
    script.TouchBegin(0, {500, 300}, 0);
    script.TouchMove(0, {500, 330}, 1);
    script.TouchMove(0, {500, 360}, 2);
    script.TouchEnd(0, 40);
    Frames(42);
    const float held = y();
    Frames(30);
    EXPECT_NEAR(y(), held, 0.5f);
}

TEST_F(UiTest, ItemsScrolledOutOfAMaskedViewportCannotBeClicked) {
    GridLayoutGroup* grid = nullptr;
    ScrollRect* scroll = CreateScrollView(root(), "scroll", RectSpec::At({0.5f, 0.5f}, {0, 0}, {212, 112}), &grid);
    grid->SetCellSize({100, 100});
    grid->SetConstraint(GridConstraint::FixedRowCount);
    grid->SetConstraintCount(1);
    grid->SetStartAxis(GridAxis::Vertical);
    Clicks clicks;
    for (int i = 0; i < 6; ++i) clicks.Watch(CreateButton(scroll->content()->transform(), "item" + std::to_string(i), RectSpec{}, ""));
    Canvas::ForceUpdateCanvases();
    // Item 3 lies at x 840..940 of the content: right of the viewport's edge at 740.
    const Rect item3 = RectTransform::Of(*scroll->content()->transform()->GetChild(3)->gameObject())->GetScreenRect();
    EXPECT_GT(item3.x, 740.0f);
    Tap(item3.center());
    EXPECT_TRUE(clicks.log.empty());
    scroll->SetHorizontalNormalizedPosition(1.0f);
    Tap(RectTransform::Of(*scroll->content()->transform()->GetChild(5)->gameObject())->GetScreenRect().center());
    EXPECT_EQ(clicks.log, (std::vector<std::string>{"item5"}));
}

TEST_F(UiTest, EventTriggerHearsThePointerEventsItAsksFor) {
    GameObject* zone = CreateUiObject("zone", root(), {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {}, {}});
    zone->AddComponent<Image>("", Color::clear());
    EventTrigger* trigger = zone->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    trigger->Add(EventTriggerType::PointerDown, [&](PointerEventData& e) { seen.push_back("down " + std::to_string(e.pointerId)); });
    trigger->Add(EventTriggerType::PointerUp, [&](PointerEventData&) { seen.push_back("up"); });
    Tap({100, 100});
    Tap({1000, 100});
    EXPECT_EQ(seen, (std::vector<std::string>{"down 0", "up"}));
}

TEST_F(UiTest, AFingerThatPressesDragsAndLetsGoRaisesTheEventsInOrder) {
    GameObject* zone = CreateUiObject("zone", root(), RectSpec::At({0.5f, 0.5f}, {0, 0}, {400, 200}));
    zone->AddComponent<Image>("", Color::clear());
    EventTrigger* trigger = zone->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    const auto note = [&](const char* what) {
        return [&seen, what](PointerEventData&) {
            if (seen.empty() || seen.back() != what) seen.emplace_back(what);  // a run of drags reads as one
        };
    };
    trigger->Add(EventTriggerType::PointerDown, note("down"));
    trigger->Add(EventTriggerType::BeginDrag, note("begin drag"));
    trigger->Add(EventTriggerType::Drag, note("drag"));
    trigger->Add(EventTriggerType::PointerUp, note("up"));
    trigger->Add(EventTriggerType::PointerClick, note("click"));
    trigger->Add(EventTriggerType::EndDrag, note("end drag"));
    // Less than the drag threshold: a press and a click, no drag.
    script.Drag(0, {600, 360}, {605, 360}, 2);
    Frames(5);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "click"}));
    seen.clear();
    script.Drag(0, {600, 360}, {700, 380}, 4);
    Frames(7);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "begin drag", "drag", "up", "click", "end drag"}));
}

TEST_F(UiTest, RaycastReportsTheTopmostGraphicAndNothingOverEmptySpace) {
    Image* back = CreateImage(root(), "back", RectSpec::At({0.5f, 0.5f}, {0, 0}, {400, 400}));
    Image* front = CreateImage(root(), "front", RectSpec::At({0.5f, 0.5f}, {0, 0}, {100, 100}));
    EXPECT_EQ(events.Raycast({640, 360}).graphic, front);
    EXPECT_EQ(events.Raycast({500, 360}).graphic, back);
    front->SetRaycastTarget(false);
    EXPECT_EQ(events.Raycast({640, 360}).graphic, back);
    EXPECT_FALSE(events.Raycast({10, 10}));
    // A plain picture takes pointers but does not handle them.
    EXPECT_FALSE(events.IsPointerOverUi({640, 360}));
    back->gameObject()->AddComponent<Button>();
    EXPECT_TRUE(events.IsPointerOverUi({640, 360}));
}

}  // namespace
