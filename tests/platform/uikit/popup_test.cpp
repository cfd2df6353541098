// Popups: their fades on real time, the backdrop, the opener's copies.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "alloc_probe.h"
#include "platform/ui/ui_fixture.h"
#include "platform/uikit/uikit.h"

using namespace Engine;
using namespace Engine::UI;
using Brannock::Testing::UiTest;

namespace {

// These tests drive a popup by stepping frames and tapping screen points, then read its state,
// alpha and backdrop. Part of them use one popup directly, which is hidden when closed; the others
// go through a PopupOpener, whose copies are destroyed when closed. A step lasts a sixtieth of a
// second, so 15 frames are a quarter second. MakePopup supplies the panel, and its OK button
// counts into okClicks, so a test can tell whether a tap reached the popup's contents.
class PopupTest : public UiTest {
protected:
    // A hidden 400x300 panel in the middle of the screen with a button on it.
    Popup* MakePopup(Transform* parent, const char* name = "Popup") {
        Image* panel = CreateImage(parent, name, RectSpec::At({0.5f, 0.5f}, {0, 0}, {400, 300}), "UI/Panel");
        Button* ok = CreateButton(panel->transform(), "OK", RectSpec::At({0.5f, 0}, {0, 40}, {160, 48}), "OK");
        ok->onClick.AddListener([this] { ++okClicks; });
        Popup* popup = panel->gameObject()->AddComponent<Popup>();
        // Popup takes an active object as already shown, so the panel is hidden here; tests
        // receive it in the Closed state and choose for themselves how it opens.
        panel->gameObject()->SetActive(false);
        return popup;
    }
    // Reads the panel's fade alone; the backdrop carries its own alpha in its colour.
    static float Alpha(const Popup* p) { return p->canvasGroup()->alpha(); }

    int okClicks = 0;
};


TEST_F(PopupTest, OpensAndClosesOnRealTimeWhileTheGameIsFrozen) {
    Popup* popup = MakePopup(root());
    int opened = 0;
    int closed = 0;
    popup->onOpened.AddListener([&] { ++opened; });
    popup->onClosed.AddListener([&] { ++closed; });
    // At scale zero game time stands still, so a fade driven by it would stay at alpha 0 and the
    // checks below would fail.
    Time::SetTimeScale(0.0f);

    popup->Open();
    EXPECT_EQ(popup->state(), PopupState::Opening);
    // Open changes the state at once, but the fade itself moves with the frames, so nothing is
    // visible yet.
    EXPECT_EQ(Alpha(popup), 0.0f);
    ASSERT_NE(popup->backdrop(), nullptr);
    Frames(8);  // a little over half the fade in
    EXPECT_GT(Alpha(popup), 0.3f);
    EXPECT_LT(Alpha(popup), 1.0f);
    EXPECT_GT(popup->backdrop()->color().a, 0.0f);
    // Together 18 frames, 0.3 s, which is past the end of the fade in.
    Frames(10);
    EXPECT_EQ(popup->state(), PopupState::Open);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Alpha(popup), 1.0f);
    // The scale must land on exactly 1, or the open panel would stay slightly resized.
    EXPECT_EQ(popup->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_NEAR(popup->backdrop()->color().a, popup->backdropColor().a, 1e-6f);

    popup->Close();
    // The listener count below must still be 1, so the repeated call may neither restart the fade
    // nor raise onClosed again.
    popup->Close();  // a second close while closing changes nothing
    Frames(15);
    EXPECT_EQ(popup->state(), PopupState::Closed);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    // Panel and backdrop go inactive together; a backdrop left active would go on swallowing taps
    // over the whole screen.
    EXPECT_FALSE(popup->backdrop()->gameObject()->activeSelf());
    EXPECT_EQ(Time::time(), 0.0f);  // the game itself never moved
    Time::SetTimeScale(1.0f);
}

TEST_F(PopupTest, BackdropStopsPointersToWhatIsBehindAndCanCloseThePopup) {
    int behind = 0;
    // Made before the popup, so it is an earlier sibling and lies under the backdrop.
    CreateButton(root(), "Behind", RectSpec::At({0, 0}, {20, 20}, {200, 100}), "Behind")->onClick.AddListener([&] { ++behind; });
    Popup* popup = MakePopup(root());
    popup->Open();
    Frames(30);
    Tap({100, 60});  // on the button behind, outside the popup's panel
    // By default the backdrop swallows the tap and leaves the popup open; closing on such a tap
    // has to be asked for.
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(popup->state(), PopupState::Open);

    popup->SetCloseOnBackdropClick(true);
    Tap({100, 60});
    // The same tap now starts the fade out, which is still running when Tap returns.
    EXPECT_EQ(popup->state(), PopupState::Closing);
    Frames(30);
    Tap({100, 60});
    // Of the three taps on this point only the last gets through, after the popup has closed. A
    // count of 2 would mean that the tap which closed the popup also reached the button.
    EXPECT_EQ(behind, 1);
}

TEST_F(PopupTest, AClosingPopupIgnoresItsButtonsAndReopeningTurnsItRound) {
    Popup* popup = MakePopup(root());
    popup->Open();
    Frames(30);
    // The panel is centred on (640, 360) and 300 high, so its bottom edge is at 360 - 150 = 210;
    // the button's offset of 40 gives y = 250.
    Tap({640, 250});  // the OK button
    EXPECT_EQ(okClicks, 1);
    popup->Close();
    Tap({640, 250});
    // The panel is still visible here, yet its button must not react once closing has begun.
    EXPECT_EQ(okClicks, 1);

    const float midway = Alpha(popup);
    EXPECT_GT(midway, 0.0f);
    popup->Open();  // from where the fade out was, not from nothing
    // Exact equality is right because no frame runs between the two readings; a jump to 0 would
    // show as a flicker.
    EXPECT_EQ(Alpha(popup), midway);
    Frames(30);
    EXPECT_EQ(popup->state(), PopupState::Open);
    // Thirty frames are also longer than the abandoned fade out. If its ending still ran, it would
    // deactivate the panel that was just reopened.
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    Tap({640, 250});
    EXPECT_EQ(okClicks, 2);
}

TEST_F(PopupTest, OpenerCopiesTheTemplateOntoTheCanvasEveryTimeAndTheCopyGoesWhenClosed) {
    // The template waits, inactive, outside any canvas; a linker writes into it before opening.
    GameObject* holder = Make("Templates");
    // The parent is a plain object, so the copies cannot find their place on screen from the
    // template's own position in the tree.
    Popup* templ = MakePopup(holder->transform(), "Notice");
    Text* message = CreateText(templ->transform(), "Message", RectSpec::At({0.5f, 0.5f}, {0, 40}, {360, 60}), "");
    templ->gameObject()->SetActive(false);
    CreateButton(root(), "Sibling", RectSpec::At({0, 1}, {100, -50}, {100, 40}), "x");

    PopupOpener* opener = CreateUiObject("Opener", root())->AddComponent<PopupOpener>();
    opener->SetTemplate(templ->gameObject());
    // The text is written into the template, not into a copy. Each OpenPopup takes what the
    // template holds at that moment, so the second text must not show up in the first copy.
    message->SetText("Energy is full.");
    Popup* first = opener->OpenPopup();
    message->SetText("Not enough coin.");
    Popup* second = opener->OpenPopup();

    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->transform()->parent(), root());
    // Being the last child puts the newest popup above its siblings, including the popup opened
    // before it.
    EXPECT_EQ(second->transform()->GetSiblingIndex(), root()->childCount() - 1);  // on top of everything
    // The button was added to the panel before the message, so a search by type meets its label
    // first. That is why the message is looked up by name below.
    EXPECT_EQ(first->GetComponentInChildren<Text>(true)->gameObject()->name(), "Text");  // the OK label
    EXPECT_EQ(first->transform()->Find("Message")->gameObject()->GetComponent<Text>()->text(), "Energy is full.");
    EXPECT_EQ(second->transform()->Find("Message")->gameObject()->GetComponent<Text>()->text(), "Not enough coin.");
    EXPECT_EQ(opener->lastPopup(), second);
    EXPECT_FALSE(templ->gameObject()->activeSelf());
    // Each copy sits directly on its own backdrop.
    EXPECT_EQ(second->backdrop()->transform()->GetSiblingIndex() + 1, second->transform()->GetSiblingIndex());

    // The Ref reads as null once its object is destroyed; the raw pointer must not be used after
    // the fade out.
    Ref<Popup> gone = first;
    first->Close();
    Frames(30);
    // A copy is destroyed after closing, unlike a popup placed by hand, which stays and is merely
    // inactive.
    EXPECT_EQ(gone.get(), nullptr);
    EXPECT_EQ(second->state(), PopupState::Open);
}

TEST_F(PopupTest, OpenerPutsThePopupOnItsOwnCanvasOrReportsWhatIsMissing) {
    Canvas* overlay = CreateCanvas("Overlay", 3);
    GameObject* templ = MakePopup(nullptr, "Loose")->gameObject();
    templ->SetActive(false);
    PopupOpener* inOverlay = CreateUiObject("Opener", overlay->transform())->AddComponent<PopupOpener>();
    inOverlay->SetTemplate(templ);
    // The opener sits under the overlay, so its popup goes there and not to the canvas named
    // "Canvas".
    EXPECT_EQ(inOverlay->OpenPopup()->transform()->parent(), overlay->transform());
    // This opener has no canvas above it, so it falls back to one found by name, even though the
    // overlay exists too.
    PopupOpener* loose = Make("Loose opener")->AddComponent<PopupOpener>();
    loose->SetTemplate(templ);
    EXPECT_EQ(loose->TargetCanvas(), canvas);  // the object named "Canvas"

    LogCapture log;
    PopupOpener* empty = Make("Empty opener")->AddComponent<PopupOpener>();
    // Without a template the result is null and an error names the opener, so callers that may
    // lack one must check the pointer.
    EXPECT_EQ(empty->OpenPopup(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "popup opener \"Empty opener\": no template to open a popup with; nothing opened"));
}

TEST_F(PopupTest, APopupShownByActivatingItsObjectIsOpenAndClosesLikeAnyOther) {
    int behind = 0;
    CreateButton(root(), "Behind", RectSpec::At({0, 0}, {20, 20}, {200, 100}), "Behind")->onClick.AddListener([&] { ++behind; });
    Popup* popup = MakePopup(root());
    EXPECT_EQ(popup->state(), PopupState::Closed);
    popup->gameObject()->SetActive(true);
    // Activation skips the fade: without a single frame the popup is Open, at full alpha, with its
    // backdrop at the final colour.
    EXPECT_EQ(popup->state(), PopupState::Open);
    EXPECT_EQ(Alpha(popup), 1.0f);
    ASSERT_NE(popup->backdrop(), nullptr);
    EXPECT_EQ(popup->backdrop()->color(), popup->backdropColor());
    Tap({100, 60});
    EXPECT_EQ(behind, 0);
    popup->Close();
    Frames(15);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    // A registered template builds itself shown; the opener still fades its copy in.
    world.RegisterTemplate({"Shown Popup", [](Transform* parent) {
        GameObject* go = CreateImage(parent, "Shown", RectSpec::At({0.5f, 0.5f}, {0, 0}, {300, 200}), "UI/Panel")->gameObject();
        // Left active on purpose: by the rule above such an object counts as Open, and the opener
        // has to bring its copy back to alpha 0 to fade it in.
        go->AddComponent<Popup>();
        return go;
    }});
    PopupOpener* opener = CreateUiObject("Opener", root())->AddComponent<PopupOpener>();
    opener->SetTemplateName("Shown Popup");
    Popup* copy = opener->OpenPopup();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->state(), PopupState::Opening);
    EXPECT_EQ(Alpha(copy), 0.0f);
    ASSERT_NE(copy->backdrop(), nullptr);
}

TEST_F(PopupTest, AFadingOrOpenPopupAllocatesNothingPerFrame) {
    GameObject* templ = MakePopup(Make("Templates")->transform(), "Notice")->gameObject();
    PopupOpener* opener = CreateUiObject("Opener", root())->AddComponent<PopupOpener>();
    opener->SetTemplate(templ);
    UiDrawList list;
    // Returns the heap allocations made over the given frames, counting both the world's step and
    // the building of the draw list. The probe's counter is a running total, hence the difference.
    const auto run = [&](int frames) {
        const std::uint64_t before = Brannock::Testing::HeapAllocations();
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
            list.Build(world);
        }
        return Brannock::Testing::HeapAllocations() - before;
    };
    // A first popup warms the tween pool and the draw list.
    opener->OpenPopup()->Close();
    // Thirty frames outlast the fade out, so the first copy is gone before counting starts.
    run(30);

    const std::uint64_t atOpen = Brannock::Testing::HeapAllocations();
    Popup* popup = opener->OpenPopup();
    const std::uint64_t opening = Brannock::Testing::HeapAllocations() - atOpen;
    const std::uint64_t fadingIn = run(15);
    const std::uint64_t open = run(60);
    popup->Close();
    // Ten frames stop short of the end of the fade out. The Closing check below proves it, so the
    // destruction of the copy stays out of the count and the pointer is still valid.
    const std::uint64_t fadingOut = run(10);
    EXPECT_EQ(popup->state(), PopupState::Closing);
    EXPECT_EQ(fadingIn, 0u);
    EXPECT_EQ(open, 0u);
    EXPECT_EQ(fadingOut, 0u);
    EXPECT_GT(opening, 0u);  // the copy itself is made on the heap, once per opening
    RecordProperty("allocations_to_open_a_popup_copy", static_cast<int>(opening));
    // The casts make the arguments match %llu on platforms where the 64-bit type is unsigned long.
    std::printf("opening a popup copy: %llu allocations; fading in, open, fading out: %llu, %llu, %llu\n",
                static_cast<unsigned long long>(opening), static_cast<unsigned long long>(fadingIn),
                static_cast<unsigned long long>(open), static_cast<unsigned long long>(fadingOut));
}

}  // namespace
