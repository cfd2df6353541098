// The big combat messages: what each type shows, how the labels take turns and how a pulse runs.
#include <gtest/gtest.h>

#include <string>

#include "feedback/stage_feedback.h"
#include "feedback/text_message.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui.h"
#include "player/weapons/weapon_hooks.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock::UI {
namespace {

// Shows combat messages through the manager that BuildStageFeedback makes and checks the label
// each one lands on. After a Show, textMessageIndex names the label just used, so the tests read
// it first and then look up that label's text, scale and state. A message swells and shrinks back,
// then fades until its text is disabled, and the tests step frames to meet those phases. The last
// test covers the slot through which the weapons reach the same manager.
class TextMessageTest : public ::Brannock::Testing::WorldTest {
protected:
    void SetUp() override {
        world.MakeCurrent();
        canvas = Engine::UI::CreateCanvas();
        parts = BuildStageFeedback(*canvas);
        manager = parts.messages;
    }
    // No range check: i must be a valid index, 0 to 3 with the four labels made here.
    [[nodiscard]] TextMessage* Label(int i) const { return manager->TextMessageList[static_cast<std::size_t>(i)].get(); }
    [[nodiscard]] Engine::UI::Text* Text(int i) const { return Label(i)->text.get(); }
    [[nodiscard]] float Scale(int i) const { return Text(i)->transform()->localScale().x; }

    Engine::UI::Canvas* canvas = nullptr;
    StageFeedbackParts parts;
    TextMessageManager* manager = nullptr;
};

struct TypeCase {
    int type;
    const char* text;
    int r, g, b;
    int fontSize;
};

TEST_F(TextMessageTest, EachTypeHasItsPrefixColourAndSize) {
    const TypeCase cases[] = {
        {0, "HIT 42", 255, 255, 255, 90},  {1, "CRIT 42", 255, 209, 0, 115}, {2, "COIN 42", 255, 255, 0, 115},
        {3, "XP 42", 0, 255, 0, 115},      {4, "GEM 42", 69, 177, 255, 115},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.type);
        manager->Show(42, c.type, 1.5f);
        const int used = manager->textMessageIndex;
        const Engine::UI::Text* t = Text(used);
        EXPECT_EQ(t->text(), c.text);
        EXPECT_EQ(t->fontSize(), c.fontSize);
        // The table holds channels as 0 to 255 while the text holds 0 to 1; half a step of slack
        // lets 69 match only 69.
        EXPECT_NEAR(t->color().r * 255.0f, static_cast<float>(c.r), 0.5f);
        EXPECT_NEAR(t->color().g * 255.0f, static_cast<float>(c.g), 0.5f);
        EXPECT_NEAR(t->color().b * 255.0f, static_cast<float>(c.b), 0.5f);
        EXPECT_EQ(Label(used)->MessageState, TextMessage::State::Working);
    }
    // A type outside the table: the number alone, at the large size, colour left as it was.
    manager->Show(7, 2, 1.5f);
    manager->Show(8, 9, 1.5f);
    EXPECT_EQ(Text(manager->textMessageIndex)->text(), "8");
    EXPECT_EQ(Text(manager->textMessageIndex)->fontSize(), 115);
}

TEST_F(TextMessageTest, FiveMessagesOnFourLabelsUseOneTwoThreeZeroOne) {
    // The expected order rests on four labels: the first message takes label 1, and the step after
    // 3 wraps to 0.
    ASSERT_EQ(manager->TextMessageList.size(), 4u);
    std::vector<int> used;
    for (int i = 0; i < 5; ++i) {
        manager->Show(i, 0, 1.5f);
        used.push_back(manager->textMessageIndex);
    }
    EXPECT_EQ(used, (std::vector<int>{1, 2, 3, 0, 1}));
    // The fifth cut the second's first message short: it shows the newest.
    EXPECT_EQ(Text(1)->text(), "HIT 4");
}

TEST_F(TextMessageTest, ACriticalHitOf57PulsesToTwiceItsSizeThenFades) {
    // Goes through the weapons' slot rather than the manager, and passing true gives the same
    // prefix as type 1.
    WeaponSceneHooks::TextMessages->Show(57, true, 2.0f);
    const int i = manager->textMessageIndex;
    EXPECT_EQ(Text(i)->text(), "CRIT 57");
    const Engine::Vector2 at = Text(i)->rectTransform()->anchoredPosition();
    // The label's place is held only to a range on each axis, not to one point.
    EXPECT_TRUE(at.x >= -25 && at.x <= 49 && at.y >= -25 && at.y <= 49) << at.x << ", " << at.y;
    float biggest = 0.0f;
    for (int f = 0; f < 12; ++f) {  // 0.2 s: out and back
        Frames(1);
        // Sampled on each frame because the scale is back at 1 by the twelfth; a frame need not
        // land on the very top, hence the wide tolerance.
        biggest = std::max(biggest, Scale(i));
    }
    EXPECT_NEAR(biggest, 2.0f, 0.15f);
    EXPECT_NEAR(Scale(i), 1.0f, 1e-3f);
    EXPECT_TRUE(Text(i)->enabled());
    Frames(33);  // the 0.5 s fade and a little
    EXPECT_NEAR(Text(i)->color().a, 0.0f, 1e-3f);
    EXPECT_FALSE(Text(i)->enabled());
    EXPECT_EQ(Label(i)->MessageState, TextMessage::State::NoWorking);
}

TEST_F(TextMessageTest, ForceStopCutsAPulseShort) {
    manager->Show(10, 3, 1.5f);
    const int i = manager->textMessageIndex;
    Frames(3);
    // Proves the pulse is under way; otherwise the scale of 1 after ForceStop would show nothing.
    ASSERT_GT(Scale(i), 1.01f);
    Label(i)->ForceStop();
    EXPECT_EQ(Scale(i), 1.0f);
    EXPECT_TRUE(Text(i)->enabled());
    EXPECT_EQ(Label(i)->MessageState, TextMessage::State::NoWorking);
    // Longer than the 12 frames of pulse and 30 of fade together, so any part still running would
    // have shown itself.
    Frames(60);
    EXPECT_EQ(Scale(i), 1.0f) << "the stopped pulse must not come back";
    EXPECT_TRUE(Text(i)->enabled()) << "nor its fade switch the label off";
}

TEST_F(TextMessageTest, TheWeaponsSlotFollowsTheManager) {
    EXPECT_EQ(WeaponSceneHooks::TextMessages, manager);
    Engine::Object::Destroy(manager->gameObject());
    Frames(1);
    EXPECT_EQ(WeaponSceneHooks::TextMessages, nullptr);
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::UI
