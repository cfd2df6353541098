// Pictures drawn offscreen, checked for what a player would see. Skipped where no GL context can
// be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <string>
#include <tuple>

#include "platform/bars/bars.h"
#include "platform/damagetext/damage_text.h"
#include "platform/effects/effect_presets.h"
#include "platform/input/input_system.h"
#include "platform/input/joystick.h"
#include "platform/effects/particle_system.h"
#include "platform/render/keep_gl_driver.h"
#include "platform/render/render_fixture.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/ui_builder.h"

namespace {
using namespace Engine;
using namespace Brannock::Testing;

// Shared scene pieces for the picture tests. Each test builds its objects inside Scene, keeps
// pointers to whatever it wants to change later, draws into a FrameImage and then judges regions
// of pixels by mean colour or by counting pixels near a colour. Most tests draw twice with a
// single thing changed between the pictures, so lighting and background cancel out. Thresholds are
// loose on purpose: they tell drawn from not drawn and do not pin exact pixels.
class OffscreenImageTest : public RenderTest {
protected:
    // Every object made here is named "Solid", and the bar test looks its body up by that name.
    // The material is shared with the caller, who can keep a MaterialPtr and change the look
    // between two draws.
    static MeshRenderer* Solid(PrimitiveType type, Vector3 at, Vector3 size, MaterialPtr m) {
        auto* g = GameObject::Create("Solid");
        g->transform()->SetPosition(at);
        auto* r = g->AddComponent<MeshRenderer>(type, size);
        r->SetSharedMaterial(std::move(m));
        return r;
    }
    // A body outdoors and a damage-number manager whose "critical" style is a steady, large yellow.
    void NumbersOverABody(DamageTextManager*& numbers, Transform*& target) {
        Scene([&] {
            Outdoors();
            target = Solid(PrimitiveType::Capsule, {0, 1, 0}, {0.8f, 2, 0.8f}, Material::Create("Body"))->transform();
            numbers = GameObject::Create("Damage Numbers")->AddComponent<DamageTextManager>();
            DamageTextStyle critical;
            // Equal start and end colours keep the hue fixed over the number's life. 0.85 * 255 is
            // about 217, which is why the tests below count pixels near 255, 217, 0.
            critical.color = critical.endColor = Color{1.0f, 0.85f, 0.0f, 1};
            critical.fontSize = 48.0f;
            critical.popScale = 1.0f;
            // Five seconds is far longer than the few frames a test draws, so the number is still
            // alive when the picture is taken.
            critical.lifetime = 5.0f;
            critical.fadeStart = 0.9f;
            numbers->SetStyle("critical", critical);
        });
    }
    // A camera level with the horizon, so the sky fills the top half and the ground the bottom.
    void Outdoors() {
        Sun();
        Ground();
        MainCamera({0, 1.5f, -8}, {0, 1.5f, 0});
    }
};

TEST_F(OffscreenImageTest, SkyOnTopGroundBelowAndNotBlank) {
    Scene([&] { Outdoors(); });
    FrameImage img;
    BRANNOCK_DRAW_OR_SKIP(img);
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    // The top and bottom thirds are measured and the middle one left out, so the horizon band
    // mixes into neither mean. At 360 rows that is 0 to 119 and 240 to 359.
    const RegionStats sky = Measure(img, {0, 0, kWidth, kHeight / 3});
    const RegionStats ground = Measure(img, {0, kHeight * 2 / 3, kWidth, kHeight});
    EXPECT_GT(sky.b, sky.r + 20) << "sky should be blue";
    EXPECT_GT(ground.g, ground.b + 20) << "ground should be green";
    EXPECT_GT(sky.luma, 120.0);
}

// Ground without an outline sharing a batch with an outlined prop: the play camera looks down on
// it, so the picture is ground from edge to edge except for the prop on the right.
TEST_F(OffscreenImageTest, PlainGroundBesideAnOutlinedPropShowsItsColourAndNoStreak) {
    // Held outside the lambda so the loop can swap the shader on the very material the ground box
    // already uses, without rebuilding the scene.
    MaterialPtr ground;
    Light* sun = nullptr;
    Scene([&] {
        sun = Sun();
        ground = Material::Create("Dirt", Color{0.8f, 0.2f, 0.2f, 1}, ShaderKind::Lit);
        // One unit thick and centred at -0.5, so its top face lies at y = 0. It reaches from z =
        // -20 to z = 60, far enough to fill the view.
        Solid(PrimitiveType::Box, {0, -0.5f, 20}, {60, 1, 80}, ground);
        Solid(PrimitiveType::Box, {8, 1, 10}, {2, 2, 2}, Material::Create("Barn", Color{0.2f, 0.2f, 0.8f, 1}));
        MainCamera({0, 16, -12}, {0, 0, 0});
    });
    struct Case {
        const char* name;
        ShaderKind shader;
        bool followsTheSun;
    };
    const Case cases[] = {{"Lit", ShaderKind::Lit, true}, {"Unlit", ShaderKind::Unlit, false}, {"Toon, no outline", ShaderKind::Toon, true}};
    const Region middle{kWidth / 2 - 40, kHeight / 2 - 20, kWidth / 2 + 40, kHeight / 2 + 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ground->SetShader(c.shader);
        // The premise of the test: after the shader change, Toon included, this ground must still
        // have no outline, or the picture would prove nothing about plain instances.
        ASSERT_EQ(ground->outlineWidth(), 0.0f);
        // The previous case ended with the sun at zero, so each case has to switch it back on
        // first.
        sun->SetIntensity(1.0f);
        FrameImage img;
        BRANNOCK_DRAW_OR_SKIP(img, 1);
        const RegionStats m = Measure(img, middle);
        // The material is 204 red against 51 green and blue, a gap of 153; asking for 80 leaves
        // room for shading.
        EXPECT_GT(m.r, m.g + 80.0) << "the ground's red, not the grey behind it";
        EXPECT_GT(m.r, m.b + 80.0);
        // A stray instance shows as a thin upright streak: the centre column must match the
        // columns either side of it, top to bottom.
        const RegionStats centre = Measure(img, {kWidth / 2, 0, kWidth / 2 + 1, kHeight});
        // Each strip is one pixel wide and averaged over the full height. A streak in the centre
        // column would pull its mean away from both neighbours six pixels off, while plain ground
        // gives nearly the same value in all three.
        for (const int dx : {-6, 6}) {
            const RegionStats side = Measure(img, {kWidth / 2 + dx, 0, kWidth / 2 + dx + 1, kHeight});
            EXPECT_NEAR(centre.r, side.r, 3.0) << "column " << kWidth / 2 + dx;
            EXPECT_NEAR(centre.g, side.g, 3.0) << "column " << kWidth / 2 + dx;
            EXPECT_NEAR(centre.b, side.b, 3.0) << "column " << kWidth / 2 + dx;
        }
        sun->SetIntensity(0.0f);
        FrameImage dark;
        BRANNOCK_DRAW_OR_SKIP(dark, 1);
        // Same region, same camera, only the sun differs, so the drop in brightness is the light's
        // share alone.
        const double drop = m.luma - Measure(dark, middle).luma;
        if (c.followsTheSun) {
            EXPECT_GT(drop, 20.0) << "shaded by the sun";
        } else {
            EXPECT_NEAR(drop, 0.0, 1.0) << "flat colour whatever the light";
        }
    }
}

TEST_F(OffscreenImageTest, OutlineTakesTheMaterialColourAndWidth) {
    MaterialPtr m;
    Scene([&] {
        Outdoors();
        m = Material::Create("Monster", Color{0.8f, 0.8f, 0.8f, 1});
        Solid(PrimitiveType::Capsule, {0, 1.5f, 0}, {1, 2, 1}, m);
    });
    // Level 4's magenta is nowhere else in the picture.
    m->SetColor(MaterialProperty::OutlineColor, Color{1.0f, 5.0f / 255.0f, 222.0f / 255.0f, 1});
    // Colour and width are both set after the scene is built, so this also shows that a material
    // already in use picks up changed properties.
    m->SetFloat(MaterialProperty::Outline, 0.08f);
    FrameImage with;
    BRANNOCK_DRAW_OR_SKIP(with);
    // A tolerance of 40 takes in red from 215, green up to 45 and blue from 182, which admits edge
    // pixels slightly blended with their surroundings.
    const int outlined = CountNear(with, Whole(with), 255, 5, 222, 40);
    EXPECT_GT(outlined, 400);

    m->SetFloat(MaterialProperty::Outline, 0.0f);
    FrameImage without;
    BRANNOCK_DRAW_OR_SKIP(without);
    // The magenta is still set on the material; only the width went to zero. No such pixel may
    // remain, which also proves that the first count came from the outline.
    EXPECT_EQ(CountNear(without, Whole(without), 255, 5, 222, 40), 0);
}

TEST_F(OffscreenImageTest, FogPullsFarSolidsTowardsTheFogColour) {
    Scene([&] {
        Outdoors();
        // Unlit, so the fog-free wall shows its own colour of about 230, 26, 26 and the sun plays
        // no part in the comparison.
        Solid(PrimitiveType::Box, {0, 3, 60}, {30, 6, 1}, Material::Create("Wall", Color{0.9f, 0.1f, 0.1f, 1}, ShaderKind::Unlit));
        RenderSettings::SetFogColor(Color{0.5f, 0.5f, 0.5f, 1});
        RenderSettings::SetFogDensity(0.03f);
        // Colour and density are set beforehand with the fog off, leaving the switch as the only
        // difference between the two pictures.
        RenderSettings::SetFog(false);
    });
    // The wall's middle, just above the horizon.
    const Region wall{kWidth / 2 - 10, kHeight / 2 - 12, kWidth / 2 + 10, kHeight / 2 - 4};
    FrameImage clear;
    BRANNOCK_DRAW_OR_SKIP(clear);
    // The RenderSettings calls name no world, so this one is made current again before the setting
    // is changed.
    world.MakeCurrent();
    RenderSettings::SetFog(true);
    FrameImage foggy;
    BRANNOCK_DRAW_OR_SKIP(foggy);
    const RegionStats a = Measure(clear, wall);
    const RegionStats b = Measure(foggy, wall);
    EXPECT_GT(a.r, 200.0);
    EXPECT_LT(a.g, 60.0);
    // The fog colour is 0.5 * 255, about 128. Within 25 of it, red has to fall from about 230 to
    // 153 or less, and green has to climb from about 26 to at least 103.
    EXPECT_NEAR(b.r, 128.0, 25.0) << "dense fog at 60 units leaves little of the red";
    EXPECT_NEAR(b.g, 128.0, 25.0);
}

TEST_F(OffscreenImageTest, BlobShadowDarkensTheGroundOnlyWhileSwitchedOn) {
    LightProjector* blob = nullptr;
    Scene([&] {
        Sun();
        // A light grey ground, about 178 per channel before lighting, leaves plenty of room for
        // the shadow to darken it.
        Ground({0.7f, 0.7f, 0.7f, 1});
        MainCamera({0, 6, -6}, {0, 0, 0});
        auto* p = GameObject::Create("Blob Shadow");
        p->transform()->SetPosition({0, 2, 0});
        // Pitched by 90 degrees so the projector faces straight down from two units up, at the
        // origin the camera also looks at. The blob therefore lands in the middle of the picture.
        p->transform()->SetEulerAngles({90, 0, 0});
        blob = p->AddComponent<LightProjector>(LightProjector::Mode::Shadow, 1.0f);
        blob->SetColor(Color{0, 0, 0, 0.8f});
    });
    const Region centre{kWidth / 2 - 15, kHeight / 2 - 15, kWidth / 2 + 15, kHeight / 2 + 15};
    const Region aside{20, kHeight / 2 - 15, 50, kHeight / 2 + 15};
    FrameImage on;
    BRANNOCK_DRAW_OR_SKIP(on);
    // Disabling the component leaves the rest of the scene as it was, so each region is compared
    // with itself and uneven ground shading does not matter.
    blob->SetEnabled(false);
    FrameImage off;
    BRANNOCK_DRAW_OR_SKIP(off);
    EXPECT_LT(Measure(on, centre).luma, Measure(off, centre).luma - 40.0);
    // Level with the blob but near the left edge: a shadow spread over the whole ground would pass
    // the check above and fail here.
    EXPECT_NEAR(Measure(on, aside).luma, Measure(off, aside).luma, 2.0);
}

TEST_F(OffscreenImageTest, LaserLineAndParticlesAreDrawn) {
    ParticleSystem* flare = nullptr;
    Scene([&] {
        Outdoors();
        auto* l = GameObject::Create("Laser");
        auto* line = l->AddComponent<LineRenderer>();
        // The line needs both end points. At height 0.6 it lies below the camera's eye height of
        // 1.5, so it appears under the horizon, in the region counted for red.
        line->SetPosition(0, {-4, 0.6f, 0});
        line->SetPosition(1, {4, 0.6f, 0});
        line->SetWidth(0.08f);
        line->SetColor(Color{1, 0, 0, 1});
        // The material is white; the red comes from the line's own colour.
        line->SetSharedMaterial(Material::Create("Laser", Color::white(), ShaderKind::Unlit));
        auto* fx = GameObject::Create("Flare");
        fx->transform()->SetPosition({0, 2.5f, 0});
        flare = fx->AddComponent<ParticleSystem>();
        ConfigureEffect(*flare, EffectPreset::Explosion);
        fx->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(
            Material::Create("Flare", Color{1.0f, 0.9f, 0.2f, 1}, ShaderKind::Additive));
    });
    flare->Play();
    FrameImage img;
    BRANNOCK_DRAW_OR_SKIP(img, 4);
    // The laser: a red stripe across the lower half.
    const Region lower{0, kHeight / 2, kWidth, kHeight};
    // Accepts red from 195 with green and blue up to 100, so pixels blended at the edge of the
    // thin line still count.
    EXPECT_GT(CountNear(img, lower, 255, 40, 40, 60), 300);
    // The explosion glows over the sky: the plain sky is nowhere near white.
    const Region upper{kWidth / 4, 0, kWidth * 3 / 4, kHeight / 2 - 20};
    // The flare is added on top of the sky, so where particles overlap the channels run up towards
    // white. The region stops 20 rows above the horizon, which keeps the laser and the ground out
    // of the count.
    EXPECT_GT(CountNear(img, upper, 255, 255, 250, 12), 500);
    // Stopping the emission alone would leave live particles in the air; clearing removes them as
    // well, so the next picture must hold no near-white pixel.
    flare->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    FrameImage cleared;
    BRANNOCK_DRAW_OR_SKIP(cleared, 1);
    EXPECT_EQ(CountNear(cleared, upper, 255, 255, 250, 12), 0);
}

// Dark pixels (text on a light panel) in a region.
int Ink(const FrameImage& img, Region r) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            const std::uint8_t* p = img.Pixel(x, y);
            // All three channels have to be dark, so a strong red, green or blue does not pass for
            // text.
            n += (p[0] < 90 && p[1] < 90 && p[2] < 90) ? 1 : 0;
        }
    }
    return n;
}

TEST_F(OffscreenImageTest, CanvasTextIsDrawnWhereItsWidgetIsAndScrollViewsClip) {
    Scene([&] {
        world.MakeCurrent();
        // The sprites are registered before any image below refers to "UI/White" by name.
        UI::RegisterBuiltInSprites(UI::SpriteRegistry::Install(world));
        Outdoors();
        UI::Canvas* canvas = UI::CreateCanvas("Canvas");
        Transform* root = canvas->transform();
        // A white panel in the top-left quarter with black text.
        UI::Image* panel = UI::CreateImage(root, "Panel", UI::RectSpec::At({0, 1}, {0, 1}, {20, -20}, {400, 120}), "UI/White");
        UI::CreateText(panel->transform(), "Label", UI::RectSpec::Fill(10), "SCORE 1234", 48, Color::black());
        // A scroll view on the right whose only line sits below its viewport.
        UI::ScrollRect* scroll =
            UI::CreateScrollView(root, "Scroll", UI::RectSpec::At({1, 1}, {1, 1}, {-20, -20}, {400, 200}));
        Transform* content = scroll->content()->transform();
        // The sheet is 900 units tall in a viewport of 200, so most of it has to be clipped away.
        UI::Image* sheet = UI::CreateImage(content, "Sheet", UI::RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, 0}, {380, 900}), "UI/White");
        UI::CreateText(sheet->transform(), "Hidden", UI::RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -600}, {360, 60}), "HIDDEN", 48,
                       Color::black());
    });
    FrameImage img;
    BRANNOCK_DRAW_OR_SKIP(img);
    // Canvas units are 1280x720 scaled to the 640x360 picture: the panel is (10..210, 10..70).
    EXPECT_GT(Ink(img, {10, 10, 210, 70}), 150) << "the label's glyphs";
    // The panel ends at row 70, so from row 80 down any dark pixel on the left would be text that
    // escaped its widget.
    EXPECT_EQ(Ink(img, {0, 80, kWidth / 2, kHeight / 2}), 0) << "nothing dark right under the panel";
    // The scroll view's sheet ends at its viewport: below it is sky and ground, and the hidden
    // line (300 canvas units down) is not drawn.
    const Region belowScroll{kWidth - 210, 120, kWidth - 10, 170};
    // The viewport covers rows 10 to 110 in the picture, and this region starts ten rows below it,
    // under the same columns.
    EXPECT_EQ(Ink(img, belowScroll), 0);
    EXPECT_LT(Measure(img, belowScroll).b - Measure(img, belowScroll).r, 200.0);
    // Unclipped, the sheet would run 450 rows down from row 10 and cover nearly all of this region
    // in white, so a single near-white pixel means that clipping failed.
    EXPECT_EQ(CountNear(img, belowScroll, 255, 255, 255, 3), 0) << "the white sheet leaked out of its viewport";
}

TEST_F(OffscreenImageTest, AnchorsFollowTheWindowShapeFromPhoneToDesktop) {
    Scene([&] {
        world.MakeCurrent();
        UI::RegisterBuiltInSprites(UI::SpriteRegistry::Install(world));
        Outdoors();
        UI::Canvas* canvas = UI::CreateCanvas("Canvas");
        // A red badge pinned to the top-right corner.
        UI::CreateImage(canvas->transform(), "Badge", UI::RectSpec::At({1, 1}, {1, 1}, {0, 0}, {80, 80}), "UI/White",
                        Color{1, 0, 0, 1});
    });
    struct Shape {
        int width;
        int height;
    };
    // A tall phone, the usual 16:9 and a very wide window. The one scene is drawn at all three
    // sizes without rebuilding the canvas, so its layout has to follow the size of each picture.
    for (const Shape s : {Shape{360, 640}, Shape{640, 360}, Shape{800, 340}}) {
        FrameImage img;
        std::string error;
        if (!RenderOffscreenImage(world, 1, img, s.width, s.height, &error)) GTEST_SKIP() << "no GL: " << error;
        ASSERT_EQ(img.width, s.width);
        // Three columns in from the right edge and two rows down: close enough to the corner to
        // hit the badge however much the canvas is scaled for this shape.
        const std::uint8_t* corner = img.Pixel(s.width - 3, 2);
        EXPECT_GT(corner[0], 230) << s.width << "x" << s.height;
        EXPECT_LT(corner[1], 30) << s.width << "x" << s.height;
        // A badge stretched across the window would satisfy the corner check, so the opposite
        // corner must not be bright red.
        const std::uint8_t* other = img.Pixel(2, 2);
        EXPECT_LT(other[0], 230) << "the badge belongs to the right";
    }
}

}  // namespace

namespace {

// Every monster kind in a row, each with the outline colour of one monster level; the picture is
// saved for a person to judge (screenshots/monster_lineup.png in the build tree).
TEST_F(OffscreenImageTest, MonsterLineupShowsEveryLevelOutline) {
    // Written as bytes over 255 so that the counts at the end can look for the same byte values.
    // The index is the monster level.
    const Color levels[5] = {{17 / 255.0f, 17 / 255.0f, 17 / 255.0f, 1},
                             {200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1},
                             {0, 220 / 255.0f, 0, 1},
                             {0, 65 / 255.0f, 1, 1},
                             {1, 5 / 255.0f, 222 / 255.0f, 1}};
    Scene([&] {
        Sun();
        Ground({0.45f, 0.43f, 0.40f, 1});
        MainCamera({0, 3.2f, -9.5f}, {0, 1.0f, 0});
        const int ids[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008};
        int i = 0;
        for (const int id : ids) {
            // The outline colour belongs to the material, so each monster needs one of its own; a
            // shared one would give the whole row the last colour set.
            MaterialPtr m = Material::Create("Monster " + std::to_string(id));
            // Eighteen monsters over five colours: levels 0 to 2 appear four times each, levels 3
            // and 4 three times.
            m->SetColor(MaterialProperty::OutlineColor, levels[i % 5]);
            m->SetFloat(MaterialProperty::Outline, 0.03f);
            const BodyRig rig = BodyBuilder::Build(BodyBuilder::MonsterLook(id), "Monster " + std::to_string(id), nullptr, m);
            // Two rows of nine, two units apart from x = -8 to 8. For i = 10 the column is 1, so x
            // is -6, and z = 3 puts it in the back row.
            const float x = -8.0f + static_cast<float>(i % 9) * 2.0f;
            const float z = i < 9 ? 0.0f : 3.0f;
            rig.root->transform()->SetPosition({x, 0, z});
            rig.root->transform()->SetEulerAngles({0, 180, 0});  // facing the camera
            ++i;
        }
    });
    FrameImage img;
    BRANNOCK_DRAW_OR_SKIP(img);
    // The path is relative to the working directory, and the call does no harm when the folder
    // already exists.
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(SavePng(img, "screenshots/monster_lineup.png"));
    // The near-black and the light grey get tighter tolerances, 8 and 6, than the saturated
    // colours with 30, because neutral tones turn up more easily elsewhere in a shaded picture.
    const int counts[5] = {CountNear(img, Whole(img), 17, 17, 17, 8), CountNear(img, Whole(img), 200, 200, 200, 6),
                           CountNear(img, Whole(img), 0, 220, 0, 30), CountNear(img, Whole(img), 0, 65, 255, 30),
                           CountNear(img, Whole(img), 255, 5, 222, 30)};
    for (int level = 0; level < 5; ++level) EXPECT_GT(counts[level], 60) << "level " << level;
}

}  // namespace

namespace {

TEST_F(OffscreenImageTest, RunOffscreenSavesTheLastFrameOrSaysWhyNot) {
    Scene([&] { Outdoors(); });
    FrameImage probe;
    // Drawn only to skip the test where no GL context exists; after it, a nonzero result from
    // RunOffscreen cannot be put down to a missing context.
    BRANNOCK_DRAW_OR_SKIP(probe, 1);
    std::filesystem::create_directories("screenshots");
    const std::string path = "screenshots/run_offscreen.png";
    // A picture left by an earlier run would satisfy the size check below, so it is deleted first.
    // Removing a file that is not there is no error.
    std::filesystem::remove(path);
    EXPECT_EQ(RunOffscreen(world, 2, path, 320, 180), 0);
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    // The folder does not exist, so the picture cannot be saved, and the caller must learn that
    // from the result code 2 instead of 0.
    EXPECT_EQ(RunOffscreen(world, 1, "/nonexistent-dir/shot.png", 320, 180), 2);
}

}  // namespace

namespace {

TEST_F(OffscreenImageTest, BarsFollowTheirObjectThroughTheCamera) {
    BarFollowObject* follow = nullptr;
    Scene([&] {
        Outdoors();
        Solid(PrimitiveType::Capsule, {2, 1, 0}, {0.8f, 2, 0.8f}, Material::Create("Body", Color{0.3f, 0.3f, 0.9f, 1}));
        auto* hud = GameObject::Create("HP Bar");
        auto* bar = hud->AddComponent<Bar>();
        bar->SetMaximum(100);
        bar->SetCurrent(50);
        follow = hud->AddComponent<BarFollowObject>();
        // The bar sits on an object of its own, not under the body, so only this link ties its
        // place on screen to the body.
        follow->SetFollowObject(GameObject::Find("Solid"));
        auto* drawn = hud->AddComponent<BarFilledRenderer>();
        drawn->SetBarColor(Color{1, 0, 0, 1});
        drawn->SetBackgroundColor(Color{0, 0, 0, 1});
        drawn->SetSize({100, 12});
    });
    FrameImage img;
    BRANNOCK_DRAW_OR_SKIP(img);
    // Asserted before the position is read, since the checks that follow need a followed point
    // inside the picture.
    ASSERT_TRUE(follow->onScreen());
    const Vector2 at = follow->screenPosition();
    // Above the body and right of the middle, where the camera sees the followed point.
    EXPECT_GT(at.x, kWidth / 2.0f + 20.0f);
    // The screen position counts upwards from the bottom edge, so a larger y means higher up.
    EXPECT_GT(at.y, kHeight / 2.0f);
    const int cx = static_cast<int>(at.x);
    // Turns the upward y into an image row counted from the top: y = 200 in a picture of 360 rows
    // becomes row 160.
    const int cy = kHeight - static_cast<int>(at.y);
    // Half full from the left: red on the left half, the dark background on the right.
    EXPECT_GT(CountNear(img, {cx - 46, cy - 4, cx - 4, cy + 4}, 255, 0, 0, 20), 250);
    // The bar is 100 by 12 pixels around its centre. Each region keeps 4 pixels clear of the
    // middle and the ends and 2 of the top and bottom, which leaves 42 * 8 = 336 pixels, of which
    // over 250 must match.
    EXPECT_GT(CountNear(img, {cx + 4, cy - 4, cx + 46, cy + 4}, 0, 0, 0, 20), 250);
}

}  // namespace

namespace {

TEST_F(OffscreenImageTest, DamageNumbersRiseOverTheirTargetInTheirStyleColour) {
    DamageTextManager* numbers = nullptr;
    Transform* target = nullptr;
    NumbersOverABody(numbers, target);
    ASSERT_TRUE(numbers->Add("1234", target, "critical"));
    FrameImage img;
    BRANNOCK_DRAW_OR_SKIP(img, 3);
    ASSERT_EQ(numbers->activeCount(), 1);
    const DamageTextEntry* shown = nullptr;
    // Entries can be inactive, so the whole range is walked and the last active one kept. With the
    // count asserted to be one, that is the number just added.
    for (const DamageTextEntry& e : numbers->entries()) shown = e.active ? &e : shown;
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->onScreen);
    const int cx = static_cast<int>(shown->screenPosition.x);
    const int cy = kHeight - static_cast<int>(shown->screenPosition.y);
    EXPECT_LT(cy, kHeight / 2) << "above the horizon, over the body's head";
    // A box of 120 by 60 pixels around the reported position, so the glyphs have to be where the
    // entry says they are.
    EXPECT_GT(CountNear(img, {cx - 60, cy - 30, cx + 60, cy + 30}, 255, 217, 0, 40), 80);
    EXPECT_EQ(CountNear(img, {0, kHeight - 60, kWidth, kHeight}, 255, 217, 0, 40), 0) << "nowhere else";
}

}  // namespace

namespace {

// "CRIT" over the number: each line is centred on the target, not only the block.
TEST_F(OffscreenImageTest, EachLineOfATwoLineDamageNumberIsCentred) {
    DamageTextManager* numbers = nullptr;
    Transform* target = nullptr;
    NumbersOverABody(numbers, target);
    ASSERT_TRUE(numbers->Add("CRIT\n7", target, "critical"));
    FrameImage img;
    BRANNOCK_DRAW_OR_SKIP(img, 3);
    const DamageTextEntry* shown = nullptr;
    for (const DamageTextEntry& e : numbers->entries()) shown = e.active ? &e : shown;
    ASSERT_NE(shown, nullptr);
    const int cx = static_cast<int>(shown->screenPosition.x);
    const int cy = kHeight - static_cast<int>(shown->screenPosition.y);
    // Rows from the top: "CRIT" above the centre, "7" below it.
    for (const auto& [top, bottom, what] : {std::tuple{cy - 50, cy - 2, "CRIT"}, std::tuple{cy + 2, cy + 50, "7"}}) {
        // The line is split at the target's column, and the coloured pixels on each side are
        // counted separately.
        const int left = CountNear(img, {cx - 80, top, cx, bottom}, 255, 217, 0, 40);
        const int right = CountNear(img, {cx, top, cx + 80, bottom}, 255, 217, 0, 40);
        // Without this an empty picture would pass the balance check, as zero on both sides is
        // perfectly even.
        EXPECT_GT(left + right, 40) << what;
        // Glyphs are not symmetrical, so some imbalance is allowed. With 90 left and 110 right the
        // difference is 20 against a limit of 200 / 3 + 8 = 74; with 60 and 140 it is 80 and
        // fails.
        EXPECT_LT(std::abs(left - right), (left + right) / 3 + 8) << what << ": " << left << " left of the centre, " << right << " right";
    }
}

TEST_F(OffscreenImageTest, AHeldJoystickShowsItsRingAndKnobUnderThePointer) {
    Joystick* stick = nullptr;
    Scene([&] {
        Outdoors();
        stick = GameObject::Create("Move Joystick")->AddComponent<Joystick>("Move");
    });
    // Press on the left half and drag right by half the stick's radius (0.1 of the height).
    InputSystem& input = InputSystem::Install(world);
    input.PushEvent(InputEvent::MouseButton(0, true, {150, 120}));
    FrameImage pressed;
    // A frame is drawn between the events, so the stick takes in the press at its starting point
    // before the pointer moves.
    BRANNOCK_DRAW_OR_SKIP(pressed, 1);
    input.PushEvent(InputEvent::MouseMove({168, 120}));
    FrameImage dragged;
    BRANNOCK_DRAW_OR_SKIP(dragged, 1);
    ASSERT_TRUE(stick->isHeld());
    // The pointer moved 18 pixels against a radius of 36, about half deflection, so 0.3 leaves a
    // margin.
    EXPECT_GT(stick->horizontalAxis(), 0.3f);
    // The light knob sits under the pointer (rows from the top) and goes with the release.
    const Region knob{162, kHeight - 126, 174, kHeight - 114};
    // Released only after the held state and the axis have been checked, and at the same point, so
    // nothing but the button changes.
    input.PushEvent(InputEvent::MouseButton(0, false, {168, 120}));
    FrameImage released;
    BRANNOCK_DRAW_OR_SKIP(released, 1);
    // The same 12 by 12 pixels around the pointer with and without the stick; the light knob must
    // make them clearly brighter.
    EXPECT_GT(Measure(dragged, knob).luma, Measure(released, knob).luma + 60.0);
    EXPECT_NEAR(Measure(pressed, {20, kHeight - 40, 60, kHeight - 10}).luma, Measure(released, {20, kHeight - 40, 60, kHeight - 10}).luma, 1.0)
        << "far from the stick nothing changes";
}

}  // namespace
