// The bot at the input seam in a small world: it presses what a person could press (a button
// that is up, shown, answering and not covered), through touches the event system turns into
// clicks; and the recorder and the player of a record hand the seam exactly what was recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/autoplay_bot.h"
#include "autoplay/input_tape.h"
#include "autoplay/screen_reader.h"
#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/ui_builder.h"
#include "support/store_fixture.h"
#include "support/world_fixture.h"

namespace {

using namespace Brannock::App::Autoplay;
using Engine::InputEvent;
using Engine::InputEventType;
using Engine::UI::RectSpec;

// Reads the keys inside each frame, as game code does.
class KeyProbe final : public Engine::Component {
public:
    // Both lists get one entry per Update, so index i is the i-th frame the probe has lived
    // through, and the two lists stay the same length.
    std::vector<bool> w;
    std::vector<bool> space;
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Update() override {
        w.push_back(Engine::Input::GetKey(Engine::KeyCode::W));
        space.push_back(Engine::Input::GetKey(Engine::KeyCode::Space));
    }
};

// Gives each test a world with one canvas at order 5 and one button on it. A test takes the button
// away through its interactable flag, the canvas group's alpha or its game object, and reads in
// `clicks` how often a press really reached it.
class BotPressesTest : public Brannock::Testing::WorldTest {
protected:
    // Plain pointers to components made in SetUp; the fixture never deletes them.
    Engine::UI::Button* confirm = nullptr;
    Engine::UI::CanvasGroup* group = nullptr;
    int clicks = 0;

    void SetUp() override {
        // The world has to be current first: CreateCanvas below is given a name and an order but
        // no world.
        world.MakeCurrent();
        Engine::UI::RegisterBuiltInSprites(Engine::UI::SpriteRegistry::Install(world));
        Engine::UI::EventSystem::Install(world);
        Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas("Popup Canvas", 5);
        group = canvas->gameObject()->AddComponent<Engine::UI::CanvasGroup>();
        confirm = Engine::UI::CreateButton(canvas->transform(), "BasicButton", RectSpec::At({0.5f, 0.5f}, {0.5f, 0.5f}, {300, 0}, {200, 80}), "OK");
        // Counting in the listener means a tap is noticed only if it went all the way through the
        // event system to the button.
        confirm->onClick.AddListener([this] { ++clicks; });
    }
    StageControls Controls() const {
        StageControls c;
        // No button is called "Other OK", so the bot has to go on to the second name. A bot that
        // tried only the first would never confirm.
        c.cardConfirm = {"Other OK", "BasicButton"};
        return c;
    }
};

// Each block takes away one condition, expects no point, and puts the condition back before the
// next. Without the restoring lines a later check could pass for an earlier block's reason.
TEST_F(BotPressesTest, PressablePointSeesOnlyWhatAPersonCouldPress) {
    // The starting state must be pressable, or the refusals that follow would prove nothing.
    ASSERT_TRUE(PressablePoint("BasicButton").has_value());
    EXPECT_FALSE(PressablePoint("No Such Button").has_value());

    confirm->SetInteractable(false);
    EXPECT_FALSE(PressablePoint("BasicButton").has_value()) << "a button that does not answer";
    confirm->SetInteractable(true);

    group->SetAlpha(0.0f);
    EXPECT_FALSE(PressablePoint("BasicButton").has_value()) << "a popup faded out still blocks, but cannot be seen";
    group->SetAlpha(1.0f);

    // Something drawn over it later takes the touch.
    Engine::UI::Canvas* cover = Engine::UI::CreateCanvas("Cover", 9);
    // The sheet fills a canvas of order 9, above the popup's 5, so it lies over the button
    // wherever that is placed.
    Engine::UI::Image* sheet = Engine::UI::CreateImage(cover->transform(), "Sheet", RectSpec::Fill());
    EXPECT_FALSE(PressablePoint("BasicButton").has_value()) << "covered";
    sheet->SetRaycastTarget(false);
    EXPECT_TRUE(PressablePoint("BasicButton").has_value()) << "a picture that lets touches through does not cover it";
}

TEST_F(BotPressesTest, TheBotConfirmsACardChoiceWithATapOnceItHasLookedAtIt) {
    AutoplayBot bot(5, Controls());
    // The bot joins as an input source. Its touches take the same way as a player's: input system,
    // event system, then the button's onClick.
    Engine::InputSystem::Install(world).AddSource(&bot);
    // The counts add up: no click after 10 frames, one after 130, and still one after 250 although
    // the button has stayed up the whole time.
    Frames(10);
    EXPECT_EQ(clicks, 0) << "it looks at a popup before confirming";
    Frames(120);
    EXPECT_EQ(clicks, 1) << "one tap";
    Frames(120);
    EXPECT_EQ(clicks, 1) << "a popup still fading out is not confirmed twice";
    // The next round's popup is a new one: it is confirmed again.
    confirm->gameObject()->SetActive(false);
    // Twelve frames pass with the button switched off, so the bot gets to run while it is gone and
    // the next showing is separate from the last.
    Frames(12);
    confirm->gameObject()->SetActive(true);
    Frames(120);
    EXPECT_EQ(clicks, 2);
    // Two taps for two clicks: a tap that missed the button would raise this count but not
    // `clicks`.
    EXPECT_EQ(bot.taps(), 2) << "no taps but the confirms: there was no card to pick";
    // The bot is a local while the world belongs to the fixture and outlives it, so it must be
    // taken out before it goes out of scope.
    Engine::InputSystem::Install(world).RemoveSource(&bot);
}

TEST_F(BotPressesTest, ThePlayerOfARecordReplacesLiveInputWithTheRecordedFrames) {
    Engine::InputSystem& input = Engine::InputSystem::Install(world);
    InputRecorder recorder;
    input.SetTap(&recorder);
    // Pushed before any frame has run, so it is recorded on frame 0.
    input.PushEvent(InputEvent::Key(Engine::KeyCode::W, true));
    Frames(1);
    // Frames 1 and 2 carry no events but must still be counted, or the release below would be
    // recorded too early.
    Frames(2);
    // Three frames have run by now (1 + 2), so the release and the mouse move both land on frame
    // 3, in the order they were pushed.
    input.PushEvent(InputEvent::Key(Engine::KeyCode::W, false));
    input.PushEvent(InputEvent::MouseMove({10, 20}));
    Frames(1);
    ASSERT_EQ(recorder.events().size(), 3u);
    EXPECT_EQ(recorder.events()[0].frame, 0);
    EXPECT_EQ(recorder.events()[1].frame, 3);
    EXPECT_EQ(recorder.events()[2].frame, 3);
    // 1 + 2 + 1 frames were stepped. The count is of frames run, not of events.
    EXPECT_EQ(recorder.frames(), 4);

    // Played into a fresh world: W held for exactly frames 0-2, whatever arrives live.
    Engine::World other;
    other.MakeCurrent();
    Engine::InputSystem& again = Engine::InputSystem::Install(other);
    // The player gets only the events, not the recorder's frame count.
    InputPlayer player(recorder.events());
    again.SetTap(&player);
    auto* probe = other.CreateGameObject("Probe")->AddComponent<KeyProbe>();
    // Five steps, one more than was recorded, so the probe also sees what happens once the record
    // has run out.
    for (int i = 0; i < 5; ++i) {
        again.PushEvent(InputEvent::Key(Engine::KeyCode::Space, true));  // live, to be ignored
        other.Step(1.0 / 60.0);
    }
    // W goes down on frame 0 and up on frame 3, so it reads as held on 0, 1 and 2 and as released
    // on 3 and 4.
    EXPECT_EQ(probe->w, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(probe->space, (std::vector<bool>(5, false)));
    EXPECT_TRUE(player.finished());
    // The tap is a pointer to a local, so it is cleared while the player still exists; the
    // recorder's is cleared below for the same reason.
    again.SetTap(nullptr);
    // `other` is destroyed when the test ends, so the fixture's world is made current again before
    // that.
    world.MakeCurrent();
    input.SetTap(nullptr);
}

// The card choice: an extra slot is bought only when the saved coins cover its price, then a
// choosable card is picked and the choice confirmed.
TEST(BotChoiceTest, BuysASlotOnlyWhenTheCoinsCoverItThenPicksAndConfirms) {
    // One coin short of the first price, and exactly that price: the pair shows that an exact
    // balance is enough.
    for (const int coins : {99, 100}) {
        SCOPED_TRACE(coins);
        Brannock::Testing::StoreAndClock env;
        // The balance is saved before the world and the bot exist, so it is already there at the
        // bot's first look.
        env.store.SetString("Coin", "{\"Coin\":" + std::to_string(coins) + ",\"PurchasedItem\":[0,0,0,0,0,0,0]}");
        Engine::World world;
        world.MakeCurrent();
        Engine::UI::RegisterBuiltInSprites(Engine::UI::SpriteRegistry::Install(world));
        Engine::UI::EventSystem::Install(world);
        Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas("Card Canvas", 5);
        std::string log;
        // Each press adds its button's name in brackets, so the log keeps the order of presses.
        // The name is captured by value because the listener outlives the argument it came from.
        const auto button = [&](const std::string& name, float x, float y) {
            auto* b = Engine::UI::CreateButton(canvas->transform(), name, RectSpec::At({0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {150, 80}), name);
            b->onClick.AddListener([&log, name] { log += "[" + name + "]"; });
        };
        button("Slot 1", -450, 100);
        button("Slot 2", -250, 100);
        button("Slot 3", -50, 100);
        // Three slots are open and the fourth shows only its buy button, which is why no button
        // named "Slot 4" is made.
        button("Slot 4 Add", 150, 100);
        button("OK", 0, -200);
        StageControls controls;
        controls.cardSlots = {"Slot 1", "Slot 2", "Slot 3", "Slot 4"};
        controls.cardSlotBuy = {"Slot 1 Add", "Slot 2 Add", "Slot 3 Add", "Slot 4 Add"};
        // The check below expects the first price, 100, to count even though it is Slot 4 that is
        // on offer.
        controls.cardSlotPrices = {100, 500, 2000};
        controls.cardConfirm = {"OK"};
        AutoplayBot bot(3, controls);
        Engine::InputSystem::Install(world).AddSource(&bot);
        world.StepFrames(150, 1.0 / 60.0);
        Engine::InputSystem::Install(world).RemoveSource(&bot);
        // The buy button stays up here (nothing answers it), so it is pressed at every look.
        const bool bought = log.find("[Slot 4 Add]") != std::string::npos;
        EXPECT_EQ(bought, coins >= 100) << log;
        if (!bought) {
            // Nothing was bought in this branch, so a "[Slot " entry can only come from Slots 1 to
            // 3, the cards themselves.
            EXPECT_NE(log.find("[Slot "), std::string::npos) << "a card is picked: " << log;
            // The log is in press order, so ending in "[OK]" puts the confirm after the pick.
            EXPECT_EQ(log.substr(log.size() - 4), "[OK]") << "then confirmed: " << log;
        }
    }
}

// After a death and at the result, which of the buttons on screen the bot presses.
TEST(BotChoiceTest, WhatItPressesAfterADeathAndAtTheResult) {
    struct Case {
        std::string what;
        std::vector<std::string> up;  // buttons on screen
        int gems;                     // the saved balance
        std::string pressed;
    };
    // The first two rows differ by a single gem, 100 against 99, and fix the balance at which the
    // bot turns from the gems to the advertisement.
    const std::vector<Case> cases = {
        {"the revival for gems when it has them", {"Gems", "Ad", "GiveUp"}, 100, "Gems"},
        {"the advertisement when the gems fall short by one", {"Gems", "Ad", "GiveUp"}, 99, "Ad"},
        {"the gem button when it is the only revival", {"Gems", "GiveUp"}, 0, "Gems"},
        {"the doubled reward over the plain one", {"Plain", "Double"}, 0, "Double"},
        {"the plain reward when no doubled one is offered", {"Plain"}, 0, "Plain"},
        {"the air strike when nothing else is up", {"Strike"}, 0, "Strike"},
        {"the revival before the air strike", {"Strike", "Ad"}, 0, "Ad"},
        {"never the give-up button", {"GiveUp"}, 500, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Brannock::Testing::StoreAndClock env;
        env.store.SetString("Gem", "{\"Gem\":" + std::to_string(c.gems) + ",\"PurchasedItem\":[0,0,0,0,0,0,0]}");
        Engine::World world;
        world.MakeCurrent();
        Engine::UI::RegisterBuiltInSprites(Engine::UI::SpriteRegistry::Install(world));
        Engine::UI::EventSystem::Install(world);
        Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas("Popup Canvas", 5);
        std::string pressed;
        float x = -500;
        for (const std::string& name : c.up) {
            auto* b = Engine::UI::CreateButton(canvas->transform(), name, RectSpec::At({0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {180, 80}), name);
            // Names are joined without a break, so a second press would give "AdAd" and fail the
            // comparison: each row checks the choice and that it was made once.
            b->onClick.AddListener([&pressed, name] { pressed += name; });
            // Buttons are 180 wide and 200 apart, so none covers its neighbour and hides it from
            // the bot.
            x += 200;
        }
        // All the controls are named in every case; what differs is which of them have a button on
        // screen.
        StageControls controls;
        controls.reviveWithGems = "Gems";
        controls.reviveWithAd = "Ad";
        controls.giveUp = "GiveUp";
        controls.doubleReward = "Double";
        controls.plainReward = "Plain";
        controls.airStrike = "Strike";
        AutoplayBot bot(1, controls);
        Engine::InputSystem::Install(world).AddSource(&bot);
        // Eight frames are about 0.13 seconds. Nothing takes the buttons down after a press, so
        // the run is kept short.
        world.StepFrames(8, 1.0 / 60.0);
        EXPECT_EQ(pressed, c.pressed);
        Engine::InputSystem::Install(world).RemoveSource(&bot);
    }
}

}  // namespace
