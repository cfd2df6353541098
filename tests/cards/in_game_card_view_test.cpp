// The in-game card view: the bag button freezes the stage and lists the cards taken so far; the
// items show level and stack; closing restores normal time. Also saved as a picture.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>

#include "cards/card_setting.h"
#include "cards/in_game_card_view.h"
#include "cards/ui_card_bag.h"
#include "content/content_loader.h"
#include "lobby/popups/add_content.h"
#include "platform/camera/camera.h"
#include "platform/log/log.h"
#include "platform/render/image_checks.h"
#include "platform/render/keep_gl_driver.h"
#include "platform/render/render.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui.h"
#include "platform/uikit/popup.h"
#include "platform/uikit/popup_opener.h"
#include "state/global_data_controller.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock {
namespace {

using G = GlobalDataController;
using CT = CardSetting::CardType;
namespace View = UI::MVP::InGameCardView;
namespace U = Engine::UI;

// Builds a small stage of known cards, opens the bag popup through its button and compares the
// items, the details panel and the clock with that stage. SetUp copies cards from the content pack
// into `copies` and puts pointers to them in the global G::SelectAbleAllCard, the list the popup
// is expected to reflect. Open() presses the bag button and runs frames, after which the tests
// read the presenters directly. Time scale, fixed step and the card list are static state shared
// between tests, so TearDown puts them back.
struct StageCard {
    CT type;
    int stack;
    int maxStack;
    int level;
};

class InGameCardViewTest : public ::Brannock::Testing::WorldTest {
protected:
    void SetUp() override {
        // Calls such as CreateCanvas take no world argument, so the fixture's world has to be the
        // current one before anything is built.
        world.MakeCurrent();
        auto loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR);
        ASSERT_TRUE(loaded.ok()) << loaded.Report();
        pack = std::move(loaded.pack);
        // The stage copies in list order: the selection (stack 1 from the start), two upgrades
        // taken, one offered but never taken.
        const StageCard stage[] = {{CT::BusinessMan, 1, 1, 0}, {CT::Pistol, 1, 1, 2},         {CT::BulletAmmo, 1, 1, 0},
                                   {CT::AttackSpeed, 1, 3, 4}, {CT::CriticalChance, 0, 2, 1}, {CT::MaxHP, 2, 2, 0}};
        for (const StageCard& s : stage) {
            // The outer loop follows the stage table, so the global list keeps the table's order
            // however the content is sorted. The search does not stop at the first match: a type
            // that is missing from the content, or there twice, changes the total and trips the
            // count check below.
            for (const auto& card : pack.cards) {
                if (card->Type() != s.type) continue;
                // Stack, limit and level are set on a copy, so the numbers the tests expect do not
                // depend on the values in the content.
                CardSetting& copy = copies.emplace_back(*card);
                copy.SetStackCount(s.stack);
                copy.maxStack = s.maxStack;
                copy.level = s.level;
                G::SelectAbleAllCard.push_back(&copy);
            }
        }
        ASSERT_EQ(G::SelectAbleAllCard.size(), 6u);
        U::RegisterBuiltInSprites(U::SpriteRegistry::Install(world));
        canvas = U::CreateCanvas();
        bag = UI::BuildCardBag(*canvas);
        Engine::Time::SetTimeScale(1.0f);
    }
    void TearDown() override {
        // The list points into `copies`, which is destroyed with the fixture after this call; left
        // filled, it would hand dangling pointers to the next test.
        G::SelectAbleAllCard.clear();
        // A test that leaves the popup open ends with the time scale at 0, and this static value
        // would carry over to later tests.
        Engine::Time::SetTimeScale(1.0f);
        Engine::Time::SetFixedDeltaTime(0.02f);
    }
    // Calls the click handlers directly, with no pointer or frame involved. A failed ASSERT
    // returns from this helper only, so the calling test goes on and needs its own checks.
    static void Press(const char* name) {
        Engine::GameObject* o = Engine::GameObject::Find(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<U::Button>()->onClick.Invoke();
    }
    // Opens the bag and lets the list make and fill its items.
    View::PopupPresenter* Open() {
        Press(UI::kCardBagButtonName);
        Frames(2);
        // Null when no popup came up, so callers assert on the result before using it.
        return world.FindObjectOfType<View::PopupPresenter>();
    }
    // A missing text gives "?", which fails the comparison with a readable value instead of
    // crashing on a null reference.
    static std::string TextOf(const Engine::Ref<U::Text>& t) { return t.get() != nullptr ? std::string(t->text()) : "?"; }

    Content::ContentPack pack;
    // A deque does not move its elements when it grows at the end, so the pointers already in the
    // global list stay valid while SetUp adds more. A vector could reallocate and break them.
    std::deque<CardSetting> copies;
    U::Canvas* canvas = nullptr;
    UI::CardBagParts bag;
};

TEST_F(InGameCardViewTest, ItemsShowLevelAndHowFullTheStackIs) {
    struct Case {
        int stack, maxStack, level;
        const char* percent;
        float fill;
        const char* levelText;
        const char* stackText;
    };
    // The percent is cut, not rounded: 2 of 3 is 66.67 and reads "66%", while the fill keeps the
    // exact fraction. Levels are stored from zero and shown from one, so a stored 4 reads "5".
    const Case cases[] = {{2, 2, 0, "100%", 1.0f, "1", "2/2"},
                          {1, 3, 4, "33%", 1.0f / 3.0f, "5", "1/3"},
                          {2, 3, 24, "66%", 2.0f / 3.0f, "25", "2/3"},
                          {0, 2, 0, "0%", 0.0f, "1", "0/2"},
                          {1, 0, 0, "0%", 0.0f, "1", "1/0"}};  // bad content: no division by zero
    for (const Case& c : cases) {
        CardSetting card;
        card.maxStack = c.maxStack;
        card.SetStackCount(c.stack);
        card.level = c.level;
        const View::ItemInfo info = View::DescribeItem(card);
        EXPECT_EQ(info.percent, c.percent);
        EXPECT_FLOAT_EQ(info.fill, c.fill);
        EXPECT_EQ(info.level, c.levelText);
        EXPECT_EQ(info.stack, c.stackText);
    }
}

TEST_F(InGameCardViewTest, TheBagFreezesTheStageAndListsTheCardsTaken) {
    Engine::Time::SetTimeScale(0.5f);  // slow motion was running
    View::PopupPresenter* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);

    // Six cards are in the stage, and CriticalChance has stack 0, which leaves five.
    ASSERT_EQ(popup->CardSettings.size(), 5u) << "the card never taken is not listed";
    ASSERT_EQ(popup->itemPresenters.size(), 20u);
    // Stage order with CriticalChance left out, so MaxHP moves up from index 5 to 4.
    const char* titles[] = {"BusinessMan", "Pistol", "BulletAmmo", "AttackSpeed", "MaxHP"};
    for (int i = 0; i < 20; ++i) {
        View::ItemPresenter* item = popup->itemPresenters[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(item->gameObject()->activeSelf(), i < 5) << "items beyond the cards are hidden";
        if (i < 5) {
            EXPECT_EQ(TextOf(item->View->Title), titles[i]);
        }
    }
    // Item 3 is AttackSpeed, set up with stack 1 of 3 and stored level 4: hence "33%" and a shown
    // level of "5".
    View::ItemView* speed = popup->itemPresenters[3]->View.get();
    EXPECT_EQ(TextOf(speed->Level), "5");
    EXPECT_EQ(TextOf(speed->Percent), "33%");
    EXPECT_NEAR(speed->Slider->fillAmount(), 1.0f / 3.0f, 1e-6f);
    View::ItemView* health = popup->itemPresenters[4]->View.get();
    EXPECT_EQ(TextOf(health->Percent), "100%");
    EXPECT_EQ(health->Slider->fillAmount(), 1.0f);
    EXPECT_EQ(speed->Icon->sprite(), "Card_AttackSpeed");

    // Sized for two rows of three, not for the twenty items made.
    const U::RectTransform* row = U::RectTransform::Of(*popup->AddContent->gameObject());
    // Five cards at three to a row need two rows: 2 * (214 + 12) = 452. Counting all twenty items
    // would give seven rows and 1582, a long empty stretch to scroll through.
    EXPECT_FLOAT_EQ(row->rect().height, 2.0f * (214.0f + 12.0f));

    // The first card is focused and described.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(popup->itemPresenters[static_cast<std::size_t>(i)]->FocusEffect->activeSelf(), i == 0);
    EXPECT_EQ(TextOf(popup->View->Name), "BusinessMan");
    EXPECT_EQ(TextOf(popup->View->StackCount), "1/1");
}

TEST_F(InGameCardViewTest, PressingAnItemFocusesIt) {
    View::PopupPresenter* popup = Open();
    ASSERT_NE(popup, nullptr);
    View::ItemPresenter* health = popup->itemPresenters[4];
    // Item 0 holds the focus after opening, so this press has to clear the old highlight as well
    // as set the new one.
    health->gameObject()->GetComponent<U::Button>()->onClick.Invoke();
    EXPECT_EQ(popup->Focused(), health);
    EXPECT_TRUE(health->FocusEffect->activeSelf());
    EXPECT_FALSE(popup->itemPresenters[0]->FocusEffect->activeSelf());
    EXPECT_EQ(TextOf(popup->View->Name), "MaxHP");
    EXPECT_EQ(TextOf(popup->View->StackCount), "2/2");
    EXPECT_EQ(TextOf(popup->View->Description), health->cardSetting->AllDescriptionForSelectedCardInfoNoNextValue());
    // Without this check two empty strings would satisfy the comparison above.
    EXPECT_FALSE(TextOf(popup->View->Description).empty());
}

TEST_F(InGameCardViewTest, ClosingRestoresNormalTimeEvenAfterSlowMotion) {
    Engine::Time::SetTimeScale(0.5f);
    // Both clock values are moved off their normal settings, so the checks after closing can tell
    // a reset from values that never changed.
    Engine::Time::SetFixedDeltaTime(0.01f);
    View::PopupPresenter* popup = Open();
    ASSERT_NE(popup, nullptr);
    Press(View::kCloseButtonName);
    // Closing sets the scale to 1 rather than back to the 0.5 that was running before. This is
    // read before any frame is run, so the reset must happen in the press itself and not at the
    // end of a closing animation.
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Engine::Time::fixedDeltaTime(), 0.02f);
    // The popup is not expected to vanish with the press; it gets these frames to finish closing
    // and be removed.
    Frames(40);
    EXPECT_EQ(world.FindObjectOfType<View::PopupPresenter>(), nullptr) << "the opened copy is gone";
    // A second opening lists the cards as they are then.
    copies[4].SetStackCount(1);  // the critical chance card, taken since
    View::PopupPresenter* again = Open();
    ASSERT_NE(again, nullptr);
    // The five from before plus the critical chance card, so the list is read anew on each opening
    // and not kept from the first.
    EXPECT_EQ(again->CardSettings.size(), 6u);
}

TEST_F(InGameCardViewTest, ABagThatCannotOpenItsPopupLeavesTimeRunning) {
    // With no template the opener has nothing to show. The scale is 1 from SetUp and must still be
    // 1 after the press, so time may stop only once a popup is really there.
    bag.presenter->popupOpener->SetTemplate(nullptr);
    Engine::LogCapture log;
    Press(UI::kCardBagButtonName);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f) << "frozen with no close button to press";
    EXPECT_TRUE(log.ContainsFragment("no template"));
}

TEST_F(InGameCardViewTest, Picture) {
    // The other tests read state without drawing, so only this one sets up a camera.
    auto* cam = Make("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Engine::Camera>();
    Press(UI::kCardBagButtonName);
    Engine::FrameImage img;
    std::string why;
    if (!Engine::RenderOffscreenImage(world, 40, img, 1280, 720, &why)) GTEST_SKIP() << "no GL: " << why;
    const std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(dir);
    // Saved ahead of the measurements, so a failed check still leaves the picture to look at.
    EXPECT_TRUE(Engine::SavePng(img, (dir / "in_game_card_view.png").string()));
    using namespace ::Brannock::Testing;
    // The popup's panel covers the middle; the list and the details carry text and pictures.
    EXPECT_GT(Measure(img, {150, 110, 740, 650}).lumaSpread, 20.0) << "the card list";
    // The regions are pixel positions in the 1280x720 picture and must change along with that
    // size. An evenly coloured area has hardly any spread in brightness, so the limit tells drawn
    // text and pictures from an empty panel.
    EXPECT_GT(Measure(img, {760, 110, 1130, 560}).lumaSpread, 12.0) << "the details";
    // The gold frame of the focused card and the gold heading.
    EXPECT_GT(CountNear(img, Whole(img), 255, 209, 64, 40), 400);
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
