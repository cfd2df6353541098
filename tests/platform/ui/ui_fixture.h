#pragma once
// A world with a 1280x720 screen, input driven by a script, and a canvas to build widgets on.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui.h"
#include "support/world_fixture.h"

namespace Brannock::Testing {

class UiTest : public WorldTest {
protected:
    void SetUp() override {
        Engine::Screen::SetSize(1280, 720);
        input.AddSource(&script);
        Engine::UI::RegisterBuiltInSprites(sprites);
        canvas = Engine::UI::CreateCanvas("Canvas");
    }
    void TearDown() override { Engine::Screen::SetSize(1280, 720); }

    [[nodiscard]] Engine::Transform* root() const { return canvas->transform(); }
    // A press and release at one point, one frame apart, as a finger does it.
    void Tap(Engine::Vector2 at) {
        script.Tap(at);
        Frames(2);
    }
    // A mouse click, for the desktop path.
    void Click(Engine::Vector2 at) {
        script.Click(at);
        Frames(2);
    }

    Engine::InputSystem& input = Engine::InputSystem::Install(world);
    Engine::UI::EventSystem& events = Engine::UI::EventSystem::Install(world);
    Engine::UI::SpriteRegistry& sprites = Engine::UI::SpriteRegistry::Install(world);
    Engine::ScriptedInputSource script;
    Engine::UI::Canvas* canvas = nullptr;
};

inline void ExpectRect(const Engine::Rect& actual, const Engine::Rect& expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

}  // namespace Brannock::Testing
