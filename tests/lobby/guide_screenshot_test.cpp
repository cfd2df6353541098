// A picture of the approach guide over the first map's stage, the card sliding in and both of
// the monster's resistances listed.
#include <gtest/gtest.h>

#include "content/content_loader.h"
#include "content/scene_builder.h"
#include "content/scene_layout.h"
#include "lobby/guide/guide_builder.h"
#include "lobby/guide/ui_guide_presenter.h"
#include "lobby_pictures.h"
#include "monsters/monster_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/ui_builder.h"
#include "state/map_setting.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock {
namespace {

using ::Brannock::Testing::Measure;
using Testing::Near;

class GuidePicture : public ::Brannock::Testing::WorldTest {};

TEST_F(GuidePicture, TheGuideOverTheFirstStage) {
    // The pack owns the maps and monsters, so this result must stay alive as long as the raw
    // pointers taken from it below, such as jeff.
    Content::LoadResult loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR, {.runRegisteredChecks = false});
    ASSERT_TRUE(loaded.ok()) << loaded.Report();
    const Content::SceneLayoutSet layouts = Content::LoadSceneLayouts(BRANNOCK_CONTENT_DIR);
    const std::string map = loaded.pack.maps[0]->name;
    const Content::SceneLayout* layout = layouts.Find(map);
    ASSERT_NE(layout, nullptr) << map;
    const MonsterSettings* jeff = nullptr;
    for (const auto& m : loaded.pack.monsters) {
        if (m->MonsterId() == MonsterSettings::MonsterID::Jeff) jeff = m.get();
    }
    ASSERT_NE(jeff, nullptr);

    UIGuidePresenter* guide = nullptr;
    // The builder runs inside LoadSceneNow, not here. It captures by reference, so the layout,
    // jeff and guide must still be in scope then, and guide stays null until the scene has been
    // loaded.
    world.RegisterScene(map, [&] {
        (void)Content::BuildStageScene(*layout);
        // Sprites are registered before the canvas and the guide are built, so that they are there
        // for the images that use them.
        Engine::UI::RegisterBuiltInSprites(Engine::UI::SpriteRegistry::Install(world));
        auto* canvas = Engine::UI::CreateCanvas("Canvas");
        const MonsterSettings* named[] = {jeff};
        guide = BuildNamedMonsterGuide(canvas->transform(), named);
    });
    world.LoadSceneNow(world.SceneIndex(map));
    Frames(2);
    ASSERT_NE(guide, nullptr);
    guide->AtCountdownEnd(jeff, 2);
    Frames(100);  // the card has slid to its place and both resistances are up

    Engine::FrameImage img;
    std::string why;
    if (!Testing::Shoot(world, "named_monster_guide", img, why)) GTEST_SKIP() << "no GL: " << why;
    const int w = img.width, h = img.height;
    // The red looked for in the picture, written out by the test itself; if the guide's colour
    // changes, this must change with it.
    const Engine::Color danger{0.92f, 0.26f, 0.22f, 1.0f};
    EXPECT_GT(Near(img, {w / 2, 0, w, h / 2}, danger, 40), 1500) << "the heading and the monster's card, top right";
    // The stage is drawn in this quarter and may hold a little red of its own, so the check sets a
    // limit instead of asking for none.
    EXPECT_LT(Near(img, {0, h / 2, w / 2, h}, danger, 20), 200) << "nothing of the guide bottom left";
    EXPECT_GT(Measure(img, {0, h / 2, w / 2, h}).lumaSpread, 8.0) << "the stage shows behind";

    // The same moment on a desktop and on phones: the guide stays in the top right corner, whole.
    const struct {
        int width, height;
    } shapes[] = {{1280, 720}, {1920, 1080}, {2340, 1080}};
    for (const auto& shape : shapes) {
        const std::string file = "named_monster_guide_" + std::to_string(shape.width) + "x" + std::to_string(shape.height);
        SCOPED_TRACE(file);
        Engine::OffscreenRenderer renderer;
        // The first shot has already shown that rendering works here, so failing to open is an
        // error now and no reason to skip.
        ASSERT_TRUE(renderer.Open(shape.width, shape.height, &why)) << why;
        ASSERT_TRUE(renderer.Render(world, 1, img));
        EXPECT_TRUE(Engine::SavePng(img, Testing::ShotPath(file).string()));
        const int sw = img.width, sh = img.height;
        EXPECT_GT(Near(img, {sw / 2, 0, sw, sh / 2}, danger, 40), 1500) << "the heading and the monster's card, top right";
        EXPECT_LT(Near(img, {0, sh / 2, sw / 2, sh}, danger, 20), 200) << "nothing of the guide bottom left";
        const Engine::UI::RectTransform* rect = guide->GetComponent<Engine::UI::RectTransform>();
        ASSERT_NE(rect, nullptr);
        // Read after this size has been rendered, because the rectangle is compared with the width
        // and height of the same image.
        const Engine::Rect r = rect->GetScreenRect();
        EXPECT_GE(r.x, 0.0f);
        // Half a pixel allows for rounding when the canvas is scaled: at a width of 2340 the right
        // edge may reach 2340.5.
        EXPECT_LE(r.x + r.width, static_cast<float>(sw) + 0.5f) << "the guide is whole on screen";
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.y + r.height, static_cast<float>(sh) + 0.5f);
    }
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
