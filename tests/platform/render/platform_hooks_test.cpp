// SDL's events as the input seam sees them: keys, mouse, touches, a controller, and focus loss.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/input/input_system.h"
#include "platform/render/gl_window.h"
#include "platform/render/platform_hooks.h"
#include "platform/render/render.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/screen.h"

namespace {
using namespace Engine;

// Hand-built SDL events go into PlatformHooks::Forward, and the tests read what became of them
// through the world's InputSystem. SetUp opens a window and builds the hooks over it. The Key,
// Mouse, Finger and Axis helpers each fill in one event and forward it, and Frame then steps the
// world by a sixtieth of a second. The tests forward first, step next and check last, so the
// answers they read are those of the frame just stepped.
class PlatformHooksTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;
    World world;
    RenderDetail::GlWindow window;
    // Declared after the world and the window it is built from, so it is destroyed before either
    // of them.
    std::unique_ptr<RenderDetail::PlatformHooks> hooks;

    void SetUp() override {
        world.MakeCurrent();
        std::string error;
        // Skipping inside SetUp keeps the test body from running, so no test reaches the hooks
        // pointer while it is still null.
        if (!window.Open("hooks", kWidth, kHeight, false, false, true, error)) GTEST_SKIP() << "no window: " << error;
        // The screen gets the window's size, which the pointer and touch expectations below are
        // worked out from.
        Screen::SetSize(kWidth, kHeight);
        WindowOptions o;
        o.mute = true;
        hooks = std::make_unique<RenderDetail::PlatformHooks>(world, window, o);
    }
    InputSystem& Input() { return InputSystem::Install(world); }
    void Frame() { world.Step(1.0 / 60.0); }

    void Key(SDL_Keycode k, bool down, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        hooks->Forward(e);
    }
    // x and y are window pixels as SDL counts them, with y growing downwards from the top edge.
    void Mouse(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        hooks->Forward(e);
    }
    // Finger positions are fractions of the window from 0 to 1, not pixels, and y again runs
    // downwards.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        hooks->Forward(e);
    }
    void Axis(Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        hooks->Forward(e);
    }
};

TEST_F(PlatformHooksTest, KeysReachTheSeamAndRepeatsAreNotNewPresses) {
    Key(SDLK_w, true);
    Key(SDLK_F2, true);
    Frame();
    EXPECT_TRUE(Input().GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input().GetKey(FunctionKey(2)));
    Key(SDLK_w, true, 1);  // the platform's auto-repeat
    Frame();
    EXPECT_TRUE(Input().GetKey(KeyCode::W));
    // The repeated press leaves W held but does not count as going down a second time.
    EXPECT_FALSE(Input().GetKeyDown(KeyCode::W));
    Key(SDLK_w, false);
    Frame();
    EXPECT_TRUE(Input().GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input().GetKey(KeyCode::W));
}

TEST_F(PlatformHooksTest, PointerPositionsAreScreenPixelsWithYUp) {
    Mouse(SDL_BUTTON_LEFT, true, 100, 50);
    Frame();
    EXPECT_TRUE(Input().GetRealMouseButton(0));
    const Vector2 p = Input().realMousePosition();
    EXPECT_FLOAT_EQ(p.x, 100.0f);
    // A click 50 pixels below the top of a 360 pixel screen is read as y = 310.
    EXPECT_FLOAT_EQ(p.y, static_cast<float>(kHeight - 50));
    Mouse(SDL_BUTTON_LEFT, false, 100, 50);
    // A touch's copy of the mouse is left out: the seam makes its own.
    Mouse(SDL_BUTTON_RIGHT, true, 10, 10, SDL_TOUCH_MOUSEID);
    Frame();
    EXPECT_FALSE(Input().GetRealMouseButton(0));
    EXPECT_FALSE(Input().GetRealMouseButton(1));

    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    Frame();
    ASSERT_EQ(Input().touchCount(), 1);
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Input().GetTouch(0).position.x, kWidth * 0.25f);
    // 0.75 of the way down is 0.25 of the way up, so y is 90 and x is 160.
    EXPECT_FLOAT_EQ(Input().GetTouch(0).position.y, kHeight * 0.25f);
    Finger(SDL_FINGERUP, 7, 0.25f, 0.75f);
    Frame();
    // A lifted finger still counts as a touch in the frame that reports its end.
    ASSERT_EQ(Input().touchCount(), 1);
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(PlatformHooksTest, ControllerStickIsYUpAndClamped) {
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away from the player: up
    Frame();
    EXPECT_FLOAT_EQ(Input().GetAnalog(AnalogAxis::LeftStickX), 1.0f);
    // Turned over and divided by 32767, -32768 gives about 1.00003, which EXPECT_FLOAT_EQ would
    // reject, so the value has to be clamped to 1.
    EXPECT_FLOAT_EQ(Input().GetAnalog(AnalogAxis::LeftStickY), 1.0f);
}

TEST_F(PlatformHooksTest, LosingFocusReleasesEverythingHeld) {
    Key(SDLK_d, true);
    Mouse(SDL_BUTTON_LEFT, true, 30, 30);
    Frame();
    // Shows the key really was held, without which the checks after the focus loss would prove
    // nothing.
    ASSERT_TRUE(Input().GetKey(KeyCode::D));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up or button-up is forwarded, so the releases checked below come from this event
    // alone.
    hooks->Forward(e);
    Frame();
    EXPECT_FALSE(Input().GetKey(KeyCode::D));
    EXPECT_FALSE(Input().GetRealMouseButton(0));
}

}  // namespace
