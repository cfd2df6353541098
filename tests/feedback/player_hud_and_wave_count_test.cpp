// The bars over the player and the wave counter, on their own.
#include <gtest/gtest.h>

#include "feedback/ui_player_canvas.h"
#include "feedback/ui_wave_count.h"
#include "platform/bars/bars.h"
#include "platform/runtime/engine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "player/gun_settings.h"
#include "support/world_fixture.h"

namespace {

using namespace Engine;
namespace UIB = VeldmarkStudio::Brannock::UI;
using VeldmarkStudio::Brannock::GunSettings;

// A HUD with health, ammo and stamina bars but no player: the tests call the presenter and read
// the bars. The gun is its model and supplies the ten cartridges and the 2.2 s reload when a
// recharge is started without arguments.
class PlayerHudTest : public Brannock::Testing::WorldTest {
protected:
    UIB::UIPlayerCanvasPresenter* hud = nullptr;
    Bar* hp = nullptr;
    Bar* ammo = nullptr;
    BarFilledRenderer* ammoLook = nullptr;
    GunSettings gun;
    // Clearly not the red of a recharge, so the tests can tell whether the bar got its own colour
    // back.
    const Color ownColor{0.2f, 0.4f, 0.9f, 1.0f};

    void SetUp() override {
        world.MakeCurrent();
        GameObject* o = Make("HUD");
        hud = o->AddComponent<UIB::UIPlayerCanvasPresenter>();
        GameObject* h = Make("HP", o->transform());
        hp = h->AddComponent<Bar>();
        GameObject* a = Make("Ammo", o->transform());
        ammo = a->AddComponent<Bar>();
        auto* follow = a->AddComponent<BarFollowObject>();
        ammoLook = a->AddComponent<BarFilledRenderer>();
        ammoLook->SetBarColor(ownColor);
        GameObject* s = Make("Stamina", o->transform());
        hud->StaminaBar = s->AddComponent<Bar>();
        hud->HP_Bar = hp;
        hud->AmmoBar = ammo;
        hud->AmmoBarFollowObject = follow;
        Frames(1);
        gun.SetMaxAmmo(10);
        gun.SetReloadTime(2.2f);
        hud->SetModel(&gun);
    }
};

TEST_F(PlayerHudTest, HealthNeverShowsBelowZeroAndIgnoresDamageWhileImmortal) {
    hud->UpdateMaxHP(50);
    hud->UpdateCurrentHP(20);
    // This overload adds a signed change: 20 - 30 would be -10 and is held at 0. The longer
    // overload below, with the arguments of a damaged event, takes damage as a positive number and
    // subtracts it: 50 - 7 = 43.
    hud->UpdateHP(-30);
    EXPECT_EQ(hp->current(), 0);
    hud->ResetHP();
    EXPECT_EQ(hp->current(), 50);
    hud->IsImmortal = true;
    hud->UpdateHP(7, Vector3{}, "default", VeldmarkStudio::Brannock::ProjectileSettings::GunType::MonsterMelee_0);
    EXPECT_EQ(hp->current(), 50);
    hud->IsImmortal = false;
    hud->UpdateHP(7, Vector3{}, "default", VeldmarkStudio::Brannock::ProjectileSettings::GunType::MonsterMelee_0);
    EXPECT_EQ(hp->current(), 43);
}

TEST_F(PlayerHudTest, EmptyMagazineRefillsOneCartridgeAStepInRed) {
    // (2.2 - 0.2) / 10 = one cartridge every 0.2 s, full after 2.0 s; 0.05 s frames.
    hud->RechargeAmmoBasedOnReloadsTime();
    EXPECT_EQ(ammo->current(), 0);
    EXPECT_EQ(ammoLook->barColor(), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    Frames(4, 0.05);
    EXPECT_EQ(ammo->current(), 1);
    // With the four frames before, 35 frames have run: 1.75 / 0.2 = 8.75, and just the eight whole
    // cartridges count.
    Frames(31, 0.05);  // 1.75 s
    EXPECT_EQ(ammo->current(), 8);
    EXPECT_TRUE(hud->IsRecharging());
    EXPECT_EQ(ammoLook->barColor(), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    Frames(6, 0.05);  // just past 2.0 s
    EXPECT_EQ(ammo->current(), 10);
    EXPECT_FALSE(hud->IsRecharging());
    EXPECT_EQ(ammoLook->barColor(), ownColor);
}

TEST_F(PlayerHudTest, AStepShorterThanAFrameStillGainsOneCartridgePerFrame) {
    // The step is (0.5 - 0.2) / 30 = 0.01 s. By time alone ten frames, 0.167 s, would bring
    // sixteen cartridges, but the refill gains one per frame and so brings ten.
    hud->RechargeAmmoBasedOnReloadsTime(30, 0.5f);  // 0.01 s a cartridge, 1/60 s frames
    for (int i = 0; i < 10; ++i) {
        const int before = ammo->current();
        Frames(1);
        EXPECT_EQ(ammo->current(), before + 1) << "frame " << i;
    }
}

TEST_F(PlayerHudTest, ARechargeStartedWhileOneRunsReplacesIt) {
    hud->RechargeAmmoBasedOnReloadsTime(10, 2.2f);
    // One second in, about five cartridges are back. The new recharge must empty the bar again,
    // and ending the old one must not leave the bar in its own colour.
    Frames(20, 0.05);
    hud->RechargeAmmoBasedOnReloadsTime(10, 2.2f);
    EXPECT_EQ(ammo->current(), 0);
    EXPECT_EQ(ammoLook->barColor(), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
}

TEST_F(PlayerHudTest, MaximumStaminaSetsBothValues) {
    hud->UpdateMaxStamina(100);
    EXPECT_EQ(hud->StaminaBar->current(), 100);
    EXPECT_EQ(hud->StaminaBar->maximum(), 100);
    // Sets the value outright. Subtracting would leave 60.
    hud->UpdateStamina(40);
    EXPECT_EQ(hud->StaminaBar->current(), 40);
}

// The presenter turns wave numbers into the view's texts. The canvas group is put on the panel
// first and is not assigned to the view here: the view's own field is expected to find it there.
class WaveCountTest : public Brannock::Testing::WorldTest {
protected:
    UIB::MVP::UIWaveCountPresent* present = nullptr;
    UIB::MVP::UIWaveCountView* view = nullptr;
    void SetUp() override {
        world.MakeCurrent();
        UI::Canvas* canvas = UI::CreateCanvas("C");
        GameObject* panel = UI::CreateUiObject("Wave", canvas->transform());
        panel->AddComponent<UI::CanvasGroup>();
        view = panel->AddComponent<UIB::MVP::UIWaveCountView>();
        view->Title = UI::CreateText(panel->transform(), "Title", UI::RectSpec::Fill(), "");
        view->Count = UI::CreateText(panel->transform(), "Count", UI::RectSpec::Fill(), "");
        view->RemainCount = UI::CreateText(panel->transform(), "Remain", UI::RectSpec::Fill(), "");
        present = panel->AddComponent<UIB::MVP::UIWaveCountPresent>();
        present->View = view;
        Frames(1);
    }
};

TEST_F(WaveCountTest, ANewRoundShowsItsNumberAndTotalWithoutABounce) {
    present->ShowWave(0, 12, 3);
    EXPECT_EQ(view->Title->text(), "ROUND 3");
    EXPECT_EQ(view->Count->text(), "0/12");
    EXPECT_EQ(view->RemainCount->text(), "12");
    // Six frames are 0.1 s, halfway up a bounce that peaks at 0.2 s, so a bounce started by
    // mistake would show in the scale.
    Frames(6);
    EXPECT_FLOAT_EQ(view->RemainCount->transform()->localScale().x, 1.0f);
}

TEST_F(WaveCountTest, AKillCountsDownAndBouncesToDoubleSizeAndBackInFourTenths) {
    present->ShowWave(0, 12, 3);
    // Takes the number of dead so far, not one more kill: 12 - 5 leaves 7.
    present->SetDead(5);
    EXPECT_EQ(view->Count->text(), "5/12");
    EXPECT_EQ(view->RemainCount->text(), "7");
    Frames(12);  // 0.2 s
    EXPECT_NEAR(view->RemainCount->transform()->localScale().x, 2.0f, 0.05f);
    // 25 frames in all, about 0.417 s, just past the end of the bounce.
    Frames(13);
    EXPECT_NEAR(view->RemainCount->transform()->localScale().x, 1.0f, 0.02f);
}

TEST_F(WaveCountTest, HiddenBetweenRoundsAndBackWithTheNextWave) {
    present->SetActivate(false);
    Frames(20);
    EXPECT_FLOAT_EQ(view->canvasGroup->alpha(), 0.0f);
    // Showing a wave is enough to bring the panel back, without a call to SetActivate(true).
    present->ShowWave(0, 8, 4);
    Frames(20);
    EXPECT_FLOAT_EQ(view->canvasGroup->alpha(), 1.0f);
}

}  // namespace
