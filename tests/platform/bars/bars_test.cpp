// The bar package: values and fill, the follow component through the main camera, and what
// the renderer reads.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/bars/bars.h"
#include "platform/camera/camera.h"
#include "platform/runtime/engine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

// Checks a bar built from three components on one object: Bar holds the numbers, BarFollowObject
// turns a world position into a screen position, and BarFilledRenderer gathers both into a
// BarDrawable. The fixture supplies the tagged main camera that following depends on. Following is
// worked out during a frame, so those tests step the world before they read the drawable, while
// colour, opacity and activation are read back with no frame between.
class BarsTest : public WorldTest {
protected:
    Camera* camera = nullptr;
    void SetUp() override {
        Screen::SetSize(1280, 720);
        GameObject* cam = Make("Main Camera");
        cam->SetTag("MainCamera");
        // Ten units back from the origin, facing along +z, so an object at the origin projects to
        // the middle of the 1280 x 720 screen.
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
    }
    struct Parts {
        Bar* bar;
        BarFollowObject* follow;
        BarFilledRenderer* renderer;
    };
    Parts MakeBar(const char* name) {
        GameObject* go = Make(name);
        // Braced initialisers are evaluated left to right, so the Bar is attached first and the
        // renderer last. RendererAddedBeforeItsBarStillFindsIt covers the opposite order.
        return {go->AddComponent<Bar>(), go->AddComponent<BarFollowObject>(), go->AddComponent<BarFilledRenderer>()};
    }
};

TEST(BarValue, FillIsClampedButTheValueIsKeptAsGiven) {
    World world;
    Bar* bar = world.CreateGameObject("bar")->AddComponent<Bar>();
    struct Case {
        int current;
        int maximum;
        float fill;
    };
    // Fill is current / maximum held within 0 to 1: -30/100 gives 0 and 150/100 gives 1. A maximum
    // of 0 gives 0 instead of dividing by it.
    const Case cases[] = {{50, 100, 0.5f}, {0, 100, 0.0f}, {-30, 100, 0.0f}, {150, 100, 1.0f}, {5, 0, 0.0f}, {7, 7, 1.0f}};
    for (const Case& c : cases) {
        bar->SetMaximum(c.maximum);
        bar->SetCurrent(c.current);
        EXPECT_EQ(bar->fill(), c.fill) << c.current << "/" << c.maximum;
        EXPECT_EQ(bar->current(), c.current);
    }
    // Value first, then a larger maximum (the stamina bar's order): the value survives.
    bar->SetMaximum(100);
    bar->SetCurrent(150);
    // Had SetCurrent cut the value to the old maximum of 100, the fill here would be 100/150,
    // about 0.67, instead of 1.
    bar->SetMaximum(150);
    EXPECT_EQ(bar->current(), 150);
    EXPECT_EQ(bar->fill(), 1.0f);
}

TEST_F(BarsTest, FollowKeepsTheBarOverItsObjectThroughTheMainCamera) {
    const Parts hp = MakeBar("HP");
    GameObject* player = Make("Player");
    // Clears the world offset so the bar's centre must land exactly on the object's projection.
    hp.follow->SetWorldOffset({0, 0, 0});
    hp.follow->SetFollowObject(player);
    Frames(1);
    BarDrawable d = hp.renderer->drawable();
    EXPECT_TRUE(d.visible);
    EXPECT_NEAR(d.center.x, 640.0f, 1e-3f);
    EXPECT_NEAR(d.center.y, 360.0f, 1e-3f);
    // Worked out from the target position before the player moves there; the camera stays still,
    // so the bar has to arrive at this point after one frame.
    const Vector3 expected = camera->WorldToScreenPoint({3, 1, 0});
    player->transform()->SetPosition({3, 1, 0});
    Frames(1);
    d = hp.renderer->drawable();
    EXPECT_NEAR(d.center.x, expected.x, 1e-3f);
    EXPECT_NEAR(d.center.y, expected.y, 1e-3f);
    EXPECT_GT(d.center.x, 640.0f);
    // Behind the camera: hidden.
    player->transform()->SetPosition({0, 0, -20});
    Frames(1);
    EXPECT_FALSE(hp.renderer->drawable().visible);
}

// The world offset is added before projection and the screen offset after it, in pixels. The
// expected height is therefore the projection of (0, 2, 0) plus 10, whatever the distance to the
// camera.
TEST_F(BarsTest, OffsetsMoveTheBarAboveTheHead) {
    const Parts hp = MakeBar("HP");
    GameObject* player = Make("Player");
    hp.follow->SetFollowObject(player);
    hp.follow->SetWorldOffset({0, 2, 0});
    hp.follow->SetScreenOffset({0, 10});
    Frames(1);
    const Vector3 head = camera->WorldToScreenPoint({0, 2, 0});
    EXPECT_NEAR(hp.follow->screenPosition().y, head.y + 10.0f, 1e-3f);
}

TEST_F(BarsTest, FollowingADestroyedObjectOrWithoutACameraHidesTheBar) {
    const Parts hp = MakeBar("HP");
    GameObject* monster = Make("Monster");
    hp.follow->SetFollowObject(monster);
    Frames(1);
    EXPECT_TRUE(hp.renderer->drawable().visible);
    Object::Destroy(monster);
    Frames(2);
    EXPECT_FALSE(hp.renderer->drawable().visible);
    // The follow component must report null for a destroyed target, not hand out a stale pointer.
    EXPECT_EQ(hp.follow->followObject(), nullptr);

    GameObject* other = Make("Other");
    hp.follow->SetFollowObject(other);
    Frames(1);
    EXPECT_TRUE(hp.renderer->drawable().visible);
    // Deactivating the only tagged camera leaves no main camera to project through, although the
    // followed object is still alive.
    camera->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_FALSE(hp.renderer->drawable().visible);
}

TEST_F(BarsTest, RendererReportsFillColourAndIsListedWhileEnabled) {
    const Parts ammo = MakeBar("Ammo");
    GameObject* player = Make("Player");
    ammo.follow->SetFollowObject(player);
    ammo.bar->SetMaximum(10);
    ammo.bar->SetCurrent(3);
    const Color own = ammo.renderer->barColor();
    ammo.renderer->SetBarColor(Color{1, 0, 0, 1});
    Frames(1);
    BarDrawable d = ammo.renderer->drawable();
    EXPECT_NEAR(d.fill, 0.3f, 1e-6f);
    EXPECT_EQ(d.barColor, (Color{1, 0, 0, 1}));
    // No frame is stepped before the next read, so the drawable has to take the colour as it
    // stands at the call.
    ammo.renderer->SetBarColor(own);
    EXPECT_EQ(ammo.renderer->drawable().barColor, own);

    // Held by reference, so the second search below sees the list after the deactivation, not a
    // copy taken before it.
    const auto& enabled = BarFilledRenderer::Enabled();
    EXPECT_NE(std::find(enabled.begin(), enabled.end(), ammo.renderer), enabled.end());
    // Deactivation has to take the renderer off the list at once, as no frame runs before the
    // search.
    ammo.renderer->gameObject()->SetActive(false);
    EXPECT_EQ(std::find(enabled.begin(), enabled.end(), ammo.renderer), enabled.end());
    EXPECT_FALSE(ammo.renderer->drawable().visible);
}

TEST_F(BarsTest, BarsFadeWithTheCanvasGroupsAboveThem) {
    // The head-up display's group fades the three bars in and out together.
    GameObject* hud = Make("PlayerCanvas");
    hud->AddComponent<UI::RectTransform>();
    auto* group = hud->AddComponent<UI::CanvasGroup>();
    GameObject* barObject = Make("HP_Bar", hud->transform());
    barObject->AddComponent<UI::RectTransform>();
    barObject->AddComponent<Bar>();
    auto* renderer = barObject->AddComponent<BarFilledRenderer>();
    // The renderer's own opacity multiplies with the group's alpha: 0.5 * 0.5 = 0.25. A product of
    // 0 also makes the bar invisible, so there is nothing to draw.
    renderer->SetOpacity(0.5f);
    struct Case {
        float groupAlpha;
        float opacity;
        bool visible;
    };
    const Case cases[] = {{1.0f, 0.5f, true}, {0.5f, 0.25f, true}, {0.0f, 0.0f, false}};
    for (const Case& c : cases) {
        // The alpha is read when drawable() is called; no frame is needed for the parent's change
        // to reach the bar.
        group->SetAlpha(c.groupAlpha);
        const BarDrawable d = renderer->drawable();
        EXPECT_FLOAT_EQ(d.opacity, c.opacity) << c.groupAlpha;
        EXPECT_EQ(d.visible, c.visible) << c.groupAlpha;
    }
}

TEST_F(BarsTest, RendererAddedBeforeItsBarStillFindsIt) {
    GameObject* go = Make("Stamina");
    auto* renderer = go->AddComponent<BarFilledRenderer>();
    auto* bar = go->AddComponent<Bar>();
    // There is no follow component on this object, so the position set here stays as the bar's
    // centre.
    renderer->SetScreenPosition({100, 50});
    bar->SetMaximum(100);
    bar->SetCurrent(25);
    Frames(1);
    const BarDrawable d = renderer->drawable();
    EXPECT_NEAR(d.fill, 0.25f, 1e-6f);
    EXPECT_EQ(d.center, Vector2(100, 50));
    EXPECT_TRUE(d.visible);
}

TEST_F(BarsTest, CopiesOfABarTemplateAreIndependent) {
    const Parts original = MakeBar("HP");
    original.bar->SetMaximum(50);
    original.renderer->SetBarColor(Color::red());
    // The copy is made after the maximum and the colour are set, so it should carry both over. The
    // later SetCurrent on the copy must not reach the original.
    GameObject* copy = Engine::Instantiate(*original.bar->gameObject());
    ASSERT_NE(copy, nullptr);
    Bar* bar = copy->GetComponent<Bar>();
    auto* renderer = copy->GetComponent<BarFilledRenderer>();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(bar->maximum(), 50);
    EXPECT_EQ(renderer->barColor(), Color::red());
    bar->SetCurrent(10);
    Frames(1);
    // 10 / 50 = 0.2. A renderer still tied to the original bar would show 100 / 50, clamped to 1.
    EXPECT_NEAR(renderer->drawable().fill, 0.2f, 1e-6f);  // its own bar, not the original's
    // The original still has its initial value of 100: lowering its maximum to 50 did not cut it.
    EXPECT_EQ(original.bar->current(), 100);
}

}  // namespace
