// Pictures of the player range, drawn offscreen and saved under screenshots/ in the build tree:
// the rail camera's ride into the stage, the hero firing at the targets with a muzzle flash, and
// the laser. Each is checked for the structure a player expects. Skipped where no GL context can
// be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/content_loader.h"
#include "content/scene_builder.h"
#include "platform/camera/camera.h"
#include "platform/effects/particle_system.h"
#include "platform/input/input_system.h"
#include "platform/render/image_checks.h"
#include "platform/render/keep_gl_driver.h"
#include "platform/render/render.h"
#include "platform/runtime/engine.h"
#include "player/camera/cam_follow.h"
#include "player/controller/player_controller.h"
#include "player/target_body.h"
#include "player_range_scene.h"
#include "pooling/muzzle_flash.h"
#include "pooling/pooled_effect.h"
#include "state/global_data_controller.h"

namespace {

using namespace Engine;
using namespace Brannock::Testing;
namespace B = VeldmarkStudio::Brannock;
namespace Content = VeldmarkStudio::Brannock::Content;

constexpr int kRangeWidth = 1280;
constexpr int kRangeHeight = 720;

std::filesystem::path RangeShotPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(dir);
    return dir / (name + ".png");
}

class PlayerRangePictures : public ::testing::Test {
protected:
    static inline std::unique_ptr<Content::ContentPack> pack;
    World world;

    static void SetUpTestSuite() {
        auto loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR, {.runRegisteredChecks = false});
        ASSERT_TRUE(loaded.ok()) << loaded.Report();
        pack = std::make_unique<Content::ContentPack>(std::move(loaded.pack));
    }
    static void TearDownTestSuite() { pack.reset(); }

    void SetUp() override {
        // These pictures are drawn: a headless run earlier in the process must not leave the
        // effects without particles.
        ParticleSystem::SetHeadless(false);
        world.MakeCurrent();
        std::string error;
        ASSERT_TRUE(Brannock::App::RegisterPlayerRangeScene(world, *pack, &error)) << error;
        world.LoadSceneNow(world.SceneIndex(Brannock::App::kPlayerRangeSceneName));
    }
    void TearDown() override {
        B::GlobalDataController::SelectedWeaponCard = nullptr;
        B::GlobalDataController::SelectedAmmoCard = nullptr;
        B::GlobalDataController::SelectedCharacterCard = nullptr;
    }

    [[nodiscard]] bool Playing() const {
        const GameObject* axis = GameObject::Find(std::string(Content::SceneNames::CameraPositionAxis));
        return axis != nullptr && axis->GetComponent<VeldmarkStudio::Camera::CustomCamFollow>() != nullptr;
    }
    void Step(int frames) { world.StepFrames(frames, 1.0 / 60.0); }
    void UntilPlaying() {
        for (int i = 0; i < 60 * 15 && !Playing(); ++i) Step(1);
        Step(90);  // the brain's blend back to the play camera
    }
    void Key(KeyCode key) {
        InputSystem& input = InputSystem::Install(world);
        input.PushEvent(InputEvent::Key(key, true));
        Step(1);
        input.PushEvent(InputEvent::Key(key, false));
        Step(1);
    }
    // Steps until a muzzle flash is lit (a shot this frame), at most `frames`.
    bool UntilFlash(int frames) {
        for (int i = 0; i < frames; ++i) {
            for (const B::MuzzleFlash* f : world.FindObjectsOfType<B::MuzzleFlash>()) {
                if (f->IsLit()) return true;
            }
            Step(1);
        }
        return false;
    }
    bool Render(FrameImage& img, const std::string& name, std::string& why) {
        if (!RenderOffscreenImage(world, 1, img, kRangeWidth, kRangeHeight, &why)) return false;
        EXPECT_TRUE(SavePng(img, RangeShotPath(name).string())) << name;
        return true;
    }
    // A world point on screen, as image pixels with rows from the top.
    static void OnScreen(Vector3 world, int& x, int& y) {
        const Vector3 v = Camera::main()->WorldToViewportPoint(world);
        x = static_cast<int>(v.x * kRangeWidth);
        y = static_cast<int>((1.0f - v.y) * kRangeHeight);
    }
    // Steps until a shot lands on a target body, at most `frames`.
    bool UntilHit(int frames) {
        const auto damages = [this] {
            int n = 0;
            for (const B::TargetBody* t : world.FindObjectsOfType<B::TargetBody>()) n += t->DamageCount();
            return n;
        };
        const int before = damages();
        for (int i = 0; i < frames; ++i) {
            Step(1);
            if (damages() != before) return true;
        }
        return false;
    }
    // Hides every live pooled effect of the class, so a picture shows what is left without it.
    template <class T>
    void HideEffects() {
        for (T* e : world.FindObjectsOfType<T>()) e->gameObject()->SetActive(false);
    }
    // The hero's spot on screen, as image rows from the top.
    [[nodiscard]] Region AroundPlayer(int half) const {
        const Vector3 v = Camera::main()->WorldToViewportPoint(B::PlayerController::Instance->transform()->position() + Vector3{0, 1, 0});
        const int x = static_cast<int>(v.x * kRangeWidth), y = static_cast<int>((1.0f - v.y) * kRangeHeight);
        return {std::max(0, x - half), std::max(0, y - half), std::min(kRangeWidth, x + half), std::min(kRangeHeight, y + half)};
    }
};

TEST_F(PlayerRangePictures, TheRailCameraRidesIntoTheStage) {
    Step(90);  // a second and a half into the ride
    FrameImage img;
    std::string why;
    if (!Render(img, "player_range_intro", why)) GTEST_SKIP() << "no GL: " << why;
    EXPECT_GT(Measure(img, Whole(img)).lumaSpread, 20.0) << "looks blank";
    // The rail camera looks down the boulevard from high up: the sky at the top, street below.
    EXPECT_GT(Measure(img, TopHalf(img)).luma, Measure(img, BottomHalf(img)).luma - 60.0);
}

TEST_F(PlayerRangePictures, TheHeroFiresAtTheTargetsWithAMuzzleFlash) {
    UntilPlaying();
    ASSERT_TRUE(Playing());
    ASSERT_TRUE(UntilFlash(600)) << "no shot within 10 s";
    FrameImage img;
    std::string why;
    if (!Render(img, "player_range_firing", why)) GTEST_SKIP() << "no GL: " << why;
    EXPECT_GT(Measure(img, Whole(img)).lumaSpread, 20.0) << "looks blank";
    // The hero stands out in the middle of the street, and the panel and the hints carry text.
    EXPECT_GT(Measure(img, AroundPlayer(60)).lumaSpread, 15.0) << "nothing drawn where the hero stands";
    EXPECT_GT(Measure(img, {40, 60, 600, 160}).lumaSpread, 12.0) << "the panel's lines";
}

TEST_F(PlayerRangePictures, TheSniperCarriesTheLaserAndShootsLaserBolts) {
    UntilPlaying();
    Key(KeyCode::Alpha4);  // sniper rifle
    Key(KeyCode::Alpha6);  // laser cells
    ASSERT_TRUE(UntilFlash(600)) << "no shot within 10 s";
    Step(3);  // the bolt on its way
    FrameImage img;
    std::string why;
    if (!Render(img, "player_range_laser", why)) GTEST_SKIP() << "no GL: " << why;
    EXPECT_GT(Measure(img, Whole(img)).lumaSpread, 20.0) << "looks blank";
    // Red of the beam and the bolts near the hero.
    EXPECT_GT(CountNear(img, AroundPlayer(260), 230, 50, 50, 70), 30) << "no laser red near the hero";
}

// The hit itself: with the blood hidden, the picture with the impact and the one without it differ
// only in a small bright spray at the hit point, never a patch as large as the body struck.
TEST_F(PlayerRangePictures, AHitSparksBrieflyAtThePointStruck) {
    UntilPlaying();
    ASSERT_TRUE(UntilHit(600)) << "no hit within 10 s";
    // The newest impact is this hit's; older ones and the blood would blur the comparison.
    B::Impact* impact = nullptr;
    for (B::Impact* e : world.FindObjectsOfType<B::Impact>()) {
        if (e->PoolObjectState() == B::PoolObjectState::Spwaned && (impact == nullptr || e->elapsed() < impact->elapsed())) impact = e;
    }
    ASSERT_NE(impact, nullptr) << "the hit left no impact";
    for (B::Impact* e : world.FindObjectsOfType<B::Impact>()) {
        if (e != impact) e->gameObject()->SetActive(false);
    }
    HideEffects<B::BloodDropImpact>();
    const Vector3 hit = impact->transform()->position();
    // Both pictures of the same instant: frozen, the render's own step moves nothing.
    world.time().timeScale = 0.0f;
    FrameImage with;
    std::string why;
    if (!Render(with, "player_range_impact", why)) GTEST_SKIP() << "no GL: " << why;
    impact->gameObject()->SetActive(false);
    HideEffects<B::BloodDropImpact>();
    FrameImage without;
    ASSERT_TRUE(RenderOffscreenImage(world, 1, without, kRangeWidth, kRangeHeight, &why)) << why;
    world.time().timeScale = 1.0f;

    int hx = 0, hy = 0, ex = 0, ey = 0;
    OnScreen(hit, hx, hy);
    OnScreen(hit + Camera::main()->transform()->right() * 0.8f, ex, ey);
    const int body = std::max(4, std::abs(ex - hx));  // the body's width on screen, in pixels
    const Region near{std::max(0, hx - 3 * body), std::max(0, hy - 3 * body), std::min(kRangeWidth, hx + 3 * body),
                      std::min(kRangeHeight, hy + 3 * body)};
    int brighter = 0, x0 = kRangeWidth, y0 = kRangeHeight, x1 = -1, y1 = -1;
    for (int y = near.y0; y < near.y1; ++y) {
        for (int x = near.x0; x < near.x1; ++x) {
            const std::uint8_t* a = with.Pixel(x, y);
            const std::uint8_t* b = without.Pixel(x, y);
            if (a[0] + a[1] + a[2] < b[0] + b[1] + b[2] + 90) continue;
            ++brighter;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    EXPECT_GE(brighter, 3) << "no spark at the hit point (" << hx << ", " << hy << ")";
    // A spray of sparks stays within the body's width and lights a scatter of pixels; a flat blot
    // the size of the body would light several times as many.
    EXPECT_LE(x1 - x0, body) << "the impact spreads wider than the body it struck";
    EXPECT_LE(y1 - y0, body) << "the impact spreads taller than the body is wide";
    EXPECT_LT(brighter, body * body / 4) << "the impact covers the body instead of sparking off it";
}

}  // namespace
