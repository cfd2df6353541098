// The growing list of a scroll view: items made once, shown on demand, the content sized for them.
#include <gtest/gtest.h>

#include "lobby/popups/add_content.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock::UI {
namespace {

namespace U = Engine::UI;

// Builds scroll views with an AddContent on their content and checks the items it makes, the
// events it raises and the size it gives the content. List only sets a list up; the items appear
// when the next frame starts the component, so tests run Frames(1) before they look. Resize then
// shows more of the items already made, while ReSizeRectTransform sizes the content for a given
// count. The fixture's counters and scroll pointer are shared by the lists of one test, and scroll
// points at the latest.
class AddContentTest : public ::Brannock::Testing::WorldTest {
protected:
    void SetUp() override {
        world.MakeCurrent();
        // The name must match the ItemTemplate set in List, since that is how the component names
        // the item to make.
        world.RegisterTemplate({"Row Item", [](Engine::Transform* parent) {
                                    return U::CreateUiObject("Row Item", parent, U::RectSpec::At({0, 1}, {}, {100, 100}));
                                }});
        canvas = U::CreateCanvas();
    }
    // A scroll view 400 x 300 with a grid of 100 x 80 cells, 10 apart, `columns` wide.
    AddContent* List(bool horizontal, bool vertical, int columns = 3, int count = 20) {
        U::GridLayoutGroup* grid = nullptr;
        scroll = U::CreateScrollView(canvas->transform(), "List", U::RectSpec::At({0.5f, 0.5f}, {}, {400, 300}), &grid);
        scroll->SetHorizontal(horizontal);
        scroll->SetVertical(vertical);
        grid->SetFitContentSize(false);
        grid->SetCellSize({100, 80});
        grid->SetSpacing({10, 10});
        grid->SetConstraint(U::GridConstraint::FixedColumnCount);
        grid->SetConstraintCount(columns);
        U::RectTransform* content = scroll->content();
        // With both anchors on one point the size delta is the size itself, so content starts at
        // exactly 300 x 200, the floor the sizing test relies on.
        content->SetAnchors({0, 1}, {0, 1});
        content->SetSizeDelta({300, 200});
        auto* add = content->gameObject()->AddComponent<AddContent>();
        // These fields are set after AddComponent but before the first frame, in time for the
        // start that makes the items.
        add->ItemTemplate = "Row Item";
        add->CurrentContentCount = count;
        add->CompletedAddContentEvent.AddListener([this] { ++completed; });
        add->AddEvent.AddListener([this] { ++added; });
        return add;
    }
    [[nodiscard]] static int Shown(const AddContent* add) {
        int n = 0;
        for (int i = 0; i < add->transform()->childCount(); ++i) n += add->transform()->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    [[nodiscard]] static Engine::Vector2 Size(const AddContent* add) { return U::RectTransform::Of(*add->gameObject())->rect().size(); }

    U::Canvas* canvas = nullptr;
    U::ScrollRect* scroll = nullptr;
    int completed = 0;
    int added = 0;
};

TEST_F(AddContentTest, ItMakesItsItemsWhenItStartsAndSaysSoAtTheFramesEnd) {
    AddContent* add = List(false, true, 3, 5);
    EXPECT_EQ(add->transform()->childCount(), 0);
    Frames(1);
    EXPECT_EQ(add->transform()->childCount(), 5);
    EXPECT_EQ(Shown(add), 5);
    EXPECT_EQ(completed, 1);
    Frames(5);
    EXPECT_EQ(completed, 1) << "once";
}

TEST_F(AddContentTest, OneScrollDirectionExactlyIsSupported) {
    struct Case {
        bool horizontal, vertical;
        const char* log;
    };
    const Case cases[] = {{true, true, "수평, 수직 두개 모두 true는 지원하지 않습니다."},
                          {false, false, "수평, 수직 두개 모두 false는 지원하지 않습니다."}};
    for (const Case& c : cases) {
        // Opened before the list starts so that it catches the refusal, and renewed for each case
        // so that one message can't satisfy the other.
        Engine::LogCapture log;
        // The counter belongs to the fixture, so it is cleared before each list.
        completed = 0;
        AddContent* add = List(c.horizontal, c.vertical);
        Frames(2);
        EXPECT_TRUE(log.Contains(c.log));
        EXPECT_EQ(add->transform()->childCount(), 0);
        EXPECT_EQ(completed, 0);
    }
}

TEST_F(AddContentTest, ResizeShowsMoreUpToTheItemsMade) {
    AddContent* add = List(false, true, 3, 4);
    Frames(1);
    // Four made; two of them hidden by a user of the list (as the card view does).
    add->transform()->GetChild(3)->gameObject()->SetActive(false);
    // Brings the count into line with the three items still shown.
    add->CurrentContentCount = 3;
    Engine::LogCapture log;
    // The argument is how many to add: 3 + 2 is past the four made, so the whole request is
    // refused rather than cut to one. The count stays and AddEvent isn't raised.
    add->Resize(2);
    EXPECT_TRUE(log.Contains("최대 컨텐츠를 초과 했습니다."));
    EXPECT_EQ(added, 0);
    EXPECT_EQ(add->CurrentContentCount, 3);
    // 3 + 1 just reaches the four made, which is allowed, and the hidden item is switched on
    // again.
    add->Resize(1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(add->CurrentContentCount, 4);
    EXPECT_EQ(Shown(add), 4);
}

TEST_F(AddContentTest, TheContentIsSizedForItsRowsAndNeverShrinksBelowItsStart) {
    struct Case {
        bool vertical;
        bool singleRow;
        int count;
        float expected;  // height of a vertical list, width of a horizontal one
    };
    // Items are grouped by the three columns, rounded up: 7 make 3 groups and 2 make 1. In a
    // single row each item is its own group. The horizontal sum begins with an extra 10 that the
    // vertical one doesn't have.
    const Case cases[] = {
        {true, false, 7, 270.0f},    // 3 rows of (80 + 10)
        {true, false, 6, 200.0f},    // 2 rows: 180, the start height stands
        {true, true, 7, 630.0f},     // one column: 7 rows
        {false, false, 9, 340.0f},   // 10 + 3 x (100 + 10)
        {false, false, 2, 300.0f},   // 120 is below the start width
        {false, true, 4, 450.0f},    // 10 + 4 x 110
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        AddContent* add = List(!c.vertical, c.vertical, 3, 1);
        add->SetIsSingleRow(c.singleRow);
        Frames(1);
        // The count is independent of the items made: the list holds one item, yet is sized for up
        // to 9.
        add->ReSizeRectTransform(c.count);
        const Engine::Vector2 size = Size(add);
        EXPECT_FLOAT_EQ(c.vertical ? size.y : size.x, c.expected);
        EXPECT_FLOAT_EQ(c.vertical ? size.x : size.y, c.vertical ? 300.0f : 200.0f) << "the other side is kept";
        // Each case gets a new list, so a width or height grown by one case can't carry into the
        // next.
        Engine::Object::Destroy(scroll->gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::UI
