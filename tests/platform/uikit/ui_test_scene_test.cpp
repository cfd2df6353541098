// The development screen read from content: every widget is there, the kit's popup opens by
// itself and closes, the transition reloads the screen, clicks pass a see-through group.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/ui/ui_fixture.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_test_scene.h"
#include "platform/uikit/uikit.h"

using namespace Engine;
using namespace Engine::UI;
using Brannock::Testing::UiTest;

namespace {

// Loads the development screen from the content folder through RegisterUiTestScene and examines it
// as a player would: by what is drawn and by what a tap does. Widgets are found by their path
// under "Canvas", tapped at the centre of their screen rectangle, and texts are read from a
// freshly built draw list. The tests therefore depend on the names and values in the content's
// layout, and renaming an element there breaks the lookups here. Further down, small layouts
// written inline check the faults reported for bad fields.
class UiTestSceneTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterUiTestScene(world, BRANNOCK_CONTENT_DIR);
        world.LoadSceneNow(world.SceneIndex(kUiTestSceneName));
    }
    // The path starts below the object named "Canvas". Gives null when the canvas or the element
    // is missing, so a direct dereference in a test relies on the layout having it.
    [[nodiscard]] static Transform* At(std::string_view path) {
        GameObject* c = GameObject::Find("Canvas");
        return c != nullptr ? c->transform()->Find(path) : nullptr;
    }
    [[nodiscard]] static Vector2 CentreOf(std::string_view path) {
        Transform* t = At(path);
        // A missing element yields a point off the screen, so the tap hits nothing and the check
        // after it fails instead of the helper crashing.
        return t != nullptr ? RectTransform::Of(*t->gameObject())->GetScreenRect().center() : Vector2{-1, -1};
    }
    // Gives the texts that reach the draw list, which is narrower than the texts that exist:
    // clipped ones are absent. It also refills list, which a test may go on to inspect. The
    // strings are copied, so the set stays good after the next rebuild.
    [[nodiscard]] std::set<std::string> DrawnTexts() {
        list.Build(world);
        std::set<std::string> out;
        for (const UiDrawItem& i : list.items()) {
            if (i.kind == UiDrawKind::Text) out.emplace(i.text);
        }
        return out;
    }

    // As a member it exists before SetUp runs, so it also catches errors logged while the screen
    // is being loaded.
    LogCapture log;
    UiDrawList list;
};


TEST_F(UiTestSceneTest, EveryWidgetIsBuiltFromTheLayoutWithoutAFault) {
    // Faults in a layout are logged as errors, so a log without any means the whole screen was
    // read as written.
    for (const LogEntry& e : log.Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.line;
    EXPECT_NE(FindObjectOfType<Image>(), nullptr);
    EXPECT_NE(FindObjectOfType<Button>(), nullptr);
    EXPECT_NE(FindObjectOfType<Slider>(), nullptr);
    EXPECT_NE(FindObjectOfType<ScrollRect>(), nullptr);
    EXPECT_NE(FindObjectOfType<GridLayoutGroup>(), nullptr);
    EXPECT_NE(FindObjectOfType<CanvasGroup>(), nullptr);
    EXPECT_NE(FindObjectOfType<ToggleGroup>(), nullptr);
    EXPECT_NE(FindObjectOfType<PopupOpener>(), nullptr);
    EXPECT_NE(FindObjectOfType<SceneTransition>(), nullptr);
    // The search passes over inactive objects, so the waiting template does not count.
    EXPECT_EQ(FindObjectOfType<Popup>(), nullptr);  // only the inactive template, until it opens

    // Images at their own size and filled; the rich text reads without its markup.
    EXPECT_EQ(RectTransform::Of(*At("Pictures/Coin")->gameObject())->rect().size(), Vector2(64, 64));
    EXPECT_FLOAT_EQ(At("Pictures/Health Back/Health")->gameObject()->GetComponent<Image>()->fillAmount(), 0.65f);
    const std::set<std::string> texts = DrawnTexts();
    EXPECT_TRUE(texts.contains("Start at 10% HP."));
    EXPECT_TRUE(texts.contains("0.30"));  // the music slider's value, shown beside it
    EXPECT_TRUE(texts.contains("1"));     // the first of the repeated grid items...
    EXPECT_FALSE(texts.contains("20"));   // ...and the last, below the scroll view's edge
    // All twenty items exist although the last is not drawn: scrolling clips what is shown and
    // does not limit what is built.
    EXPECT_EQ(At("Groups/Cards/Viewport/Content")->childCount(), 20);

    // The two vibration toggles form one group.
    Toggle* on = At("Controls/Vibration On")->gameObject()->GetComponent<Toggle>();
    Toggle* off = At("Controls/Vibration Off")->gameObject()->GetComponent<Toggle>();
    EXPECT_TRUE(on->isOn());
    // One tap has to change both: the tapped toggle goes on and the group turns the other off.
    Tap(CentreOf("Controls/Vibration Off"));
    EXPECT_TRUE(off->isOn());
    EXPECT_FALSE(on->isOn());
    Tap(CentreOf("Controls/Round Slider"));
    // Halfway between 1 and 10 is 5.5, which whole-number rounding shows as 6. The texts are
    // collected again because the earlier set predates the tap.
    EXPECT_TRUE(DrawnTexts().contains("6"));  // the middle of 1..10, rounded
}

TEST_F(UiTestSceneTest, ThePopupOpensByItselfOverABackdropAndClosesFromItsButton) {
    Time::SetTimeScale(0.0f);  // the screen is a popup's worst case: the game frozen
    // Eighty frames, about 1.3 s of real time, in which the popup must appear without a tap and
    // finish its fade in.
    Frames(60 + 20);
    Popup* popup = FindObjectOfType<Popup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->state(), PopupState::Open);
    EXPECT_EQ(popup->transform()->parent()->gameObject()->name(), "Canvas");
    // This call also rebuilds list, which the checks on the drawing order below read.
    EXPECT_TRUE(DrawnTexts().contains("Popup"));
    // The popup and its backdrop are drawn last, over the screen.
    ASSERT_GE(list.items().size(), 2u);
    // The last thing drawn is the label of the popup's button: its parent is the button, and the
    // button's parent is the popup.
    EXPECT_EQ(list.items().back().source->transform()->parent()->parent(), popup->transform());

    // The transition button lies under the backdrop now: nothing happens.
    Tap(CentreOf("Controls/Transition Button"));
    EXPECT_FALSE(SceneTransition::IsTransitioning());
    // The copy is found by its name directly under the canvas, next to the screen's own elements.
    Tap(CentreOf("Notice Popup/Close Button"));
    Frames(20);
    // Nothing is found any more because the opener's copy goes away after its fade out.
    EXPECT_EQ(FindObjectOfType<Popup>(), nullptr);
    Time::SetTimeScale(1.0f);
}

TEST_F(UiTestSceneTest, TheTransitionFadesOutAndLoadsTheScreenAfresh) {
    // Kept for comparing addresses only. The reload replaces the canvas, so this pointer must not
    // be dereferenced afterwards.
    const GameObject* before = GameObject::Find("Canvas");
    Tap(CentreOf("Controls/Transition Button"));
    EXPECT_TRUE(SceneTransition::IsTransitioning());
    // With the two frames of the tap this makes 54, or 0.9 s, enough for covering, loading and
    // uncovering.
    Frames(30 + 22);
    EXPECT_FALSE(SceneTransition::IsTransitioning());
    const GameObject* after = GameObject::Find("Canvas");
    ASSERT_NE(after, nullptr);
    // The scene loads itself, so its name is the same before and after; a different canvas object
    // is what shows the reload.
    EXPECT_NE(after, before);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "UiTest");
}

TEST_F(UiTestSceneTest, ClicksPassTheTransparentGroupThatDoesNotBlock) {
    Tap(CentreOf("Groups/Under Overlay"));
    // The button under the overlay answers a click with a log line, so the log tells whether the
    // click got through.
    EXPECT_TRUE(log.Contains("UiTest: clicked through a transparent, non-blocking overlay"));
}

// ---------------------------------------------------------------------------- bad layouts


struct BadLayoutCase {
    // Becomes part of the test's name, where googletest accepts letters, digits and underscores,
    // so no spaces or dashes.
    const char* name;
    const char* element;  // one element under the canvas, beside a good one
    // The full text of the expected fault, compared for equality: rewording a message in the
    // reader means changing it here too.
    const char* fault;
};

// Besides the problem, a fault states what happens instead, such as a default taken or a field
// ignored. Faults about "name" and "repeat" speak of an element in its parent, the others give the
// element's own path. Numbers appear as they were parsed: 1000000 stays whole, while 1e8 is a
// floating value and reads 100000000.0. The repeat of 18446744073709551615 is 2^64 - 1, which
// would turn into -1 if squeezed into a signed 64-bit integer.
const BadLayoutCase kBadCases[] = {
    {"size_not_two_numbers", R"({"name": "A", "type": "image", "size": "big"})",
     "t.json: element \"Canvas/A\": field \"size\" has \"big\", not two numbers; using [100, 100]"},
    {"unknown_type", R"({"name": "A", "type": "widget"})",
     "t.json: element \"Canvas/A\": field \"type\" has \"widget\" (known: empty, image, text, button, toggle, slider, scrollView); using \"empty\""},
    {"misspelt_field", R"({"name": "A", "type": "text", "colour": "red"})", "t.json: element \"Canvas/A\": unknown field \"colour\"; ignored"},
    {"bad_colour", R"({"name": "A", "type": "text", "color": "#12"})",
     "t.json: element \"Canvas/A\": field \"color\" has \"#12\", not a colour (#RRGGBB, #RRGGBBAA or a name); using the default"},
    {"missing_name", R"({"type": "image"})", "t.json: an element in \"Canvas\": field \"name\" is missing or empty; skipped"},
    {"popup_not_a_template", R"({"name": "A", "type": "button", "onClick": {"openPopup": "Nope"}})",
     "t.json: element \"Canvas/A\" onClick: field \"openPopup\" names \"Nope\", which is not among the templates; the button opens nothing"},
    {"value_text_missing", R"({"name": "A", "type": "slider", "valueText": "Nope"})",
     "t.json: element \"Canvas/A\": field \"valueText\" names \"Nope\", which is not a text element; the value is not shown"},
    // Counts and sizes outside what a screen can use are refused, the element built once as written.
    {"repeat_a_million", R"({"name": "A", "repeat": 1000000})",
     "t.json: an element in \"Canvas\": field \"repeat\" has 1000000, not a whole number from 1 to 1000; using 1"},
    {"repeat_1e8", R"({"name": "A", "repeat": 1e8})",
     "t.json: an element in \"Canvas\": field \"repeat\" has 100000000.0, not a whole number from 1 to 1000; using 1"},
    {"repeat_1e30", R"({"name": "A", "repeat": 1e30})",
     "t.json: an element in \"Canvas\": field \"repeat\" has 1e+30, not a whole number from 1 to 1000; using 1"},
    {"repeat_negative", R"({"name": "A", "repeat": -5})",
     "t.json: an element in \"Canvas\": field \"repeat\" has -5, not a whole number from 1 to 1000; using 1"},
    {"repeat_fraction", R"({"name": "A", "repeat": 2.5})",
     "t.json: an element in \"Canvas\": field \"repeat\" has 2.5, not a whole number from 1 to 1000; using 1"},
    {"repeat_past_64_bits", R"({"name": "A", "repeat": 18446744073709551615})",
     "t.json: an element in \"Canvas\": field \"repeat\" has 18446744073709551615, not a whole number from 1 to 1000; using 1"},
    {"font_size_huge", R"({"name": "A", "type": "text", "fontSize": 1e30})",
     "t.json: element \"Canvas/A\": field \"fontSize\" has 1e+30, not a whole number from 1 to 512; using 24"},
    {"font_size_negative", R"({"name": "A", "type": "button", "fontSize": -5})",
     "t.json: element \"Canvas/A\": field \"fontSize\" has -5, not a whole number from 1 to 512; using 24"},
    {"position_far_away", R"({"name": "A", "position": [0, 1e300]})",
     "t.json: element \"Canvas/A\": field \"position\" has [0,1e+300], not two numbers from -100000 to 100000; using [0, 0]"},
    {"fade_for_an_hour", R"({"name": "A", "type": "button", "onClick": {"transition": "X", "fadeOut": 3600}})",
     "t.json: element \"Canvas/A\" onClick: field \"fadeOut\" has 3600, not a number from 0 to 60; using 0.5"},
    {"button_sprite_missing", R"({"name": "A", "type": "button", "sprite": "Nope"})",
     "t.json: element \"Canvas/A\": field \"sprite\" names \"Nope\", which no sprite list defines; drawn without a picture"},
    {"image_sprite_missing", R"({"name": "A", "type": "image", "sprite": "Nope"})",
     "t.json: element \"Canvas/A\": field \"sprite\" names \"Nope\", which no sprite list defines; drawn without a picture"},
};

// Joins the fixture, which provides the world a layout is built into, with googletest's parameter,
// so each row of the table runs as a test of its own.
class BadLayoutTest : public UiTest, public ::testing::WithParamInterface<BadLayoutCase> {};


TEST_P(BadLayoutTest, FaultNamesTheElementAndTheFieldAndTheRestIsBuilt) {
    const BadLayoutCase& c = GetParam();
    LogCapture log;
    // The good button follows the faulty element, so it is reached only if the reader carries on
    // after the fault.
    const std::string layout = std::string(R"({"canvases": [{"name": "Canvas", "children": [)") + c.element +
                               R"(, {"name": "Good", "type": "button", "label": "fine"}]}]})";
    const UiLayout built = BuildUiLayout(layout, "t.json", ".");
    // Exactly one fault: a mistake must not set off further messages about the same element.
    ASSERT_EQ(built.faults.size(), 1u) << (built.faults.empty() ? "" : built.faults[0]);
    EXPECT_EQ(built.faults[0], c.fault);
    // The fault goes to the log as well as into the result, so it is seen even where the caller
    // ignores the returned list.
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.fault));
    ASSERT_EQ(built.canvases.size(), 1u);
    EXPECT_NE(built.canvases[0]->transform()->Find("Good"), nullptr);
}

// Names each test after its row, so a failure shows the case and not an index.
INSTANTIATE_TEST_SUITE_P(Cases, BadLayoutTest, ::testing::ValuesIn(kBadCases), [](const auto& p) { return std::string(p.param.name); });

TEST(UiLayoutFile, AnUnreadableFileOrTextBuildsNothingAndSaysWhy) {
    // This test runs without the fixture, so it brings its own world.
    World world;
    LogCapture log;
    const UiLayout missing = BuildUiLayoutFile("/nonexistent/layout.json");
    ASSERT_EQ(missing.faults.size(), 1u);
    EXPECT_EQ(missing.faults[0], "interface layout \"/nonexistent/layout.json\" cannot be opened; nothing built");
    // The text stops inside an open list, so the parser reaches the end of input too early.
    const UiLayout broken = BuildUiLayout("{\"canvases\": [", "b.json", ".");
    ASSERT_EQ(broken.faults.size(), 1u);
    // Compared up to the bracket only, because what follows is the detail of the parse error.
    EXPECT_TRUE(broken.faults[0].starts_with("b.json: the layout: is not valid JSON ("));
    EXPECT_TRUE(broken.canvases.empty());
}

TEST_F(UiTest, APopupLaidOutShownIsOpenOverItsBackdropAndAHiddenOneWaitsToBeOpened) {
    // Both popups take the default settings and differ in "active" alone, which decides whether
    // they start Open or Closed.
    const UiLayout built = BuildUiLayout(R"({"canvases": [{"name": "Screen", "children": [
        {"name": "Shown", "type": "image", "size": [300, 200], "popup": {}},
        {"name": "Hidden", "type": "image", "size": [300, 200], "active": false, "popup": {}}]}]})",
                                         "p.json", ".");
    // The streamed part is evaluated only when the assertion fails, that is, when there is a first
    // fault to show.
    ASSERT_TRUE(built.faults.empty()) << built.faults[0];
    Transform* screen = built.canvases[0]->transform();
    Popup* shown = screen->Find("Shown")->gameObject()->GetComponent<Popup>();
    // No frame has run yet: a popup laid out as shown is open from the start and does not fade in.
    EXPECT_EQ(shown->state(), PopupState::Open);
    ASSERT_NE(shown->backdrop(), nullptr);
    // The backdrop is placed just below its popup, so it covers the siblings before it without
    // covering the panel.
    EXPECT_EQ(shown->backdrop()->transform()->GetSiblingIndex() + 1, shown->transform()->GetSiblingIndex());
    Popup* hidden = screen->Find("Hidden")->gameObject()->GetComponent<Popup>();
    EXPECT_EQ(hidden->state(), PopupState::Closed);
    shown->Close();
    Frames(20);
    // This popup was laid out in the screen and not copied by an opener, so closing hides it and
    // the pointer remains valid.
    EXPECT_FALSE(shown->gameObject()->activeSelf());
    hidden->Open();
    Frames(20);
    // An inactive popup can be opened directly; Open activates it, and 20 frames cover its fade
    // in.
    EXPECT_EQ(hidden->state(), PopupState::Open);
}

}  // namespace
