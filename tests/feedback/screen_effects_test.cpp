// Full-screen pulses: the shape of each one, and a player hit reaching every overlay.
#include <gtest/gtest.h>

#include <algorithm>

#include "feedback/screen_effects.h"
#include "feedback/stage_feedback.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui.h"
#include "player/controller/player_hit.h"
#include "player/weapons/weapon_hooks.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock::UI {
namespace {

// Runs the full-screen pulses on a test world and reads back the alpha of their images frame by
// frame. SetUp builds one set of stage feedback on a fresh canvas, and the tests share its parts.
// Two tests step a pulse until its image is disabled and turn the frame count into seconds at 60
// frames a second. The others reach the effects from outside, through a player's hit and the
// weapons' flash slot.
class ScreenEffectsTest : public ::Brannock::Testing::WorldTest {
protected:
    void SetUp() override {
        world.MakeCurrent();
        canvas = Engine::UI::CreateCanvas();
        parts = BuildStageFeedback(*canvas);
    }
    Engine::UI::Canvas* canvas = nullptr;
    StageFeedbackParts parts;
};

struct PulseCase {
    const char* name;
    float peak;
    float total;  // seconds until the image is hidden again
};

TEST_F(ScreenEffectsTest, EachPulseReachesItsPeakAndHidesWhenDone) {
    ScreenEffect* effects[] = {parts.damage, parts.heal, parts.gainItem, parts.flash};
    const PulseCase cases[] = {{"damage", 0.8f, 0.8f}, {"heal", 0.8f, 0.6f}, {"gain", 0.35f, 0.6f}, {"flash", 0.18f, 0.1f}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(cases[k].name);
        ScreenEffect* e = effects[k];
        Engine::UI::Image* image = e->Screen.get();
        EXPECT_FALSE(image->enabled()) << "hidden until shown";
        e->Show();
        EXPECT_TRUE(image->enabled());
        // Taken before the first frame because the flash starts at its peak and only fades from
        // there.
        float highest = image->color().a;
        int frames = 0;
        // The cap of 120 frames is 2 s, so a pulse that never hides fails below instead of looping
        // forever.
        while (image->enabled() && frames < 120) {
            Frames(1);
            ++frames;
            highest = std::max(highest, image->color().a);
        }
        EXPECT_NEAR(highest, cases[k].peak, 0.03f);
        // The slack is 2.5 frames either way: 0.8 s is 48 frames, so 46 to 50 pass.
        EXPECT_NEAR(static_cast<float>(frames) / 60.0f, cases[k].total, 2.5f / 60.0f);
        EXPECT_FALSE(image->enabled());
    }
    EXPECT_NEAR(parts.flash->Screen->color().a, 0.0f, 1e-3f) << "the shot flash fades out from its colour";
}

TEST_F(ScreenEffectsTest, APulseShownAgainRestartsFromItsColour) {
    Engine::UI::Image* image = parts.damage->Screen.get();
    parts.damage->Show();
    Frames(30);  // half-way
    parts.damage->Show();
    EXPECT_EQ(image->color().a, 0.0f);
    int frames = 0;
    while (image->enabled() && frames < 120) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, 0.8f, 2.5f / 60.0f) << "a full pulse after the restart";
}

TEST_F(ScreenEffectsTest, APlayerHitPulsesEveryDamageOverlayInTheScene) {
    const StageFeedbackParts second = BuildStageFeedback(*canvas);
    Engine::GameObject* player = Make("Player");
    auto* hit = player->AddComponent<PlayerHit>();
    hit->Hit({});
    EXPECT_TRUE(parts.damage->IsShowing());
    EXPECT_TRUE(second.damage->IsShowing());
    EXPECT_FALSE(parts.heal->IsShowing());
    hit->IsImmortal = true;
    // Outlasts the first hit's 48-frame pulse, so an overlay showing afterwards could only come
    // from the second hit.
    Frames(60);
    hit->Hit({});
    EXPECT_FALSE(parts.damage->IsShowing()) << "an immortal player's hit shows no overlay";
}

TEST_F(ScreenEffectsTest, TheShotFlashIsTheWeaponsFlash) {
    // Asserted, not expected, because the next line calls through the slot.
    ASSERT_EQ(WeaponSceneHooks::FlashEffect, parts.flash);
    WeaponSceneHooks::FlashEffect->Show();
    EXPECT_TRUE(parts.flash->IsShowing());
    Engine::Object::Destroy(parts.flash->gameObject());
    Frames(1);
    EXPECT_EQ(WeaponSceneHooks::FlashEffect, nullptr);
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::UI
