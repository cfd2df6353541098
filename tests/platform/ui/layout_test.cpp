// Where anchors, pivots and sizes put elements on a desktop window and on a wide phone.
#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"

using namespace Engine;
using namespace Engine::UI;
using Brannock::Testing::ExpectRect;
using Brannock::Testing::UiTest;

namespace {

struct LayoutCase {
    const char* name;
    RectSpec place;
    Rect at1280x720;
    Rect at2400x1080;  // the canvas matches the height: 1.5 pixels per unit, 1600x720 units
};

const LayoutCase kCases[] = {
    {"centred", RectSpec::At({0.5f, 0.5f}, {0, 0}, {200, 100}), {540, 310, 200, 100}, {1050, 465, 300, 150}},
    {"top-left corner", RectSpec::At({0, 1}, {20, -20}, {100, 50}), {20, 650, 100, 50}, {30, 975, 150, 75}},
    {"bottom-right corner", RectSpec::At({1, 0}, {-30, 30}, {120, 60}), {1130, 30, 120, 60}, {2175, 45, 180, 90}},
    {"stretched with an inset", RectSpec::Fill(10), {10, 10, 1260, 700}, {15, 15, 2370, 1050}},
    {"band across the middle", {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 40}}, {320, 340, 640, 40}, {600, 510, 1200, 60}},
    {"pivot at the top", RectSpec::At({0.5f, 0}, {0.5f, 1}, {0, 100}, {80, 40}), {600, 60, 80, 40}, {1140, 90, 120, 60}},
};


class LayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, ScreenRectangleFollowsAnchorsPivotAndSize) {
    const LayoutCase& c = GetParam();
    GameObject* go = CreateUiObject("element", root(), c.place);
    const RectTransform* rt = RectTransform::Of(*go);
    ExpectRect(rt->GetScreenRect(), c.at1280x720, "1280x720");
    Screen::SetSize(2400, 1080);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
    ExpectRect(rt->GetScreenRect(), c.at2400x1080, "2400x1080");
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutTest, ::testing::ValuesIn(kCases), [](const auto& p) {
    std::string n = p.param.name;
    for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

TEST_F(UiTest, MatchingTheWidthScalesByTheWidthRatio) {
    canvas->SetMatchWidthOrHeight(0.0f);
    Screen::SetSize(2400, 1080);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.875f);
    EXPECT_NEAR(canvas->size().y, 576.0f, 1e-3f);
    canvas->SetMatchWidthOrHeight(0.5f);
    // Half way on a logarithmic scale: the geometric mean of 1.875 and 1.5.
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(1.875f * 1.5f), 1e-4f);
}

TEST_F(UiTest, ChildOfAScaledParentIsScaledAroundThatParent) {
    GameObject* parent = CreateUiObject("parent", root(), RectSpec::At({0.5f, 0.5f}, {0, 0}, {200, 200}));
    parent->transform()->SetLocalScale({2, 2, 1});
    GameObject* child = CreateUiObject("child", parent->transform(), RectSpec::At({1, 1}, {0, 0}, {50, 50}));
    ExpectRect(RectTransform::Of(*child)->GetScreenRect(), {740, 460, 100, 100});
    ExpectRect(RectTransform::Of(*parent)->GetScreenRect(), {440, 160, 400, 400});
}

TEST_F(UiTest, SetNativeSizeTakesTheSpritesOwnSize) {
    SpriteDef coin;
    coin.name = "Coin";
    coin.size = {48, 40};
    sprites.Register(coin);
    Image* img = CreateImage(root(), "icon", {{0.2f, 0.2f}, {0.8f, 0.8f}, {0.5f, 0.5f}, {}, {0, 0}}, "Coin");
    img->SetNativeSize();
    const RectTransform* rt = RectTransform::Of(*img->gameObject());
    EXPECT_EQ(rt->anchorMax(), rt->anchorMin());
    EXPECT_EQ(rt->rect().size(), Vector2(48, 40));

    LogCapture log;
    img->SetSprite("Missing");
    img->SetNativeSize();
    EXPECT_TRUE(log.ContainsFragment("sprite \"Missing\" is not registered"));
    EXPECT_EQ(rt->rect().size(), Vector2(48, 40));
}

TEST_F(UiTest, SetSizeKeepsTheAnchorsAndGivesTheAskedSize) {
    GameObject* go = CreateUiObject("band", root(), {{0.25f, 0}, {0.75f, 1}, {0.5f, 0.5f}, {}, {0, 0}});
    RectTransform* rt = RectTransform::Of(*go);
    rt->SetSize({300, 200});
    EXPECT_EQ(rt->rect().size(), Vector2(300, 200));
    EXPECT_EQ(rt->sizeDelta(), Vector2(300 - 640, 200 - 720));
}

TEST_F(UiTest, ACardPictureCanBeShownAtAMultipleOfItsOwnSize) {
    SpriteDef card;
    card.name = "Card";
    card.size = {48, 40};
    sprites.Register(card);
    Image* img = CreateImage(root(), "picture", RectSpec::Fill(), "Card");
    EXPECT_EQ(img->nativeSize(), Vector2(48, 40));
    img->SetNativeSize(2.5f);
    const RectTransform* rt = RectTransform::Of(*img->gameObject());
    EXPECT_EQ(rt->anchorMax(), rt->anchorMin());
    EXPECT_EQ(rt->rect().size(), Vector2(120, 100));

    img->SetSprite("Missing");
    EXPECT_EQ(img->nativeSize(), Vector2(0, 0));
}


struct LocalPositionCase {
    const char* name;
    RectSpec place;  // of the child, inside a 400x200 parent whose pivot is its lower-left corner
};

const LocalPositionCase kLocalCases[] = {
    {"anchored at the centre", RectSpec::At({0.5f, 0.5f}, {0, 0}, {50, 20})},
    {"anchored at a corner with its own pivot", RectSpec::At({1, 0}, {0, 1}, {-10, 10}, {50, 20})},
    {"stretched across the parent", {{0, 0}, {1, 1}, {0.25f, 0.75f}, {5, 5}, {-20, -20}}},
};


class LocalPositionTest : public UiTest, public ::testing::WithParamInterface<LocalPositionCase> {};

// A row of items is laid out by local positions measured from the parent's pivot, whatever
// the anchors of the items say; the parent's scale stretches the distances on screen.
TEST_P(LocalPositionTest, LocalPositionIsThePivotMeasuredFromTheParentsPivot) {
    GameObject* parent = CreateUiObject("row", root(), RectSpec::At({0.5f, 0.5f}, {0, 0}, {0, 0}, {400, 200}));
    parent->transform()->SetLocalScale({2, 2, 1});
    GameObject* child = CreateUiObject("item", parent->transform(), GetParam().place);
    RectTransform* rt = RectTransform::Of(*child);
    const Vector2 sizeBefore = rt->rect().size();
    const Vector2 anchorMin = rt->anchorMin();

    rt->SetLocalPosition({-35, -10});
    EXPECT_NEAR(rt->localPosition().x, -35.0f, 1e-3f);
    EXPECT_NEAR(rt->localPosition().y, -10.0f, 1e-3f);
    // The parent's pivot is the screen centre; its scale doubles the offsets.
    EXPECT_NEAR(rt->position().x, 640.0f - 70.0f, 1e-3f);
    EXPECT_NEAR(rt->position().y, 360.0f - 20.0f, 1e-3f);
    EXPECT_EQ(rt->rect().size(), sizeBefore);
    EXPECT_EQ(rt->anchorMin(), anchorMin);
}

INSTANTIATE_TEST_SUITE_P(Cases, LocalPositionTest, ::testing::ValuesIn(kLocalCases), [](const auto& p) {
    std::string n = p.param.name;
    for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

TEST_F(UiTest, AnElementPutOnAnotherUnderADifferentParentSharesItsPlaceOnScreen) {
    // A guide card lives under the presenter, the track's stops under the view.
    GameObject* view = CreateUiObject("view", root(), RectSpec::At({1, 1}, {1, 1}, {-40, -40}, {300, 100}));
    GameObject* stop = CreateUiObject("stop 2", view->transform(), RectSpec::At({0, 0.5f}, {60, 0}, {10, 10}));
    GameObject* presenter = CreateUiObject("presenter", root(), RectSpec::At({0, 0}, {100, 100}, {200, 200}));
    presenter->transform()->SetLocalScale({0.5f, 0.5f, 1});
    GameObject* card = CreateUiObject("card", presenter->transform(), RectSpec::At({0.5f, 0.5f}, {0, 1}, {0, 0}, {80, 40}));
    RectTransform* stopRect = RectTransform::Of(*stop);
    RectTransform* cardRect = RectTransform::Of(*card);

    cardRect->SetPosition(stopRect->position());
    EXPECT_NEAR(cardRect->position().x, stopRect->position().x, 1e-3f);
    EXPECT_NEAR(cardRect->position().y, stopRect->position().y, 1e-3f);
    // The stop is 60 units right of the view's left edge, at its middle: (1240 - 300 + 60, 680 - 50).
    EXPECT_NEAR(stopRect->position().x, 1000.0f, 1e-3f);
    EXPECT_NEAR(stopRect->position().y, 630.0f, 1e-3f);
    // The card's upper-left corner (its pivot) is there, its half-scale size below and right of it.
    ExpectRect(cardRect->GetScreenRect(), {1000, 610, 40, 20});

    // On a wide phone the canvas scale changes, and the same call still finds the stop.
    Screen::SetSize(2400, 1080);
    cardRect->SetPosition(stopRect->position());
    EXPECT_NEAR(cardRect->position().x, stopRect->position().x, 1e-3f);
    EXPECT_NEAR(cardRect->position().y, stopRect->position().y, 1e-3f);
}

// The frame's layout pass is skipped while no grid is live, so a grid that comes to life late
// (its panel shown, the grid itself switched on again) must still place its cells at the next
// frame, and a switched-off grid leaves them where they were put by hand.
TEST_F(UiTest, AGridPlacesItsCellsFromTheFirstFrameItIsLive) {
    GameObject* panel = CreateUiObject("panel", root(), RectSpec::At({0.5f, 0.5f}, {0, 0}, {400, 200}));
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 50});
    std::vector<RectTransform*> cells;
    for (const char* name : {"a", "b", "c"}) cells.push_back(RectTransform::Of(*CreateUiObject(name, panel->transform())));
    const auto gap = [&] { return cells[1]->GetScreenRect().x - cells[0]->GetScreenRect().x; };
    panel->SetActive(false);
    Frames(2);
    EXPECT_EQ(gap(), 0.0f) << "a hidden grid places nothing";

    panel->SetActive(true);
    Frames(1);
    EXPECT_NEAR(gap(), 100.0f, 1e-3f);

    grid->SetEnabled(false);
    cells[1]->SetAnchoredPosition(cells[0]->anchoredPosition());
    Frames(1);
    EXPECT_EQ(gap(), 0.0f) << "a switched-off grid leaves its cells alone";
    grid->SetEnabled(true);
    Frames(1);
    EXPECT_NEAR(gap(), 100.0f, 1e-3f);
}

}  // namespace
