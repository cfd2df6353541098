// Pictures of a stage, drawn offscreen and saved under screenshots/ in the build tree: the
// countdown, a round in full swing with the HUD (also at a phone's 2340x1080), the air strike's
// shadow, the pause screen, the revival offer and the result. Checked for the structure a player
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
#include "platform/camera/camera.h"
#include "platform/random/random.h"
#include "platform/render/image_checks.h"
#include "platform/render/keep_gl_driver.h"
#include "platform/render/render.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/time.h"
#include "platform/ui/button.h"
#include "player/controller/player_controller.h"
#include "stage_scene.h"
#include "state/global_data_controller.h"
#include "state/in_game_stage_popups.h"
#include "state/stage_manager.h"
#include "state/stage_pause.h"
#include "state/start_counter.h"
#include "support/store_fixture.h"

namespace {

using namespace Engine;
using namespace Brannock::Testing;
namespace B = VeldmarkStudio::Brannock;
namespace Content = VeldmarkStudio::Brannock::Content;

constexpr int kStageWidth = 1280;
constexpr int kStageHeight = 720;

std::filesystem::path StageShotPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(dir);
    return dir / (name + ".png");
}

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
    bool Shoot(const char* name, FrameImage& img, std::string& why, int width = kStageWidth, int height = kStageHeight) {
        if (!RenderOffscreenImage(world, 1, img, width, height, &why)) return false;
        EXPECT_TRUE(SavePng(img, StageShotPath(name).string()));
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
    auto* counter = FindObjectOfType<B::StartCounter>(true);
    ASSERT_TRUE(Until([&] { return counter != nullptr && counter->IsCounting(); }, 20.0));
    Step(20);

    FrameImage img;
    std::string why;
    // The countdown: a big gold number in the middle of the screen.
    if (!Shoot("stage_countdown", img, why)) GTEST_SKIP() << "no GL: " << why;
    EXPECT_GT(CountNear(img, {440, 180, 840, 540}, 255, 209, 89, 40), 1500) << "no countdown number";

    // A round in full swing: the bars over the hero, the wave counter at the top.
    ASSERT_TRUE(Until([&] { return stage->PlayerIsReady(); }, 10.0));
    GameSeconds(6.0f);
    ASSERT_TRUE(Shoot("stage_round", img, why));
    const Vector3 v = Camera::main()->WorldToViewportPoint(B::PlayerController::Instance->transform()->position());
    const int x = static_cast<int>(v.x * kStageWidth), y = static_cast<int>((1.0f - v.y) * kStageHeight);
    ASSERT_TRUE(x > 80 && x < kStageWidth - 80 && y > 180 && y < kStageHeight - 50) << "the hero is off screen";
    EXPECT_GT(CountNear(img, {x - 80, y - 180, x + 80, y}, 89, 217, 89, 40), 60) << "no health bar over the hero";
    EXPECT_GT(CountNear(img, {x - 80, y - 10, x + 80, y + 50}, 250, 209, 64, 40), 40) << "no stamina bar under the hero";
    EXPECT_GT(Measure(img, {kStageWidth / 2 - 140, 14, kStageWidth / 2 + 140, 120}).lumaSpread, 20.0) << "the wave counter";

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
    EXPECT_GT(CountNear(img, {kStageWidth / 2 - 300, 60, kStageWidth / 2 + 300, 140}, 255, 209, 89, 60), 300) << "the card view's heading";
    EXPECT_GT(CountNear(img, {700, 500, 1160, 700}, 237, 194, 74, 30), 8000) << "the leave and close buttons";
    pause->Resume();
    Step(30);

    // The air strike: the aircraft's dark shadow sweeps across the street.
    B::AirStrikeHooks::Current().CallAirStrike();
    GameSeconds(0.75f);  // the shadow crosses the middle of the picture
    ASSERT_TRUE(Shoot("stage_air_strike", img, why));
    const Vector3 at = Camera::main()->WorldToViewportPoint(GameObject::Find("Shadow Shape")->transform()->position());
    ASSERT_TRUE(at.z > 0 && at.x > 0.1f && at.x < 0.9f && at.y > 0.1f && at.y < 0.9f) << "the shadow is not in the picture";
    const int sx = static_cast<int>(at.x * kStageWidth), sy = static_cast<int>((1.0f - at.y) * kStageHeight);
    EXPECT_GT(CountNear(img, {sx - 60, sy - 60, sx + 60, sy + 60}, 15, 15, 20, 14), 2000) << "no shadow on the ground";
    GameSeconds(2.5f);

    // The revival offer after the first death.
    B::HealthBar* h = stage->PlayerHealth();
    h->GetDamagedEvent().Invoke(h->Health() + 1000, h->transform()->position(), "default", B::ProjectileSettings::GunType::MonsterMelee_0);
    ASSERT_TRUE(Until([&] { return FindButton(B::kAgainAdsButtonName) != nullptr; }, 8.0));
    Step(40);  // the popup's fade (real time)
    ASSERT_TRUE(Shoot("stage_revival", img, why));
    EXPECT_GT(CountNear(img, {kStageWidth / 2 - 230, 200, kStageWidth / 2 + 230, 600}, 237, 194, 74, 30), 20000) << "the three offer buttons";

    // The result, reached through the give-up button.
    FindButton(B::kAgainResultButtonName)->onClick.Invoke();
    ASSERT_TRUE(Until([&] { return FindButton(B::kResultRewardButtonName) != nullptr; }, 2.0));
    Step(40);
    ASSERT_TRUE(Shoot("stage_result", img, why));
    EXPECT_GT(CountNear(img, {kStageWidth / 2 - 320, 420, kStageWidth / 2 + 320, 620}, 237, 194, 74, 30), 15000) << "the two reward buttons";
    EXPECT_GT(CountNear(img, {kStageWidth / 2 - 320, 100, kStageWidth / 2 + 320, 220}, 255, 209, 89, 40), 300) << "the result's title";
}

}  // namespace
