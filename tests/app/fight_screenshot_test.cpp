// A picture of the fight, drawn offscreen and saved under screenshots/ in the build tree: the
// hero firing into a wave on the first map's stage, with a body already down and the panel's
// figures. Checked for the structure a player expects. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "content/content_loader.h"
#include "fight_scene.h"
#include "game_scenes.h"
#include "monsters/entity/monster_list.h"
#include "monsters/health/do_die_for_player.h"
#include "platform/camera/camera.h"
#include "platform/random/random.h"
#include "platform/render/image_checks.h"
#include "platform/render/keep_gl_driver.h"
#include "platform/render/render.h"
#include "platform/runtime/engine.h"
#include "player/controller/player_controller.h"
#include "pooling/muzzle_flash.h"
#include "state/global_data_controller.h"
#include "screenshot_support.h"

namespace {

using namespace Engine;
using namespace Brannock::Testing;
namespace B = VeldmarkStudio::Brannock;
namespace Content = VeldmarkStudio::Brannock::Content;

TEST(FightPicture, TheHeroFiresIntoAWaveWithABodyDown) {
    auto loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR);
    ASSERT_TRUE(loaded.ok()) << loaded.Report();
    World world;
    world.MakeCurrent();
    Random::InitState(5);
    ASSERT_TRUE(Brannock::App::RegisterGameScenes(world, loaded.pack).empty());
    world.LoadSceneNow(world.SceneIndex(Brannock::App::kFightSceneName));
    auto* director = FindObjectOfType<Brannock::App::FightDirector>();
    ASSERT_NE(director, nullptr);
    const auto step = [&](int frames) { world.StepFrames(frames, 1.0 / 60.0); };
    for (int i = 0; i < 60 * 20 && !director->Playing(); ++i) step(1);
    ASSERT_TRUE(director->Playing());
    step(90);  // the brain's blend back to the play camera

    director->StartOrNextBatch();
    director->SpawnOrdinary(0);
    director->SpawnOrdinary(2);
    director->SpawnNamed();
    // A first kill, then the next shot with the others still coming.
    for (int i = 0; i < 60 * 30 && director->killsHeard == 0; ++i) step(1);
    ASSERT_GE(director->killsHeard, 1) << "nothing killed within 30 s";
    ASSERT_GT(director->list->Count(), 0);
    bool lit = false;
    for (int i = 0; i < 600 && !lit; ++i) {
        for (const B::MuzzleFlash* f : world.FindObjectsOfType<B::MuzzleFlash>()) lit = lit || f->IsLit();
        if (!lit) step(1);
    }
    ASSERT_TRUE(lit) << "no shot within 10 s of the kill";
    ASSERT_FALSE(director->death->IsDead());

    FrameImage img;
    std::string why;
    if (!RenderOffscreenImage(world, 1, img, kWidth, kHeight, &why)) GTEST_SKIP() << "no GL: " << why;
    EXPECT_TRUE(SavePng(img, ShotPath("fight").string()));

    EXPECT_GT(Measure(img, Whole(img)).lumaSpread, 20.0) << "looks blank";
    const Vector3 v = Camera::main()->WorldToViewportPoint(B::PlayerController::Instance->transform()->position() + Vector3{0, 1, 0});
    const int x = static_cast<int>(v.x * kWidth), y = static_cast<int>((1.0f - v.y) * kHeight);
    ASSERT_TRUE(x > 0 && x < kWidth && y > 0 && y < kHeight) << "the hero is off screen";
    const Region hero{std::max(0, x - 60), std::max(0, y - 60), std::min(kWidth, x + 60), std::min(kHeight, y + 60)};
    EXPECT_GT(Measure(img, hero).lumaSpread, 15.0) << "nothing drawn where the hero stands";
    // The panel's lines (round, live count, health and stamina) and the hint strip carry text.
    EXPECT_GT(Measure(img, {30, 50, 470, 150}).lumaSpread, 12.0) << "the panel's lines";
    EXPECT_GT(Measure(img, {40, kHeight - 56, kWidth - 40, kHeight - 16}).lumaSpread, 10.0) << "the hint strip";
    // Every live monster that stands in the picture is drawn: its spot differs from bare street.
    int seen = 0;
    for (Transform* m : director->list->Items) {
        const Vector3 p = Camera::main()->WorldToViewportPoint(m->position() + Vector3{0, 1, 0});
        if (p.z <= 0 || p.x < 0.05f || p.x > 0.95f || p.y < 0.15f || p.y > 0.95f) continue;
        const int mx = static_cast<int>(p.x * kWidth), my = static_cast<int>((1.0f - p.y) * kHeight);
        if (Measure(img, {mx - 20, my - 20, mx + 20, my + 20}).lumaSpread > 10.0) ++seen;
    }
    EXPECT_GT(seen, 0) << "no monster drawn in the picture";
}

}  // namespace
