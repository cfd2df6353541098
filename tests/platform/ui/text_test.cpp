// Rich-text colour markup as the texts of the game use it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ui_fixture.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// Checks how a Text component turns markup into visible text plus style runs. Each table row pairs
// a markup string with the text that should be shown and the runs expected to cover it, and one
// parameterized test walks through both lists side by side. Recognized tags disappear and style
// their content, while unknown, unmatched or malformed ones stay as literal text. A last test
// toggles rich text on a live component.
struct Run {
    std::string text;
    bool colored;
    Color color;
    // Defaults to false so that rows without bold text can leave it out.
    bool bold = false;
};

struct MarkupCase {
    const char* name;
    const char* markup;
    const char* visible;
    std::vector<Run> runs;
};

// Channels are written as byte over 255 to mirror the digits of #ff9911ff: 0x99 is 153, which
// gives 0.6.
const Color kOrange(1.0f, 0x99 / 255.0f, 0x11 / 255.0f, 1.0f);
const Color kWhite = Color::white();

const MarkupCase kMarkupCases[] = {
    {"plain", "Energy is full.", "Energy is full.", {{"Energy is full.", false, kWhite}}},
    {"colour with alpha around a number", "Start at <color=#ff9911ff>10%</color> HP.", "Start at 10% HP.",
     {{"Start at ", false, kWhite}, {"10%", true, kOrange}, {" HP.", false, kWhite}}},
    {"six digits and a name", "<color=#00FF00>ok</color> <color=red>no</color>", "ok no",
     {{"ok", true, Color(0, 1, 0, 1)}, {" ", false, kWhite}, {"no", true, Color(1, 0, 0, 1)}}},
    {"nested tags", "<b>a<color=#000>b</color>c</b>", "abc",
     {{"a", false, kWhite, true}, {"b", true, Color(0, 0, 0, 1), true}, {"c", false, kWhite, true}}},
    {"unknown tag stays", "x <u>y</u>", "x <u>y</u>", {{"x <u>y</u>", false, kWhite}}},
    {"closing tag without opening stays", "a</color>b", "a</color>b", {{"a</color>b", false, kWhite}}},
    {"bad colour stays", "<color=#GG0000>x</color>", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", false, kWhite}}},
    {"unclosed tag styles the rest", "a<color=#fff>bc", "abc", {{"a", false, kWhite}, {"bc", true, Color(1, 1, 1, 1)}}},
    {"line break and Korean kept", "보석\n<color=#ff0000>부족</color>", "보석\n부족",
     {{"보석\n", false, kWhite}, {"부족", true, Color(1, 0, 0, 1)}}},
};


// WithParamInterface supplies GetParam to a fixture that already has its own test base.
class MarkupTest : public Brannock::Testing::WorldTest, public ::testing::WithParamInterface<MarkupCase> {};

TEST_P(MarkupTest, MarkupBecomesVisibleTextAndStyleRuns) {
    const MarkupCase& c = GetParam();
    Text* t = Make("t")->AddComponent<Text>(c.markup);
    EXPECT_EQ(t->visibleText(), c.visible);
    const auto runs = t->runs();
    // Must stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Start and length count in the visible text, not in the markup: in "Start at 10% HP." the
        // orange run starts at 9 and is 3 long.
        EXPECT_EQ(t->visibleText().substr(runs[i].start, runs[i].length), c.runs[i].text) << "run " << i;
        EXPECT_EQ(runs[i].colored, c.runs[i].colored) << "run " << i;
        // For an uncoloured run the colour in the table is only a filler and is not compared.
        if (c.runs[i].colored) {
            EXPECT_EQ(runs[i].color, c.runs[i].color) << "run " << i;
        }
        EXPECT_EQ(runs[i].bold, c.runs[i].bold) << "run " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkupTest, ::testing::ValuesIn(kMarkupCases), [](const auto& p) {
    std::string n = p.param.name;
    // GoogleTest accepts only letters, digits and underscores in these names, so "nested tags"
    // becomes "nested_tags". The cast is needed because isalnum is undefined for negative char
    // values.
    for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

TEST(TextMarkup, WithRichTextOffTheTagsAreShown) {
    World w;
    Text* t = w.CreateGameObject("t")->AddComponent<Text>("<color=red>x</color>");
    t->SetSupportRichText(false);
    EXPECT_EQ(t->visibleText(), "<color=red>x</color>");
    // The component keeps its original markup, so switching back strips the tags again without
    // setting the text anew.
    t->SetSupportRichText(true);
    EXPECT_EQ(t->visibleText(), "x");
}

}  // namespace
