/*
 * Checks the guide at two levels. CallLog stands in for the guide and records which calls
 * AtCountdownEnd and AtRoundStart make for a given number of rounds left. GuideTest then builds
 * the real presenter on a canvas from the shipped content, starts showings through those same two
 * calls or ShowNamedMonster, and lets frames pass before reading back cards, pivots, alpha and
 * resistance items. Waits within one test add up, so each check belongs to a moment counted from
 * the last showing started.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lobby/guide/guide_builder.h"
#include "lobby/guide/ui_guide_presenter.h"
#include "monsters/monster_settings.h"
#include "monsters/named/ui_named_monster_bar.h"
#include "content/content_loader.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "state/stage_parts.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock {
namespace {

// ---- the stage manager's decisions

class CallLog final : public IStageGuide {
public:
    // Kept as text in call order, so one comparison checks which calls came, how often and in what
    // order.
    std::vector<std::string> calls;
    void ShowNamedMonster(const MonsterSettings*, int roundsLeft) override { calls.push_back("show " + std::to_string(roundsLeft)); }
    void MoveGuide() override { calls.push_back("move"); }
    void RemoveCompleteItem() override { calls.push_back("remove"); }
    void HideGuide() override { calls.push_back("hide"); }
};

// Two rounds away is the odd row: the monster is shown at both moments. At 0 and 1 the round start
// only moves the guide, and from 3 upwards the countdown removes and the round start does nothing.
TEST(StageGuideCalls, ByTheRoundsLeftUntilTheNamedMonster) {
    const struct {
        int roundsLeft;
        const char* atCountdownEnd;
        const char* atRoundStart;  // "" for no call
    } cases[] = {
        {0, "show 0", "move"}, {1, "show 1", "move"}, {2, "show 2", "show 2"}, {3, "remove", ""}, {4, "remove", ""}, {100, "remove", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roundsLeft);
        // Each entry point gets its own log, so a call made by the first can't be counted for the
        // second.
        CallLog countdown;
        countdown.AtCountdownEnd(nullptr, c.roundsLeft);
        EXPECT_EQ(countdown.calls, std::vector<std::string>{c.atCountdownEnd});
        CallLog round;
        round.AtRoundStart(nullptr, c.roundsLeft);
        // An empty string stands for no call at all. It has to become an empty vector, because a
        // vector holding "" would expect one call with an empty name.
        EXPECT_EQ(round.calls, *c.atRoundStart ? std::vector<std::string>{c.atRoundStart} : std::vector<std::string>{});
    }
}

// ---- the guide itself

class GuideTest : public ::Brannock::Testing::WorldTest {
protected:
    // Owns the monsters. `jeff` points into it, so the pack has to live as long as the test uses
    // that pointer.
    Content::ContentPack pack;
    UIGuidePresenter* guide = nullptr;
    const MonsterSettings* jeff = nullptr;

    void SetUp() override {
        Content::LoadResult loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR, {.runRegisteredChecks = false});
        // A fatal failure here also keeps the test body from running, so no test goes on with
        // `jeff` or `guide` still null.
        ASSERT_TRUE(loaded.ok()) << loaded.Report();
        pack = std::move(loaded.pack);
        for (const auto& m : pack.monsters) {
            if (m->MonsterId() == MonsterSettings::MonsterID::Jeff) jeff = m.get();
        }
        ASSERT_NE(jeff, nullptr);
        // The row tests count on exactly two resistances: they index items 0 and 1 and expect one
        // item on each side of the centre.
        ASSERT_EQ(jeff->Propertys().size(), 2u);
        Engine::UI::RegisterBuiltInSprites(Engine::UI::SpriteRegistry::Install(world));
        auto* canvas = Engine::UI::CreateCanvas("Canvas");
        const MonsterSettings* named[] = {jeff};
        guide = BuildNamedMonsterGuide(canvas->transform(), named);
        Frames(1);
    }
    // Turns seconds into whole frames at 60 a second. Adding 0.5 before the cut rounds to the
    // nearest frame: 1.2 s gives 72 even if the float product falls just below it.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // Pivot numbers in the order of the guide's list. Entries whose card is gone are skipped, so
    // an empty result doesn't prove that the list itself is empty.
    [[nodiscard]] std::vector<int> Positions() const {
        std::vector<int> out;
        for (const auto& item : guide->GuideItems) {
            if (item.get() != nullptr) out.push_back(item->PivotNumber);
        }
        return out;
    }
    // Counted in the world and not in the guide's list, so a card dropped from the list but left
    // alive would still be noticed.
    [[nodiscard]] int LiveCards() const { return static_cast<int>(Engine::FindObjectsOfType<GuideItem>().size()); }
    [[nodiscard]] float Alpha() const { return guide->View->CanvasGroup->alpha(); }
    [[nodiscard]] Engine::Vector2 Where(const GuideItem& item) const {
        return Engine::UI::RectTransform::Of(*item.gameObject())->anchoredPosition();
    }
    // The index isn't checked; it must lie within the view's pivots.
    [[nodiscard]] Engine::Vector2 PivotAt(int i) const {
        return Engine::UI::RectTransform::Of(*guide->View->Pivots[static_cast<std::size_t>(i)]->gameObject())->anchoredPosition();
    }
};

// The registration is a static pointer, so it has to be cleared when the object goes, or the stage
// would keep a pointer to a destroyed guide.
TEST_F(GuideTest, TheGuideRegistersForTheStageAndLeavesWithItsObject) {
    EXPECT_EQ(StageParts::Guide, guide);
    Engine::Object::Destroy(guide->gameObject());
    Frames(1);
    EXPECT_EQ(StageParts::Guide, nullptr);
}

TEST_F(GuideTest, ThreeRoundsAwayAtTheCountdownShowsNothingAndClearsWhatArrived) {
    guide->ShowNamedMonster(jeff, 0);  // a card that arrives now
    Seconds(1.2f);
    ASSERT_EQ(Positions(), std::vector<int>{0});
    guide->AtCountdownEnd(jeff, 3);
    Frames(1);
    EXPECT_TRUE(guide->GuideItems.empty());
    EXPECT_EQ(LiveCards(), 0);

    // Lets the showing started at the top run out: 1.2 s and 6 s together pass its six seconds.
    // Only then can the next call prove that it opens nothing itself.
    Seconds(6.0f);
    EXPECT_FALSE(guide->IsShowing());
    guide->AtCountdownEnd(jeff, 3);
    Seconds(1.5f);
    EXPECT_FALSE(guide->IsShowing()) << "nothing shown";
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(GuideTest, TheCardSlidesOnePositionPerRoundAndLeavesAfterArriving) {
    // Two rounds away at a round start: placed one further out, slides in, shown six seconds.
    guide->AtRoundStart(jeff, 2);
    Seconds(0.5f);
    EXPECT_TRUE(guide->GuideItems.empty()) << "the card comes a second after the guide";
    EXPECT_NEAR(Alpha(), 1.0f, 1e-4) << "faded in";
    Seconds(0.55f);
    ASSERT_EQ(Positions(), std::vector<int>{2});
    // The same card is moved from round to round and not replaced, so this pointer holds until the
    // card leaves after its stay at 0.
    GuideItem* card = guide->GuideItems[0].get();
    // At 1.05 s the card is only about 0.05 s old, so it must still be in the outer half of the
    // way from pivot 3 to pivot 2.
    EXPECT_GT(Where(*card).x, (PivotAt(2).x + PivotAt(3).x) / 2) << "on its way from position 3";
    EXPECT_LE(Where(*card).x, PivotAt(3).x);
    Seconds(0.4f);
    EXPECT_NEAR(Where(*card).x, PivotAt(2).x, 0.01f) << "slid to position 2";
    EXPECT_EQ(card->Title->text(), jeff->Name());
    EXPECT_EQ(card->gameObject()->name(), card->Name);
    // With a start of 0, rfind can match only at the front, so this tests for the prefix.
    EXPECT_EQ(card->Name.rfind("Jeff-", 0), 0u);
    // A copy, since the card is destroyed before the names are compared at the end.
    const std::string firstName = card->Name;
    Seconds(5.0f);  // 6.45 s in all
    EXPECT_FALSE(guide->IsShowing());
    EXPECT_NEAR(Alpha(), 0.0f, 1e-4) << "faded out after six seconds";
    EXPECT_EQ(LiveCards(), 1) << "the card waits on the track";

    // One round away: it slides to 1.
    guide->AtRoundStart(jeff, 1);
    Seconds(1.5f);
    EXPECT_EQ(Positions(), std::vector<int>{1});
    EXPECT_NEAR(Where(*card).x, PivotAt(1).x, 0.01f);
    Seconds(5.0f);

    // Its round: it reaches 0, is shown there once more and goes when the display ends.
    guide->AtRoundStart(jeff, 0);
    Seconds(1.5f);
    EXPECT_EQ(Positions(), std::vector<int>{0});
    EXPECT_NEAR(Where(*card).x, PivotAt(0).x, 0.01f);
    // 6.5 s after the round start. The card was still there at 1.5 s, so it is the end of the
    // display that removes it and not its arrival at 0.
    Seconds(5.0f);
    EXPECT_TRUE(guide->GuideItems.empty());
    EXPECT_EQ(LiveCards(), 0);

    // The next named wave is far off: nothing; two away: a new card with a name of its own.
    guide->AtRoundStart(jeff, 4);
    guide->AtRoundStart(jeff, 3);
    EXPECT_FALSE(guide->IsShowing());
    guide->AtRoundStart(jeff, 2);
    Seconds(1.1f);
    // Fatal, because the next line indexes the list.
    ASSERT_EQ(guide->GuideItems.size(), 1u);
    EXPECT_NE(guide->GuideItems[0]->Name, firstName);
    EXPECT_EQ(Positions(), std::vector<int>{2});
}

// The second showing starts 3 s into the first. A display left over from the first would end 3 s
// too early, and a second row of resistances would make four items.
TEST_F(GuideTest, AShowingStartedAgainDoesNotStackItsDisplays) {
    guide->AtCountdownEnd(jeff, 1);
    Seconds(3.0f);
    guide->AtRoundStart(jeff, 0);  // a quick round: the next start comes mid-display
    Seconds(1.1f);
    EXPECT_EQ(Positions(), std::vector<int>{0});
    EXPECT_EQ(guide->ResistanceItemList.size(), 2u) << "one row, not two";
    // 6.3 s after the second start, so the restarted display has had its full six seconds.
    Seconds(5.2f);
    EXPECT_FALSE(guide->IsShowing());
    EXPECT_EQ(LiveCards(), 0);
}

TEST_F(GuideTest, ResistancesAreListedOneAfterAnotherThenCleared) {
    guide->ShowNamedMonster(jeff, 2);
    // The row is filled within the call itself; no frame has passed yet.
    ASSERT_EQ(guide->ResistanceItemList.size(), 2u);
    auto* first = guide->ResistanceItemList[0].get();
    auto* second = guide->ResistanceItemList[1].get();
    // Centred, 10 units apart.
    const float w = Engine::UI::RectTransform::Of(*first->gameObject())->sizeDelta().x;
    // The centres lie one width plus the gap apart, half of it on each side. A width of 100 would
    // give -55 and 55.
    EXPECT_FLOAT_EQ(Engine::UI::RectTransform::Of(*first->gameObject())->anchoredPosition().x, -(w + 10) / 2);
    EXPECT_FLOAT_EQ(Engine::UI::RectTransform::Of(*second->gameObject())->anchoredPosition().x, (w + 10) / 2);
    EXPECT_FLOAT_EQ(Engine::UI::RectTransform::Of(*second->gameObject())->anchoredPosition().y, -10.0f);
    EXPECT_EQ(first->cardProperty, jeff->Propertys()[0]);
    EXPECT_FALSE(first->View->Description->text().empty());
    EXPECT_EQ(first->View->Description->text().back(), '%');
    // Reads the two raw pointers, so it may be called only while the items exist, which is before
    // the last wait below.
    const auto shown = [&] { return std::vector<bool>{first->gameObject()->activeSelf(), second->gameObject()->activeSelf()}; };
    // The waits stop on either side of each change: the first item appears between 0.9 and 1.1 s,
    // the second between 1.1 and 1.6 s.
    Seconds(0.9f);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false}));
    Seconds(0.2f);  // 1.1 s
    EXPECT_EQ(shown(), (std::vector<bool>{true, false}));
    Seconds(0.5f);  // 1.6 s
    EXPECT_EQ(shown(), (std::vector<bool>{true, true}));
    Seconds(4.5f);  // 6.1 s
    EXPECT_EQ(shown(), (std::vector<bool>{false, false}));
    // Hiding and clearing are two steps: at 6.1 s the items are inactive but still exist, and by
    // 6.6 s they are gone.
    Seconds(0.5f);
    EXPECT_TRUE(guide->ResistanceItemList.empty());
    // The items were hidden before they were cleared, so the search is told to take in inactive
    // objects too.
    EXPECT_TRUE(Engine::FindObjectsOfType<UIResistanceItemPresenter>(true).empty());
}

TEST_F(GuideTest, AMonsterWithoutResistancesClearsAfterTheRowsOwnPauses) {
    // A copy, so that emptying the list leaves the pack's monster alone. It must outlive the
    // showing, which is given its address.
    MonsterSettings plain = *jeff;
    plain._propertys.clear();
    guide->ShowNamedMonster(&plain, 2);
    EXPECT_TRUE(guide->ResistanceItemList.empty());
    // The pauses add up to 5.5 s, so the checks at 5.4 and 5.6 s close in on the end from both
    // sides.
    Seconds(5.4f);
    EXPECT_TRUE(guide->IsShowingResistances());
    Seconds(0.2f);  // 0.5 + 4.5 + 0.5 s
    EXPECT_FALSE(guide->IsShowingResistances());
}

TEST_F(GuideTest, ACardWithoutAMonsterKeepsItsTemplateText) {
    // Made straight from the template and not by the guide, so SetItem is all that could change
    // the text.
    GuideItem* item = Engine::Instantiate(kGuideItemTemplate)->GetComponent<GuideItem>();
    item->Title->SetText("before");
    item->SetItem(nullptr);
    EXPECT_EQ(item->Title->text(), "before");
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
