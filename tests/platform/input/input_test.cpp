// How raw events become one consistent view of the input per frame.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

// Events reach the system in two ways: the script plays them at a chosen frame, while PushEvent
// queues them for the next one. The checks then read through the static Input calls, as game code
// would.
class InputTest : public WorldTest {
protected:
    void SetUp() override { input.AddSource(&script); }
    // Installed while the fixture is being constructed, so the system already exists when SetUp
    // adds the script to it.
    InputSystem& input = InputSystem::Install(world);
    ScriptedInputSource script;
};


TEST_F(InputTest, KeyEdgesLastOneFrameAndHeldLastsUntilRelease) {
    script.KeyDown(KeyCode::W, 0);
    // The second argument counts frames from the next one: 0 shows up in the first Frames(1), 2 in
    // the third.
    script.KeyUp(KeyCode::W, 2);
    struct Expect {
        bool held, down, up;
    };
    // In the release frame the up edge is set while held is already false; in the frame after it
    // nothing is left.
    const Expect frames[] = {{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}};
    for (const Expect& e : frames) {
        Frames(1);
        EXPECT_EQ(Input::GetKey(KeyCode::W), e.held);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::W), e.down);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::W), e.up);
    }
}

TEST_F(InputTest, KeyPressedAndReleasedBetweenTwoFramesShowsBothEdges) {
    input.PushEvent(InputEvent::Key(KeyCode::Space, true));
    input.PushEvent(InputEvent::Key(KeyCode::Space, false));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    // Held reflects the state after both events, so it is false although both edges are reported.
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
}

TEST_F(InputTest, EveryReaderOfAFrameSeesTheSameEdgesEvenIfEventsArriveMidFrame) {
    script.KeyDown(KeyCode::F1);
    Frames(1);
    ASSERT_TRUE(Input::GetKeyDown(KeyCode::F1));
    // An event pushed after the frame latched waits for the next frame.
    input.PushEvent(InputEvent::Key(KeyCode::F2, true));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F2));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F1));
    // The new latch brings in F2's edge and ends F1's in the same step.
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F2));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F1));
}

TEST_F(InputTest, TouchGoesThroughItsPhasesAndLeavesAfterEnding) {
    script.TouchBegin(3, {100, 100}, 0);
    script.TouchMove(3, {110, 95}, 1);
    // Nothing is scheduled for frame 2, which is what makes the touch Stationary there. The finger
    // id stays 3 although the touch is read at index 0.
    script.TouchEnd(3, 3);
    struct Expect {
        TouchPhase phase;
        Vector2 position, delta;
    };
    const Expect frames[] = {
        {TouchPhase::Began, {100, 100}, {0, 0}},
        {TouchPhase::Moved, {110, 95}, {10, -5}},
        {TouchPhase::Stationary, {110, 95}, {0, 0}},
        {TouchPhase::Ended, {110, 95}, {0, 0}},
    };
    for (const Expect& e : frames) {
        Frames(1);
        ASSERT_EQ(Input::touchCount(), 1);
        const Touch& t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, e.phase);
        EXPECT_EQ(t.position, e.position);
        EXPECT_EQ(t.deltaPosition, e.delta);
    }
    // An ended touch is still counted in the frame that reports its end and drops out one frame
    // later.
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TapShorterThanAFrameShowsItsBeginningThenItsEnd) {
    input.PushEvent(InputEvent::Touch(InputEventType::TouchBegan, 0, {50, 60}));
    // Both events arrive before the same frame, but a touch has only one phase at a time, so the
    // end is held over to the next frame. The simulated mouse button follows the same two steps; a
    // key would show both edges at once.
    input.PushEvent(InputEvent::Touch(InputEventType::TouchEnded, 0, {50, 60}));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FirstTouchActsAsThePrimaryMouseButtonUnlessSwitchedOff) {
    script.TouchBegin(0, {300, 200});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(300, 200));
    EXPECT_FALSE(input.GetRealMouseButton(0));

    // The finger is still down here, so the switch has to release the simulated button in the
    // middle of a touch.
    input.SetSimulateMouseWithTouches(false);
    script.TouchMove(0, {310, 200});
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, LosingFocusReleasesEverythingHeld) {
    script.KeyDown(KeyCode::LeftShift);
    script.MouseDown(1, {10, 10});
    script.TouchBegin(2, {20, 20});
    script.SetAnalog(AnalogAxis::LeftStickX, 0.8f);
    Frames(1);
    input.PushEvent(InputEvent::FocusLost());
    // None of the held inputs gets a release event of its own; the focus event alone has to end
    // them all within this frame.
    Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    // The touch stays for one frame as Canceled, so readers can tell it from a normal end.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetAnalog(AnalogAxis::LeftStickX), 0.0f);
}

TEST_F(InputTest, AxesAndVirtualButtonsReadKeysAndTheStick) {
    struct Case {
        KeyCode key;
        float horizontal, vertical;
    };
    const Case cases[] = {{KeyCode::D, 1, 0}, {KeyCode::LeftArrow, -1, 0}, {KeyCode::W, 0, 1}, {KeyCode::DownArrow, 0, -1}};
    for (const Case& c : cases) {
        script.KeyDown(c.key);
        Frames(1);
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
        // The axis has its full value after a single frame, just like the raw one, so key input is
        // not smoothed.
        EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical);
        script.KeyUp(c.key);
        // This frame applies the release, so the next case starts from centred axes.
        Frames(1);
    }
    script.SetAnalog(AnalogAxis::LeftStickY, -0.5f);
    script.MouseDown(0, {1, 1});
    Frames(1);
    // The keys are up by now, so the value comes from the stick alone, and -0.5 passes through
    // unscaled.
    EXPECT_EQ(Input::GetAxis("Vertical"), -0.5f);
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_FALSE(Input::GetButton("Fire2"));
}

TEST_F(InputTest, SensorsAreZeroUntilADeviceReportsThem) {
    Frames(1);
    EXPECT_EQ(Input::acceleration(), Vector3());
    EXPECT_EQ(Input::gyro().rotationRate, Vector3());
    script.SetAcceleration({0.2f, -0.9f, 0.1f});
    script.SetGyro({0, 1, 0}, Quaternion::Euler(0, 30, 0));
    Frames(1);
    EXPECT_EQ(Input::acceleration(), Vector3(0.2f, -0.9f, 0.1f));
    // A disabled gyroscope reads nothing until switched on.
    EXPECT_EQ(Input::gyro().rotationRate, Vector3());
    Input::SetGyroEnabled(true);
    // No frame runs after enabling, yet the rate is there: while disabled, the reading is hidden
    // and not discarded.
    EXPECT_EQ(Input::gyro().rotationRate, Vector3(0, 1, 0));
}

TEST(InputWithoutSystem, ReadsAsNothingPressed) {
    // No InputSystem is installed in this world, and no stick named "Move" exists, so each reader
    // has to fall back to its empty value.
    World w;
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vector2());
    EXPECT_EQ(Joystick::GetHorizontalAxis("Move"), 0.0f);
}

TEST(InputScreen, WindowPositionsAreFlippedToCountFromTheBottom) {
    Screen::SetSize(1280, 720);
    // Only y is flipped, using the screen height: 720 - 20 = 700.
    EXPECT_EQ(Input::WindowToScreen(10, 20), Vector2(10, 700));
}

}  // namespace
