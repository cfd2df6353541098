// The scrolling variant of the map chooser.
#include <gtest/gtest.h>

#include "lobby/map_select_popup_controller.h"
#include "platform/runtime/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock {
namespace {

class MapScrollTest : public ::Brannock::Testing::WorldTest {
protected:
    MapSelectPopupController* controller = nullptr;
    MapContent* content = nullptr;

    // Makes `maps` children and has the content show only the first `shown` of them.
    void Build(int maps, int shown) {
        Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas("Canvas");
        Engine::UI::GridLayoutGroup* grid = nullptr;
        Engine::UI::ScrollRect* scroll =
            Engine::UI::CreateScrollView(canvas->transform(), "Maps", Engine::UI::RectSpec::At({0.5f, 0.5f}, {}, {320, 200}), &grid);
        scroll->SetHorizontal(true);
        scroll->SetVertical(false);
        grid->SetCellSize({300, 180});
        grid->SetSpacing({10, 10});
        grid->SetFitContentSize(false);  // the content sizes itself to its maps
        Engine::Transform* root = scroll->content()->transform();
        for (int i = 0; i < maps; ++i) (void)Engine::UI::CreateUiObject("Map " + std::to_string(i), root, Engine::UI::RectSpec::At({0, 1}, {}, {300, 180}));
        // Added after the children, so the maps it has to show or hide already exist.
        content = root->gameObject()->AddComponent<MapContent>();
        content->Spacing = grid->spacing();
        content->CellSize = grid->cellSize();
        // Comes after Spacing and CellSize, because the content's size is worked out from both.
        content->SetMap(shown);
        controller = canvas->gameObject()->AddComponent<MapSelectPopupController>();
        controller->ScrollRect = scroll;
        controller->GridLayoutGroup = grid;
        controller->ContentRoot = root;
        controller->TextAmount = Engine::UI::CreateText(canvas->transform(), "Amount", {}, "");
        // 15 frames are 0.25 s. They are also the first to run, so the controller's references are
        // all set by then.
        Frames(15);  // past the first 0.2 s
    }
    // Runs from 0 at the first map to 1 at the last, however many there are.
    [[nodiscard]] float Position() const { return controller->ScrollRect->horizontalNormalizedPosition(); }
};

TEST_F(MapScrollTest, TheContentShowsItsFirstMapsAndFitsThem) {
    Build(4, 3);
    EXPECT_EQ(controller->ActiveCount(), 3);
    const Engine::Transform* root = controller->ContentRoot.get();
    EXPECT_FALSE(root->GetChild(3)->gameObject()->activeSelf());
    const Engine::Vector2 size = root->GetComponent<Engine::UI::RectTransform>()->sizeDelta();
    // 10 for each of the three maps shown, 20 more and three cells: 30 + 20 + 900 = 950. The
    // hidden fourth map adds nothing.
    EXPECT_FLOAT_EQ(size.x, 10 * 3 + 2 * 10 + 300 * 3);
    EXPECT_FLOAT_EQ(size.y, 180 + 2 * 10);
}

TEST_F(MapScrollTest, TheArrowsGlideOneMapAtATimeAndStopAtTheEnds) {
    Build(3, 3);
    // The range from 0 to 1 is split by the gaps between maps and not by the maps: three maps have
    // two gaps, so a step is 1 / 2.
    EXPECT_FLOAT_EQ(controller->SnapStep(), 0.5f);
    EXPECT_EQ(controller->TextAmount->text(), "1 / 3");
    EXPECT_NEAR(Position(), 0.0f, 1e-4f);
    controller->RightClick();
    Frames(2);
    // Halving the way to 0.5 gives 0.25 after one frame and 0.375 after two. The bounds leave room
    // around that but rule out both standing still and jumping there.
    EXPECT_GT(Position(), 0.1f);
    EXPECT_LT(Position(), 0.49f) << "it glides, halving the distance each frame";
    Frames(60);
    EXPECT_NEAR(Position(), 0.5f, 1e-3f);
    EXPECT_EQ(controller->TextAmount->text(), "2 / 3");
    // From the second map only the first of these clicks has somewhere to go; the other two must
    // leave the index at 2.
    for (int i = 0; i < 3; ++i) controller->RightClick();
    Frames(62);
    EXPECT_EQ(controller->CurrentIndex, 2);
    EXPECT_NEAR(Position(), 1.0f, 1e-3f);
    // The clicks come with no frame in between, so each has to count from the index and not from
    // where the glide has got to. Two lead back to 0 and the third is ignored.
    controller->LeftClick();
    controller->LeftClick();
    controller->LeftClick();
    Frames(62);
    EXPECT_EQ(controller->CurrentIndex, 0);
    EXPECT_NEAR(Position(), 0.0f, 1e-3f);
}

TEST_F(MapScrollTest, OneMapHasNothingToStepTo) {
    Build(1, 1);
    // One map has no gaps, so the step has to be set to 0 and not worked out as 1 divided by 0.
    EXPECT_FLOAT_EQ(controller->SnapStep(), 0.0f);
    EXPECT_EQ(controller->TextAmount->text(), "1 / 1");
    controller->RightClick();
    // About a second, so a glide started by mistake would have ended and shown in the index or the
    // text.
    Frames(62);
    EXPECT_EQ(controller->CurrentIndex, 0);
    EXPECT_EQ(controller->TextAmount->text(), "1 / 1");
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
