// The on-screen stick: what a press, a drag and a release report, and the keyboard and
// controller standing in for it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

// Reads the stick the way game code does: by name, in Update.
class AxisProbe final : public Component {
public:
    // One entry per frame from the probe's creation on, so seen[2] is what the third frame's
    // Update read.
    std::vector<Vector2> seen;

protected:
    void Update() override { seen.emplace_back(Joystick::GetHorizontalAxis("Move"), Joystick::GetVerticalAxis("Move")); }
};

// The tests schedule touches, mouse, keys or the controller through the script, run enough frames
// to play them, and compare the resulting axes. Script frames count from the moment of the call,
// so later steps in a test start again at 0.
class JoystickTest : public WorldTest {
protected:
    void SetUp() override {
        // The screen size is static and outlives a test. The pixel positions below rely on it: at
        // 1280 by 720 the left half ends at x 640.
        Screen::SetSize(1280, 720);
        input.AddSource(&script);
        stick = Make("Joystick")->AddComponent<Joystick>("Move");  // left half, radius 72 px, dead zone 10 %
    }
    void TearDown() override { Screen::SetSize(1280, 720); }
    [[nodiscard]] Vector2 Axes() const { return stick->axes(); }

    InputSystem& input = InputSystem::Install(world);
    ScriptedInputSource script;
    Joystick* stick = nullptr;
};

// The tolerance absorbs float rounding in the scaled axes, and the text tells which of a test's
// several checks failed.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}


TEST_F(JoystickTest, ReleasingTheFingerReadsZeroInTheSameFrame) {
    AxisProbe* probe = Make("Probe")->AddComponent<AxisProbe>();
    script.TouchBegin(0, {200, 200}, 0);
    script.TouchMove(0, {272, 200}, 1);
    script.TouchEnd(0, 3);
    // Three frames play the press, the drag of exactly one radius (272 - 200 = 72) and a frame of
    // holding still; the release falls in the fourth.
    Frames(3);
    ExpectNear(Axes(), {1, 0}, "held at the rim");
    Frames(1);
    ExpectNear(Axes(), {0, 0}, "after the release");
    ASSERT_EQ(probe->seen.size(), 4u);
    ExpectNear(probe->seen[2], {1, 0}, "read while held");
    // The probe reads in Update, so a zero here shows that the stick let go before game code ran
    // in the release frame, not one frame later.
    ExpectNear(probe->seen[3], {0, 0}, "read in the release frame");
    EXPECT_FALSE(Joystick::GetJoystickState("Move"));
}

TEST_F(JoystickTest, DeflectionGrowsFromTheDeadZoneToTheRim) {
    struct Case {
        Vector2 offset;
        Vector2 expected;
    };
    const float r = 72.0f;
    const float d = 0.7071068f;
    // Deflection is the offset over the radius, rescaled so that it starts from zero at the dead
    // zone's edge. 36 px gives 36 / 72 = 0.5 and then (0.5 - 0.1) / 0.9 = 0.444, while 7 px gives
    // 0.097, still under 0.1. Past the rim the length is clamped and the direction kept.
    const Case cases[] = {
        {{3, 0}, {0, 0}},                              // well inside the dead zone
        {{0, -7}, {0, 0}},                             // just inside it
        {{36, 0}, {(0.5f - 0.1f) / 0.9f, 0}},          // half way out
        {{0, r}, {0, 1}},                              // at the rim
        {{-2 * r, 0}, {-1, 0}},                        // past the rim: clamped
        {{r * d, r * d}, {d, d}},                      // a diagonal to the rim
    };
    int frame = 0;
    for (const Case& c : cases) {
        // The floating stick takes its centre from where the press lands, so the offset is
        // measured from (300, 300).
        script.TouchBegin(0, {300, 300}, 0);
        script.TouchMove(0, Vector2(300, 300) + c.offset, 1);
        Frames(2);
        EXPECT_NEAR(Axes().x, c.expected.x, 1e-4f) << "offset " << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(Axes().y, c.expected.y, 1e-4f) << "offset " << c.offset.x << "," << c.offset.y;
        script.TouchEnd(0);
        // The finger has to be gone before the next case presses with the same id and sets a new
        // centre.
        Frames(2);
        ++frame;
    }
}

TEST_F(JoystickTest, APressThatStartsOutsideItsAreaNeverMovesIt) {
    script.TouchBegin(0, {1000, 300}, 0);           // right half
    script.TouchMove(0, {300, 300}, 1);             // dragged into the stick's area
    script.TouchMove(0, {400, 300}, 2);
    // Only the place of the press counts; the later moves inside the area must not start a drag.
    Frames(3);
    ExpectNear(Axes(), {0, 0}, "outside press");
    EXPECT_FALSE(stick->isHeld());
    // A second finger that starts inside takes it.
    script.TouchBegin(1, {200, 200}, 0);
    // The first finger is still down at (400, 300) while this one drives the stick, so the refused
    // touch must not block it.
    script.TouchMove(1, {200, 272}, 1);
    Frames(2);
    ExpectNear(Axes(), {0, 1}, "second finger");
}

TEST_F(JoystickTest, KeyboardGivesTheSameAxesAsAFullDrag) {
    struct Case {
        std::vector<KeyCode> keys;
        // The drag of (60, 60) is about 85 px long, past the rim, so it clamps to the 0.707 per
        // axis that two keys give. Opposite keys cancel out, like a press that does not move.
        Vector2 drag;  // the same push as a drag from the centre
    };
    const Case cases[] = {
        {{KeyCode::W}, {0, 72}},
        {{KeyCode::A}, {-72, 0}},
        {{KeyCode::S}, {0, -72}},
        {{KeyCode::RightArrow}, {72, 0}},
        {{KeyCode::W, KeyCode::D}, {60, 60}},
        {{KeyCode::A, KeyCode::D}, {0, 0}},
    };
    for (const Case& c : cases) {
        script.TouchBegin(0, {300, 300}, 0);
        script.TouchMove(0, Vector2(300, 300) + c.drag, 1);
        Frames(2);
        // Kept before the release, because the keys have to be read with no finger on the stick.
        const Vector2 fromDrag = Axes();
        script.TouchEnd(0);
        Frames(2);
        for (KeyCode k : c.keys) script.KeyDown(k);
        Frames(1);
        EXPECT_NEAR(Axes().x, fromDrag.x, 1e-4f);
        EXPECT_NEAR(Axes().y, fromDrag.y, 1e-4f);
        for (KeyCode k : c.keys) script.KeyUp(k);
        Frames(1);
        ExpectNear(Axes(), {0, 0}, "keys released");
    }
}

TEST_F(JoystickTest, ControllerStickFeedsTheAxesWithTheDeadZoneAndAFingerWins) {
    script.SetAnalog(AnalogAxis::LeftStickX, 0.05f);
    Frames(1);
    ExpectNear(Axes(), {0, 0}, "resting stick");
    script.SetAnalog(AnalogAxis::LeftStickX, 1.0f);
    Frames(1);
    ExpectNear(Axes(), {1, 0}, "stick pushed");
    script.TouchBegin(0, {300, 300}, 0);
    script.TouchMove(0, {300, 228}, 1);
    Frames(2);
    // The controller is still pushed fully to the right, so an x of 0 shows that the finger
    // replaces it instead of adding to it.
    ExpectNear(Axes(), {0, -1}, "finger over stick");
}

TEST_F(JoystickTest, MouseDragDrivesItOnDesktop) {
    script.MouseDown(0, {100, 100}, 0);
    script.MouseMove({100, 172}, 1);
    Frames(2);
    ExpectNear(Axes(), {0, 1}, "mouse held");
    script.MouseUp(0);
    Frames(1);
    ExpectNear(Axes(), {0, 0}, "mouse released");
}

TEST_F(JoystickTest, DisabledByNameItLetsGoAndWaitsForAFreshPress) {
    script.TouchBegin(0, {300, 300}, 0);
    script.TouchMove(0, {372, 300}, 1);
    Frames(2);
    Joystick::DisableJoystick("Move");
    EXPECT_TRUE(stick->isDisabled());
    // Read without a frame in between, so disabling itself has to clear the axes.
    ExpectNear(Axes(), {0, 0}, "disabled");
    Frames(1);
    ExpectNear(Axes(), {0, 0}, "still disabled");
    Joystick::EnableJoystick("Move");
    Frames(1);
    // Finger 0 is still down at the rim, but its press began before the stick was disabled; only a
    // press made while enabled may drive it.
    ExpectNear(Axes(), {0, 0}, "the old finger does not count");
    script.TouchEnd(0);
    script.TouchBegin(1, {300, 300}, 1);
    script.TouchMove(1, {372, 300}, 2);
    // The release, the new press and its drag are scheduled one frame apart, hence three frames.
    Frames(3);
    ExpectNear(Axes(), {1, 0}, "fresh press");

    LogCapture log;
    Joystick::DisableJoystick("Aim");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no joystick named \"Aim\""));
}

TEST_F(JoystickTest, FixedStickMeasuresFromItsRestingCentre) {
    stick->SetFloating(false);
    stick->SetRestPosition({0.25f, 0.5f});  // (320, 360)
    script.TouchBegin(0, {356, 360}, 0);    // pressed off-centre: already half way
    Frames(1);
    // The first frame already reads a deflection without any move: 356 - 320 = 36 px, half the
    // radius, which becomes 0.444 after the dead zone.
    EXPECT_NEAR(Axes().x, (0.5f - 0.1f) / 0.9f, 1e-4f);
    EXPECT_EQ(stick->centerPixels(), Vector2(320, 360));
}

TEST_F(JoystickTest, InactiveStickReadsZero) {
    script.TouchBegin(0, {300, 300}, 0);
    script.TouchMove(0, {372, 300}, 1);
    Frames(2);
    // The finger is still held at the rim, so the zero has to come from the object being inactive,
    // both on the stick and through the lookup by name.
    stick->gameObject()->SetActive(false);
    Frames(1);
    ExpectNear(Axes(), {0, 0}, "inactive");
    EXPECT_EQ(Joystick::GetHorizontalAxis("Move"), 0.0f);
}

// Stands in for the interface: a button in the stick's corner.
class ButtonOver final : public IPointerBlocker {
public:
    // The rectangle is in the same pixels as the touches: (100, 100) lies inside it and (300, 300)
    // outside.
    [[nodiscard]] bool IsPointerOverUi(Vector2 p) const override { return Rect(0, 0, 150, 150).Contains(p); }
};

TEST_F(JoystickTest, APressOnInterfaceOverItsAreaLeavesTheStickAlone) {
    const ButtonOver button;
    input.SetPointerBlocker(&button);
    script.TouchBegin(0, {100, 100}, 0);  // on the button
    // The drag ends outside the button, but a press that began on it must stay refused.
    script.TouchMove(0, {172, 100}, 1);
    Frames(2);
    EXPECT_FALSE(stick->isHeld());
    ExpectNear(Axes(), {0, 0}, "press on the button");
    script.TouchBegin(1, {300, 300}, 0);  // beside it
    script.TouchMove(1, {300, 372}, 1);
    Frames(2);
    ExpectNear(Axes(), {0, 1}, "press beside the button");
    // The input system holds a pointer to a local object, so it is cleared before that object goes
    // out of scope.
    input.SetPointerBlocker(nullptr);
}

}  // namespace
