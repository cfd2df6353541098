// Pictures of a stage, drawn offscreen and saved under screenshots/ in the build tree: the ride
// in, the countdown, a round with the HUD (also at a phone's 2340x1080), a round in full swing (boss bar,
// damage numbers, pick-ups and the HUD, at both sizes), the air strike's shadow, the pause screen, the card choice, the revival
// offer with the gem shop over it, and the result. Checked for the structure a player
// expects. Skipped where no GL context can be made. One stage run takes all the pictures (about
// 8 s): reaching each moment of a stage takes seconds of play, which separate tests would repeat.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "content/content_loader.h"
#include "game_scenes.h"
#include "monsters/damage_interfaces.h"
#include "monsters/entity/monster_list.h"
#include "monsters/health/health_bar.h"
#include "monsters/named/anger_gauge.h"
#include "monsters/monster_settings.h"
#include "monsters/named/ui_named_monster_bar.h"
#include "monsters/entity/monster_factory.h"
#include "platform/camera/camera.h"
#include "platform/damagetext/damage_text.h"
#include "economy/ui_shop_popups.h"
#include "feedback/screen_effects.h"
#include "platform/input/input_event.h"
#include "platform/input/input_system.h"
#include "progression/item_manager.h"
#include "platform/random/random.h"
#include "platform/render/image_checks.h"
#include "platform/render/keep_gl_driver.h"
#include "platform/render/render.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/time.h"
#include "platform/ui/button.h"
#include "cards/round_card_popup_builder.h"
#include "player/controller/player_controller.h"
#include "stage_scene.h"
#include "state/global_data_controller.h"
#include "state/in_game_stage_popups.h"
#include "state/stage_manager.h"
#include "state/stage_pause.h"
#include "state/start_counter.h"
#include "support/store_fixture.h"
#include "screenshot_support.h"

namespace {

using namespace Engine;
using namespace Brannock::Testing;
namespace B = VeldmarkStudio::Brannock;
namespace Content = VeldmarkStudio::Brannock::Content;

class StagePictures : public ::testing::Test {
protected:
    StoreAndClock env;
    Content::LoadResult loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR);
    World world;
    void TearDown() override {
        B::GlobalDataController::Initialize();
        // The stage's card copies point into this test's content pack, which goes with the test.
        B::GlobalDataController::SelectAbleAllCard.clear();
        B::GlobalDataController::SelectAbleWeaponCard.clear();
        B::GlobalDataController::SelectAbleAmmoCard.clear();
        B::GlobalDataController::SelectAbleCharacterCard.clear();
        B::GlobalDataController::SelectedWeaponCard = nullptr;
        B::GlobalDataController::SelectedAmmoCard = nullptr;
        B::GlobalDataController::SelectedCharacterCard = nullptr;
        B::GlobalDataController::PreviousWeaponCard = nullptr;
        B::GlobalDataController::PreviousAmmoCard = nullptr;
        B::GlobalDataController::MapSetting = nullptr;
        Time::SetTimeScale(1.0f);
    }
    void Step(int frames) { world.StepFrames(frames, 1.0 / 60.0); }
    void GameSeconds(float seconds) {
        const float end = Time::time() + seconds;
        for (int i = 0; i < 60 * 60 && Time::time() < end - 1e-4f; ++i) Step(1);
    }
    template <class F>
    bool Until(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done()) return true;
            Step(1);
        }
        return done();
    }
    // Draws one frame; false (and the test skipped by the caller) without GL.
    bool Shoot(const char* name, FrameImage& img, std::string& why, int width = kWidth, int height = kHeight) {
        if (!RenderOffscreenImage(world, 1, img, width, height, &why)) return false;
        EXPECT_TRUE(SavePng(img, ShotPath(name).string()));
        EXPECT_GT(Measure(img, Whole(img)).lumaSpread, 20.0) << name << " looks blank";
        return true;
    }
    [[nodiscard]] static UI::Button* FindButton(const char* name) {
        GameObject* o = GameObject::Find(name);
        return o != nullptr ? o->GetComponent<UI::Button>() : nullptr;
    }
};

TEST_F(StagePictures, CountdownRoundAirStrikeRevivalAndResult) {
    ASSERT_TRUE(loaded.ok()) << loaded.Report();
    world.MakeCurrent();
    Random::InitState(9);
    ASSERT_TRUE(Brannock::App::RegisterGameScenes(world, loaded.pack).empty());
    world.LoadSceneNow(world.SceneIndex("2.Brannock-Downtown"));
    B::StageManager* stage = B::StageManager::Instance;
    ASSERT_NE(stage, nullptr);
    FrameImage img;
    std::string why;
    // The ride in, through the opening haze.
    GameSeconds(1.5f);
    if (!Shoot("stage_ride_in", img, why)) GTEST_SKIP() << "no GL: " << why;

    auto* counter = FindObjectOfType<B::StartCounter>(true);
    ASSERT_TRUE(Until([&] { return counter != nullptr && counter->IsCounting(); }, 20.0));
    Step(20);

    // The countdown: a big gold number in the middle of the screen.
    ASSERT_TRUE(Shoot("stage_countdown", img, why));
    EXPECT_GT(CountNear(img, {440, 180, 840, 540}, 255, 209, 89, 40), 1500) << "no countdown number";

    // A round in full swing: the bars over the hero, the wave counter at the top.
    ASSERT_TRUE(Until([&] { return stage->PlayerIsReady(); }, 10.0));
    GameSeconds(6.0f);
    ASSERT_TRUE(Shoot("stage_round", img, why));
    const Vector3 v = Camera::main()->WorldToViewportPoint(B::PlayerController::Instance->transform()->position());
    const int x = static_cast<int>(v.x * kWidth), y = static_cast<int>((1.0f - v.y) * kHeight);
    ASSERT_TRUE(x > 80 && x < kWidth - 80 && y > 180 && y < kHeight - 50) << "the hero is off screen";
    EXPECT_GT(CountNear(img, {x - 80, y - 180, x + 80, y}, 89, 217, 89, 40), 60) << "no health bar over the hero";
    EXPECT_GT(CountNear(img, {x - 80, y - 10, x + 80, y + 50}, 250, 209, 64, 40), 40) << "no stamina bar under the hero";
    EXPECT_GT(Measure(img, {kWidth / 2 - 140, 14, kWidth / 2 + 140, 120}).lumaSpread, 20.0) << "the wave counter";

    // The same at a phone's proportions: the counter stays at the top middle, the pause button in its corner.
    ASSERT_TRUE(Shoot("stage_round_phone", img, why, 2340, 1080));
    EXPECT_GT(Measure(img, {2340 / 2 - 200, 20, 2340 / 2 + 200, 170}).lumaSpread, 20.0) << "the wave counter on a phone";
    EXPECT_GT(CountNear(img, {10, 10, 140, 140}, 237, 194, 74, 40), 800) << "the pause button on a phone";

    // The pause screen: the cards in play, marked paused, with the way out.
    auto* pause = FindObjectOfType<B::StagePause>();
    ASSERT_NE(pause, nullptr);
    pause->Pause();
    Step(30);
    ASSERT_TRUE(Shoot("stage_pause", img, why));
    EXPECT_GT(CountNear(img, {kWidth / 2 - 300, 60, kWidth / 2 + 300, 140}, 255, 209, 89, 60), 300) << "the card view's heading";
    EXPECT_GT(CountNear(img, {700, 500, 1160, 700}, 237, 194, 74, 30), 8000) << "the leave and close buttons";
    pause->Resume();
    Step(30);

    // The air strike: the aircraft's dark shadow sweeps across the street.
    B::AirStrikeHooks::Current().CallAirStrike();
    GameSeconds(0.75f);  // the shadow crosses the middle of the picture
    ASSERT_TRUE(Shoot("stage_air_strike", img, why));
    const Vector3 at = Camera::main()->WorldToViewportPoint(GameObject::Find("Shadow Shape")->transform()->position());
    ASSERT_TRUE(at.z > 0 && at.x > 0.1f && at.x < 0.9f && at.y > 0.1f && at.y < 0.9f) << "the shadow is not in the picture";
    const int sx = static_cast<int>(at.x * kWidth), sy = static_cast<int>((1.0f - at.y) * kHeight);
    EXPECT_GT(CountNear(img, {sx - 60, sy - 60, sx + 60, sy + 60}, 15, 15, 20, 14), 2000) << "no shadow on the ground";
    GameSeconds(2.5f);

    // A round in full swing: a named monster with its boss bar, monsters under fire with their
    // numbers rising, pick-ups on the ground and the hero's bars. The touch icon has gone.
    InputSystem& input = *InputSystem::Current();
    input.PushEvent(InputEvent::MouseButton(0, true, {900, 300}));
    Step(2);
    input.PushEvent(InputEvent::MouseButton(0, false, {900, 300}));
    const B::MonsterSettings* named = nullptr;
    for (const auto& m : loaded.pack.monsters) {
        if (m->IsNamed() && named == nullptr) named = m.get();
    }
    ASSERT_NE(named, nullptr);
    GameObject* boss = stage->MonsterRequester->RequesterBySetting(stage->StageIndex, *named);
    ASSERT_NE(boss, nullptr);
    auto* bar = FindObjectOfType<B::UINamedMonsterBarPresenter>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(Until([&] { return bar->IsActivate(); }, 12.0)) << "the boss bar never came up";
    GameSeconds(0.5f);
    // The pick-ups lie where they fell; the picture wants them in sight, a few steps from the hero.
    B::ItemManager* items = B::ItemManager::Instance;
    ASSERT_NE(items, nullptr);
    ASSERT_FALSE(items->SpawnedAllItemList.empty()) << "no pick-ups in the round";
    const Vector3 hero = B::PlayerController::Instance->transform()->position();
    const Vector3 spots[] = {{-4.5f, 0.01f, 2.5f}, {-3.0f, 0.01f, -3.5f}};
    for (std::size_t i = 0; i < items->SpawnedAllItemList.size() && i < 2; ++i) {
        if (Transform* t = items->SpawnedAllItemList[i].get()) t->SetPosition(hero + spots[i]);
    }
    // The named monster a few steps up the street, coming; no hit pulse reddening the picture.
    boss->transform()->SetPosition(hero + Vector3{3.0f, 0.0f, 2.0f});
    ASSERT_TRUE(Until(
        [] {
            for (const B::UI::DamageEffect* e : FindObjectsOfType<B::UI::DamageEffect>()) {
                if (e->IsShowing()) return false;
            }
            return true;
        },
        3.0));
    // Whatever the hero is shooting at, one blow rises over the named monster.
    if (auto* h = boss->GetComponent<B::IHaveHealth>()) {
        h->GetDamagedEvent().Invoke(57, boss->transform()->position(), "critical", B::ProjectileSettings::GunType::Pistol);
    }
    Step(6);
    for (const auto& shape : {std::pair{kWidth, kHeight}, std::pair{2340, 1080}}) {
        const int w = shape.first, hgt = shape.second;
        const std::string name = w == kWidth ? "stage_full_swing" : "stage_full_swing_phone";
        SCOPED_TRACE(name);
        ASSERT_TRUE(Shoot(name.c_str(), img, why, w, hgt));
        int numbers = 0;
        for (const Engine::DamageTextManager* m : Engine::DamageTextManager::Enabled()) {
            for (const Engine::DamageTextEntry& e : m->entries()) numbers += e.active && e.onScreen ? 1 : 0;
        }
        EXPECT_GT(numbers, 0) << "no damage number on screen";
        // The boss bar's red health strip, under the wave counter at the top.
        EXPECT_GT(CountNear(img, {w / 2 - 360 * hgt / 720, 0, w / 2 + 360 * hgt / 720, hgt / 3}, 217, 26, 26, 40), 2000) << "no boss bar";
        const Vector3 p = Camera::main()->WorldToViewportPoint(B::PlayerController::Instance->transform()->position());
        const int hx = static_cast<int>(p.x * w), hy = static_cast<int>((1.0f - p.y) * hgt);
        EXPECT_GT(CountNear(img, {hx - 120, hy - 260, hx + 120, hy}, 89, 217, 89, 40), 60) << "no health bar over the hero";
        for (std::size_t i = 0; i < items->SpawnedAllItemList.size() && i < 2; ++i) {
            const Transform* t = items->SpawnedAllItemList[i].get();
            if (t == nullptr) continue;
            const Vector3 item = Camera::main()->WorldToViewportPoint(t->position());
            EXPECT_TRUE(item.z > 0 && item.x > 0.05f && item.x < 0.95f && item.y > 0.05f && item.y < 0.95f) << "pick-up " << i << " out of the picture";
        }
    }

    // The round's end: the card choice, with the coins held and their shop beside the title.
    ASSERT_TRUE(Until(
        [&] {
            for (Transform* t : std::vector<Transform*>(stage->MonsterList->Items)) {
                auto* health = t->GetComponent<B::IHaveHealth>();
                if (health != nullptr && health->Health() > 0) {
                    health->GetDamagedEvent().Invoke(health->Health(), t->position(), "default", B::ProjectileSettings::GunType::Shotgun);
                }
            }
            return stage->IsRoundEndWaiting();
        },
        60.0));
    ASSERT_TRUE(Until([&] { return FindButton(B::kRoundCardOkButtonName) != nullptr; }, 6.0));
    Step(40);
    ASSERT_TRUE(Shoot("stage_card_choice", img, why));
    EXPECT_NE(FindButton("Coins Button"), nullptr);
    EXPECT_GT(CountNear(img, {700, 60, 880, 130}, 255, 209, 77, 50), 150) << "no coin balance beside the title";
    FindButton(B::kRoundCardOkButtonName)->onClick.Invoke();
    Step(30);

    // The revival offer after the first death.
    B::HealthBar* h = stage->PlayerHealth();
    h->GetDamagedEvent().Invoke(h->Health() + 1000, h->transform()->position(), "default", B::ProjectileSettings::GunType::MonsterMelee_0);
    ASSERT_TRUE(Until([&] { return FindButton(B::kAgainAdsButtonName) != nullptr; }, 8.0));
    Step(40);  // the popup's fade (real time)
    ASSERT_TRUE(Shoot("stage_revival", img, why));
    EXPECT_GT(CountNear(img, {kWidth / 2 - 230, 200, kWidth / 2 + 230, 600}, 237, 194, 74, 30), 20000) << "the three offer buttons";

    // Short of gems, the gem button opens the gem shop over the offer.
    FindButton(B::kAgainGemButtonName)->onClick.Invoke();
    Step(40);
    ASSERT_NE(FindObjectOfType<B::UIShopGemsPopupView>(), nullptr);
    ASSERT_TRUE(Shoot("stage_gem_shop", img, why));
    EXPECT_GT(CountNear(img, {80, 160, kWidth - 80, 600}, 66, 170, 247, 30), 20000) << "no gem packs";  // the gem blue, as the packs shade it
    EXPECT_GT(CountNear(img, {80, 460, kWidth - 80, 580}, 64, 184, 97, 30), 15000) << "no price buttons";
    FindButton(B::kShopCloseButton)->onClick.Invoke();
    Step(40);
    ASSERT_NE(FindButton(B::kAgainResultButtonName), nullptr) << "the offer went with the shop";

    // The result, reached through the give-up button.
    FindButton(B::kAgainResultButtonName)->onClick.Invoke();
    ASSERT_TRUE(Until([&] { return FindButton(B::kResultRewardButtonName) != nullptr; }, 2.0));
    Step(40);
    ASSERT_TRUE(Shoot("stage_result", img, why));
    EXPECT_GT(CountNear(img, {kWidth / 2 - 320, 420, kWidth / 2 + 320, 620}, 237, 194, 74, 30), 15000) << "the two reward buttons";
    EXPECT_GT(CountNear(img, {kWidth / 2 - 320, 100, kWidth / 2 + 320, 220}, 255, 209, 89, 40), 300) << "the result's title";
}

}  // namespace
