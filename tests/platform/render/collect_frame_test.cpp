// What the renderer gathers from a scene, checked on the CPU (no GL needed).
#include <gtest/gtest.h>

#include <vector>

#include "platform/camera/camera.h"
#include "platform/graphics/graphics.h"
#include "platform/render/frame_data.h"
#include "platform/render/meshes.h"
#include "platform/runtime/engine.h"
#include "platform/render/render_fixture.h"

namespace {
using namespace Engine;
using Engine::RenderDetail::CollectFrame;
using Engine::RenderDetail::FrameData;
using Engine::RenderDetail::SolidInstance;

// Keeps one FrameData across calls to Collect, so a test can change the scene, collect again and
// see both the new contents and whether the buffers were reused.
class CollectFrameTest : public Brannock::Testing::RenderTest {
protected:
    FrameData frame;
    void Collect() {
        world.MakeCurrent();
        CollectFrame(world, kWidth, kHeight, frame);
    }
    // Every solid instance of a pass, outlined first.
    [[nodiscard]] int Count(int pass, bool outlined) const {
        int n = 0;
        // Sums over the meshes of the pass, so the result does not depend on which level of detail
        // each object was given.
        for (const auto& b : frame.solids[static_cast<std::size_t>(pass)]) n += static_cast<int>((outlined ? b.outlined : b.plain).size());
        return n;
    }
    // The outlined instances of a pass, whatever mesh they use.
    [[nodiscard]] std::vector<SolidInstance> Outlined(int pass) const {
        std::vector<SolidInstance> all;
        for (const auto& b : frame.solids[static_cast<std::size_t>(pass)]) all.insert(all.end(), b.outlined.begin(), b.outlined.end());
        return all;
    }
    static MeshRenderer* Ball(Vector3 at, MaterialPtr m) {
        auto* g = GameObject::Create("Ball");
        g->transform()->SetPosition(at);
        auto* r = g->AddComponent<MeshRenderer>(PrimitiveType::Sphere, Vector3{1, 1, 1});
        r->SetSharedMaterial(std::move(m));
        return r;
    }
};

TEST_F(CollectFrameTest, CullsWhatTheCameraCannotSeeAndSkipsHiddenRenderers) {
    MeshRenderer* hidden = nullptr;
    Scene([&] {
        MainCamera({0, 2, -10}, {0, 1, 0});
        const MaterialPtr m = Material::Create("Toon", Color::white());
        Ball({0, 1, 0}, m);                // in view
        Ball({0, 1, -30}, m);              // behind the camera
        Ball({400, 1, 0}, m);              // far to the side
        hidden = Ball({1, 1, 0}, m);
        // This ball stands in view, so only its switch can keep it from being drawn.
        hidden->SetEnabled(false);
    });
    Collect();
    // Seen counts renderers before any are rejected, the disabled one included; drawn counts what
    // is left, here the first ball alone.
    EXPECT_EQ(frame.stats.renderersSeen, 4);
    EXPECT_EQ(frame.stats.renderersDrawn, 1);
    EXPECT_TRUE(frame.camera.fromScene);
}

TEST_F(CollectFrameTest, OutlineColourAndWidthComeFromTheSharedMaterialProperties) {
    MaterialPtr shared;
    MeshRenderer* own = nullptr;
    Scene([&] {
        MainCamera({0, 2, -10}, {0, 1, 0});
        shared = Material::Create("Monster", Color::white());
        Ball({-1, 1, 0}, shared);
        own = Ball({1, 1, 0}, shared);
    });
    // A level-2 monster: the shared material's outline turns green for every body holding it.
    shared->SetColor(MaterialProperty::OutlineColor, Color{0.0f, 220.0f / 255.0f, 0.0f, 1.0f});
    shared->SetFloat(MaterialProperty::Outline, 0.06f);
    Collect();
    ASSERT_EQ(Count(RenderDetail::kPassReceivers, true), 2);
    for (const auto& inst : Outlined(RenderDetail::kPassReceivers)) {
        // The colour travels in outline, with red at index 0 and green at index 1, and the width
        // is in params[1].
        EXPECT_NEAR(inst.outline[1], 220.0f / 255.0f, 1e-5f);
        EXPECT_NEAR(inst.outline[0], 0.0f, 1e-5f);
        EXPECT_NEAR(inst.params[1], 0.06f, 1e-6f);
    }
    // A private copy changes one body only.
    own->material()->SetColor(MaterialProperty::OutlineColor, Color{1, 0, 0, 1});
    Collect();
    int red = 0;
    int green = 0;
    for (const auto& inst : Outlined(RenderDetail::kPassReceivers)) {
        red += inst.outline[0] > 0.9f ? 1 : 0;
        // The shared green is 220/255, about 0.86, so it passes 0.8, while the red copy has no
        // green at all.
        green += inst.outline[1] > 0.8f ? 1 : 0;
    }
    EXPECT_EQ(red, 1);
    EXPECT_EQ(green, 1);
    // Width 0 draws no outline at all.
    shared->SetFloat(MaterialProperty::Outline, 0.0f);
    // The private copy no longer follows the shared material, so its width has to be cleared
    // separately.
    own->material()->SetFloat(MaterialProperty::Outline, 0.0f);
    Collect();
    EXPECT_EQ(Count(RenderDetail::kPassReceivers, true), 0);
    // Without an outline the balls move to the plain list; they are not dropped from the frame.
    EXPECT_EQ(Count(RenderDetail::kPassReceivers, false), 2);
}

TEST_F(CollectFrameTest, ShaderKindsChooseTheirPass) {
    struct Case {
        ShaderKind shader;
        bool receives;
        int pass;
        bool outlined;
    };
    // Receiving shadows chooses between the receiver and opaque passes for solid shaders.
    // Transparent and additive ones go to their own passes even with the flag on, and only Toon is
    // outlined here.
    const Case cases[] = {
        {ShaderKind::Toon, true, RenderDetail::kPassReceivers, true},
        {ShaderKind::Toon, false, RenderDetail::kPassOpaque, true},
        {ShaderKind::Lit, true, RenderDetail::kPassReceivers, false},
        {ShaderKind::Unlit, false, RenderDetail::kPassOpaque, false},
        {ShaderKind::Transparent, true, RenderDetail::kPassTransparent, false},
        {ShaderKind::Additive, true, RenderDetail::kPassAdditive, false},
    };
    for (const Case& c : cases) {
        // A new world and a new frame for each case keep earlier balls out of the counts.
        World w;
        w.MakeCurrent();
        w.RegisterScene("S", [&] {
            MainCamera({0, 2, -10}, {0, 1, 0});
            MeshRenderer* r = Ball({0, 1, 0}, Material::Create("M", Color::white(), c.shader));
            r->SetReceiveShadows(c.receives);
        });
        w.LoadSceneNow(0);
        FrameData f;
        CollectFrame(w, kWidth, kHeight, f);
        int found = 0;
        for (const auto& b : f.solids[static_cast<std::size_t>(c.pass)]) found += static_cast<int>((c.outlined ? b.outlined : b.plain).size());
        EXPECT_EQ(found, 1) << "shader " << static_cast<int>(c.shader);
        // One instance in the whole frame, already found in the expected pass, means it was not
        // added to a second pass as well.
        EXPECT_EQ(f.stats.instances, 1);
    }
}

TEST_F(CollectFrameTest, CompositeBodiesDrawEveryPartInTheRightMesh) {
    Scene([&] {
        MainCamera({0, 2, -6}, {0, 1, 0});
        const BodyRig rig = BodyBuilder::Build(BodyBuilder::MonsterLook(0), "Zombie");
        ASSERT_NE(rig.root, nullptr);
    });
    Collect();
    EXPECT_GT(frame.stats.renderersDrawn, 10);  // a body is many segments, each with its parts
    // One renderer may yield several instances, one for each part of its body, but a drawn
    // renderer yields at least one on average.
    EXPECT_GE(frame.stats.instances, frame.stats.renderersDrawn);
    int capsules = 0;
    for (int pass = 0; pass < RenderDetail::kPassCount; ++pass) {
        // Relies on the capsule meshes being the last entries of the mesh list, from kMeshCapsule0
        // up to kMeshCount. A new kind of mesh added after them would be counted as a capsule.
        for (int mesh = RenderDetail::kMeshCapsule0; mesh < RenderDetail::kMeshCount; ++mesh) {
            capsules += static_cast<int>(frame.solids[static_cast<std::size_t>(pass)][static_cast<std::size_t>(mesh)].size());
        }
    }
    EXPECT_GT(capsules, 0);
}

TEST_F(CollectFrameTest, FarRoundPartsUseTheCoarseMeshesAndNearOnesTheFineOnes) {
    Scene([&] {
        MainCamera({0, 1, -3}, {0, 1, 0});
        const MaterialPtr m = Material::Create("M");
        Ball({0, 1, 0}, m);    // 3 units away: about a hundred pixels across
        Ball({0, 1, 200}, m);  // a dot
    });
    Collect();
    // Both balls share a material and a pass, so distance is the only thing that can separate
    // them: 3 units for one and 203 for the other.
    const auto& pass = frame.solids[RenderDetail::kPassReceivers];
    EXPECT_EQ(pass[RenderDetail::kMeshSphere].size(), 1u);
    EXPECT_EQ(pass[RenderDetail::kMeshSphereCoarse].size(), 1u);
}

TEST_F(CollectFrameTest, LinesProjectorsAndFogFollowTheirSwitches) {
    LineRenderer* line = nullptr;
    LightProjector* shadow = nullptr;
    Scene([&] {
        MainCamera({0, 2, -10}, {0, 1, 0});
        auto* l = GameObject::Create("Laser");
        line = l->AddComponent<LineRenderer>();
        line->SetPosition(0, {0, 1, 0});
        line->SetPosition(1, {0, 1, 10});
        auto* p = GameObject::Create("Shadow");
        p->transform()->SetPosition({0, 2, 0});
        p->transform()->SetEulerAngles({90, 0, 0});
        shadow = p->AddComponent<LightProjector>(LightProjector::Mode::Shadow, 0.8f);
        RenderSettings::SetFog(true);
        RenderSettings::SetFogDensity(0.03f);
    });
    Collect();
    ASSERT_EQ(frame.lines.size(), 1u);
    // The second point was set to z = 10, and p1[2] holds the z of the line's far end.
    EXPECT_FLOAT_EQ(frame.lines[0].p1[2], 10.0f);
    ASSERT_EQ(frame.decals.size(), 1u);
    // The 0.8 given to the projector arrives as the first element of shape.
    EXPECT_FLOAT_EQ(frame.decals[0].shape[0], 0.8f);
    EXPECT_TRUE(frame.settings.fog);
    EXPECT_FLOAT_EQ(frame.settings.fogDensity, 0.03f);

    line->SetEnabled(false);
    shadow->SetEnabled(false);
    RenderSettings::SetFog(false);
    // Collects into the same frame again, so the line and the decal from the first call must be
    // cleared and not merely left without additions.
    Collect();
    EXPECT_TRUE(frame.lines.empty());
    EXPECT_TRUE(frame.decals.empty());
    EXPECT_FALSE(frame.settings.fog);
}

TEST_F(CollectFrameTest, WithoutACameraTheDefaultViewLooksAtTheOrigin) {
    Scene([&] { Ball({0, 0.5f, 0}, Material::Create("M")); });
    Collect();
    EXPECT_FALSE(frame.camera.fromScene);
    EXPECT_EQ(frame.stats.renderersDrawn, 1);
    // Projects the ball's centre to the screen, where x and y of 0 are the middle of the picture.
    // The default view has to bring it within 0.02 of that point.
    const Vector3 ndc = frame.camera.viewProjection.MultiplyPoint({0, 0.5f, 0});
    EXPECT_NEAR(ndc.x, 0.0f, 0.02f);
    EXPECT_NEAR(ndc.y, 0.0f, 0.02f);
}

TEST_F(CollectFrameTest, SteadyFramesKeepTheirBuffers) {
    Scene([&] {
        MainCamera({0, 2, -10}, {0, 1, 0});
        const MaterialPtr m = Material::Create("M");
        // Lays out a grid five wide and four deep: x runs from -2 to 2 and z from 0 to 3, so i = 7
        // lands at x = 0, z = 1.
        for (int i = 0; i < 20; ++i) Ball({static_cast<float>(i % 5) - 2.0f, 1, static_cast<float>(i / 5)}, m);
    });
    Collect();
    // A reference into the frame, so after the next Collect it shows the refilled list. At about
    // 10 units or more from the camera these balls already use the coarse sphere.
    const auto& batch = frame.solids[RenderDetail::kPassReceivers][RenderDetail::kMeshSphereCoarse].outlined;
    ASSERT_FALSE(batch.empty());
    const auto* data = batch.data();
    Collect();
    // The address stays the same only if the list was refilled in its existing storage; a list
    // built anew or swapped in each frame could move.
    EXPECT_EQ(batch.data(), data);
    // Still 20 after two calls, so the second one replaced the instances and the count and did not
    // add to them.
    EXPECT_EQ(frame.stats.instances, 20);
}

}  // namespace
