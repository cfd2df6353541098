// A picture of the first map's stage with a coin, an XP orb and a gem lying in view, the bag
// button and the pick-up counter at the top right, and one with the bag popup open; drawn
// offscreen at the two screen shapes the game is played on and saved under screenshots/ in the
// build tree. Skipped without a GL context.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cards/damage_calculator.h"
#include "content/content_loader.h"
#include "content/scene_builder.h"
#include "platform/camera/camera.h"
#include "platform/math/ray.h"
#include "platform/random/random.h"
#include "platform/render/image_checks.h"
#include "platform/render/keep_gl_driver.h"
#include "platform/render/render.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_builder.h"
#include "progression/field_items_builder.h"
#include "progression/item_bag_builder.h"
#include "progression/item_manager.h"
#include "progression/ui_item_bag.h"
#include "state/global_data_controller.h"
#include "state/spawn_position_controller.h"

namespace {

namespace B = VeldmarkStudio::Brannock;
namespace Content = B::Content;
using namespace Brannock::Testing;
using G = B::GlobalDataController;
using Kind = B::ItemSetting::FieldItem;

// Existing folders are no error to create_directories, so both screen shapes can ask for a path
// without preparing the folder.
std::filesystem::path ShotPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(dir);
    return dir / (name + ".png");
}

// Where a viewport point's ray meets the ground.
Engine::Vector3 GroundAt(Engine::Camera& camera, Engine::Vector2 viewport) {
    const Engine::Ray ray = camera.ViewportPointToRay(viewport);
    // The ground is the plane y = 0, so the distance along the ray solves origin.y + t *
    // direction.y = 0: from a height of 10 with a slope of -0.5, t is 20. A level or rising ray
    // has no such point ahead, and a nearly level one would give a huge distance, so both take the
    // point at t = 10 instead.
    const float t = ray.direction.y < -1e-4f ? -ray.origin.y / ray.direction.y : 10.0f;
    return ray.origin + ray.direction * t;
}

class FieldItemsPicture : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    // These are static fields that outlive the world, so the coins and XP put in the bag for one
    // screen shape would still be there when the next one starts.
    void TearDown() override {
        G::CurrentRound = 0;
        G::StageGainedCoin = G::StageGainedXP = G::StageGainedGem = 0;
    }
};

TEST_P(FieldItemsPicture, PickUpsGlowOnTheStageUnderTheBagAndTheCounter) {
    const auto [width, height] = GetParam();
    auto loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR);
    ASSERT_TRUE(loaded.ok()) << loaded.Report();
    const std::vector<B::ItemSetting> items = B::CopyItemSettings(loaded.pack.items);
    ASSERT_EQ(items.size(), 3u);

    Engine::World world;
    world.MakeCurrent();
    // A fixed seed makes the scheduler's random choices repeat from run to run, so pictures can be
    // compared.
    Engine::Random::InitState(4);
    const std::vector<std::string> maps{"2.Brannock-Downtown"};
    ASSERT_TRUE(Content::RegisterStageScenes(world, BRANNOCK_CONTENT_DIR, maps).empty());
    world.LoadSceneNow(world.SceneIndex(maps[0]));
    world.StepFrames(2);

    Engine::Camera* camera = Engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    world.BeginConstruction();
    world.CreateGameObject("DamageCalculator")->AddComponent<B::DamageCalculator>();
    Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas();
    const B::ItemBagParts bag = B::BuildItemBag(canvas->transform());
    B::FieldItemsSetup setup;
    setup.items = items;
    setup.spawnPositions = Engine::FindObjectOfType<B::SpawnPositionController>();
    setup.camera = camera;
    setup.stageIndex = 0;
    B::ItemManager* manager = B::BuildFieldItems(setup);
    world.EndConstruction();
    // BuildItemBag hands back a null counter when another one is still alive, so this also shows
    // that the world began without one.
    ASSERT_NE(bag.counter, nullptr);
    world.StepFrames(1);
    manager->RunSchedulerForMakeItem();  // the counter shows the round's four

    struct Lay {
        Kind kind;
        Engine::Vector2 viewport;
    };
    // Viewport fractions keep the three in view at both screen shapes. At 1280x720 the coin's and
    // the gem's columns are about 180 pixels apart, so their boxes of 80 pixels further down do
    // not overlap.
    const Lay lays[] = {{Kind::Coin, {0.43f, 0.5f}}, {Kind::Exp, {0.5f, 0.32f}}, {Kind::Gem, {0.57f, 0.5f}}};
    std::vector<Engine::GameObject*> made;
    for (const Lay& lay : lays) {
        Engine::GameObject* spot = world.CreateGameObject("Spot");
        spot->transform()->SetPosition(GroundAt(*camera, lay.viewport));
        // Made by direct calls, the coin and the XP orb do not wait for the scheduler, which stops
        // at two on the ground.
        made.push_back(lay.kind == Kind::Gem ? manager->MakeGem(spot->transform()->position()) : manager->MakeItem(lay.kind, spot->transform()));
        ASSERT_NE(made.back(), nullptr);
    }
    world.StepFrames(20);

    Engine::FrameImage img;
    std::string why;
    // Only this first render may skip the test; once it has worked, a failure of the second one is
    // an error.
    if (!Engine::RenderOffscreenImage(world, 1, img, width, height, &why)) GTEST_SKIP() << "no GL: " << why;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    EXPECT_TRUE(Engine::SavePng(img, ShotPath("field_items_" + size).string()));
    EXPECT_GT(Measure(img, Whole(img)).lumaSpread, 20.0) << "looks blank";
    // Each pick-up shows in its own colour where it lies.
    struct Look {
        int r, g, b;
    };
    // The order has to match lays, because the loop pairs colours and pick-ups by index.
    const Look looks[] = {{255, 200, 40}, {158, 230, 102}, {69, 177, 255}};  // coin gold, XP green, gem blue
    for (std::size_t i = 0; i < made.size(); ++i) {
        const Engine::Vector3 v = camera->WorldToViewportPoint(made[i]->transform()->position() + Engine::Vector3{0.0f, 0.8f, 0.0f});
        const int x = static_cast<int>(v.x * static_cast<float>(width));
        // Viewport y grows upwards and image rows grow downwards, hence the flip: at 1280x720 the
        // viewport point (0.5, 0.25) is pixel (640, 540).
        const int y = static_cast<int>((1.0f - v.y) * static_cast<float>(height));
        const int r = height / 18;
        EXPECT_GT(CountNear(img, {x - r, y - r, x + r, y + r}, looks[i].r, looks[i].g, looks[i].b, 70), 20) << "pick-up " << i;
    }
    // The bag and the counter at the top right.
    const float s = static_cast<float>(height) / 720.0f;
    // Lengths are given for a height of 720: at 1080 the factor is 1.5, so 340 becomes 510.
    const auto px = [s](float v) { return static_cast<int>(v * s); };
    const Region topRight{width - px(340.0f), 0, width, px(140.0f)};
    EXPECT_GT(Measure(img, topRight).lumaSpread, 25.0) << "the bag button and the counter";

    // The bag popup over the stage.
    world.MakeCurrent();
    bag.bag->AddCoin(20);
    bag.bag->AddXP(10);
    Engine::GameObject::Find(B::kItemBagButtonName)->GetComponent<Engine::UI::Button>()->onClick.Invoke();
    world.StepFrames(30);
    Engine::FrameImage popup;
    ASSERT_TRUE(Engine::RenderOffscreenImage(world, 1, popup, width, height, &why)) << why;
    EXPECT_TRUE(Engine::SavePng(popup, ShotPath("item_bag_popup_" + size).string()));
    const Region middle{width / 2 - px(200.0f), height / 2 - px(150.0f), width / 2 + px(200.0f), height / 2 + px(150.0f)};
    EXPECT_GT(Measure(popup, middle).lumaSpread, 20.0) << "the popup's rows";
    // The left eighth lies outside the popup's middle region and away from the bag button, so the
    // drop in brightness there comes from the backdrop. The same strip of the first picture is the
    // measure.
    EXPECT_LT(Measure(popup, {0, 0, width / 8, height}).luma, Measure(img, {0, 0, width / 8, height}).luma)
        << "the backdrop darkens the stage";
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, FieldItemsPicture, ::testing::Values(std::pair{1280, 720}, std::pair{2340, 1080}));

}  // namespace
