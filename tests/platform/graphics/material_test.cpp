/*
 * Checks the data the renderer reads: materials with named properties and a revision number, mesh
 * renderers, lines, lights and fog. Renderers hold one material in common until material() is
 * called, which makes a private copy for that renderer. Setting a shared material drops the copy,
 * and an instantiated object starts out sharing again. Renderers are also kept in a global list,
 * whose tests compare sizes with the one found at the start.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics/graphics.h"
#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

namespace {
using namespace Engine;
using Brannock::Testing::WorldTest;

TEST(Material, NamedPropertiesReachTheFieldsTheRendererReads) {
    Material m("Body");
    // These names lead to dedicated fields, so the value set by name here is what outlineColor()
    // returns below.
    m.SetColor("_OutlineColor", Color{0, 220.0f / 255.0f, 0, 1});
    m.SetFloat("_Outline", 0.04f);
    m.SetTextureOffset("_MainTex", {0.25f, 0.0f});
    m.SetColor("_Color", Color::red());
    EXPECT_EQ(m.outlineColor(), (Color{0, 220.0f / 255.0f, 0, 1}));
    EXPECT_FLOAT_EQ(m.outlineWidth(), 0.04f);
    EXPECT_EQ(m.mainTextureOffset(), (Vector2{0.25f, 0.0f}));
    EXPECT_EQ(m.color(), Color::red());
    // Reading by name gives the same value as the accessor, so the two ways in cannot drift apart.
    EXPECT_EQ(m.GetColor("_OutlineColor"), m.outlineColor());
    EXPECT_FLOAT_EQ(m.GetFloat("_Outline"), 0.04f);
}

TEST(Material, UnknownPropertiesAreKeptAndDefaultToZero) {
    Material m;
    EXPECT_FALSE(m.HasProperty("_Glossiness"));
    // A name that was never set reads as zero, and as black for a colour, without failing.
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.0f);
    EXPECT_EQ(m.GetColor("_RimColor"), Color::black());
    m.SetFloat("_Glossiness", 0.7f);
    m.SetColor("_RimColor", Color::blue());
    // Offsets are kept per texture name; this one is separate from the main texture's.
    m.SetTextureOffset("_BumpMap", {0.5f, 0.5f});
    m.SetFloat("_Glossiness", 0.2f);  // overwrite, not a second entry
    EXPECT_TRUE(m.HasProperty("_Glossiness"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.2f);
    EXPECT_EQ(m.GetColor("_RimColor"), Color::blue());
    EXPECT_EQ(m.GetTextureOffset("_BumpMap"), (Vector2{0.5f, 0.5f}));
}

TEST(Material, EveryChangeMovesTheRevision) {
    Material m;
    // The number has to rise with each change, even for a name without a field of its own, so a
    // reader can compare it with the last one seen to notice a change.
    const auto r0 = m.revision();
    m.SetFloat("_Outline", 0.1f);
    const auto r1 = m.revision();
    m.SetColor("_Anything", Color::white());
    EXPECT_LT(r0, r1);
    EXPECT_LT(r1, m.revision());
}

TEST(Material, OnlyToonHasAnOutlineByDefault) {
    EXPECT_GT(Material("a", Color::white(), ShaderKind::Toon).outlineWidth(), 0.0f);
    EXPECT_EQ(Material("b", Color::white(), ShaderKind::Lit).outlineWidth(), 0.0f);
    EXPECT_EQ(Material("c", Color::white(), ShaderKind::Unlit).outlineWidth(), 0.0f);
}

class RendererTest : public WorldTest {};

TEST_F(RendererTest, SharedMaterialChangesShowOnEveryHolder) {
    auto shared = Material::Create("Zombie", Color::white());
    auto* a = Make("a")->AddComponent<MeshRenderer>();
    auto* b = Make("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Changed through one renderer and read through the other, which works only if both hold the
    // same object.
    a->sharedMaterial()->SetColor("_OutlineColor", Color::red());
    EXPECT_EQ(b->sharedMaterial()->outlineColor(), Color::red());
}

TEST_F(RendererTest, MaterialCopiesOnFirstAccessAndThenKeepsItsCopy) {
    auto shared = Material::Create("Prop", Color::white());
    auto* a = Make("a")->AddComponent<MeshRenderer>();
    auto* b = Make("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first call makes the copy, so even a caller that only wants to read ends the sharing for
    // this renderer.
    Material* own = a->material();
    EXPECT_NE(own, shared.get());
    EXPECT_TRUE(a->hasInstanceMaterial());
    EXPECT_EQ(a->material(), own);  // no second copy
    own->SetColor(Color::red());
    // The red went to the private copy; the shared material and the other renderer stay white.
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::white());

    // Sharing again drops the private copy.
    a->SetSharedMaterial(shared);
    EXPECT_FALSE(a->hasInstanceMaterial());
    EXPECT_EQ(a->sharedMaterial(), shared.get());
}

TEST_F(RendererTest, MaterialWithoutAnyMakesADefaultOne) {
    auto* r = Make("a")->AddComponent<MeshRenderer>();
    // Checked before material() is called, because that call creates the default one.
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    ASSERT_NE(r->material(), nullptr);
    EXPECT_EQ(r->material()->color(), Color::white());
}

TEST_F(RendererTest, CopiesOfAnObjectShareTheOriginalsMaterialUntilTheyAskForTheirOwn) {
    auto* original = Make("orig");
    auto* r = original->AddComponent<MeshRenderer>(PrimitiveType::Sphere, Vector3{2, 2, 2});
    // Gives the original a private copy, so the test shows which material an instantiated object
    // receives.
    Material* instance = r->material();
    GameObject* copy = Instantiate(*original);
    auto* rc = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(rc, nullptr);
    // The copy takes over the original's private material, but as a shared one, so it does not
    // count as its own until material() is called on it.
    EXPECT_EQ(rc->sharedMaterial(), instance);
    EXPECT_FALSE(rc->hasInstanceMaterial());
    EXPECT_EQ(rc->parts().front().type, PrimitiveType::Sphere);
    EXPECT_NE(rc->material(), instance);
}

TEST_F(RendererTest, RegistryFollowsCreationCopiesAndDestruction) {
    // Sizes are compared with this one, so renderers that already exist do not matter.
    const auto before = MeshRenderer::All().size();
    auto* a = Make("a");
    a->AddComponent<MeshRenderer>();
    auto* b = Make("b");
    b->AddComponent<MeshRenderer>();
    GameObject* c = Instantiate(*a);
    // Three were added: two by AddComponent and one by Instantiate, which has to register the
    // copied component as well.
    EXPECT_EQ(MeshRenderer::All().size(), before + 3);
    Object::Destroy(a);
    // A frame is run between Destroy and the count, so the removal may take effect at any point
    // within it.
    Frames(1);
    EXPECT_EQ(MeshRenderer::All().size(), before + 2);
    // The survivors are still listed (the swap on removal kept their slots right).
    const auto& all = MeshRenderer::All();
    // The destroyed renderer was registered before these two, so its removal leaves a gap that
    // another entry has to fill.
    EXPECT_NE(std::find(all.begin(), all.end(), b->GetComponent<MeshRenderer>()), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), c->GetComponent<MeshRenderer>()), all.end());
    Object::Destroy(c);
    Object::Destroy(b);
    Frames(1);
    EXPECT_EQ(MeshRenderer::All().size(), before);
}

TEST_F(RendererTest, BoundsCoverEveryPart) {
    auto* r = Make("a")->AddComponent<MeshRenderer>();
    r->SetParts({MeshPart{PrimitiveType::Box, {2, 2, 2}, {0, 1, 0}, {}, Color::white(), 0},
                 MeshPart{PrimitiveType::Sphere, {1, 1, 1}, {0, 3, 0}, {}, Color::white(), 0}});
    // The box covers y from 0 to 2 and the sphere from 2.5 to 3.5. Together that is 0 to 3.5, so
    // centre and half size are both 1.75. In x the wider box decides, with 1 to each side.
    EXPECT_NEAR(r->localBoundsCenter().y, 1.75f, 1e-5f);
    EXPECT_NEAR(r->localBoundsExtents().y, 1.75f, 1e-5f);
    EXPECT_NEAR(r->localBoundsExtents().x, 1.0f, 1e-5f);
}

TEST_F(RendererTest, LineEndsInLocalSpaceFollowTheObject) {
    auto* go = Make("laser");
    go->transform()->SetPosition({1, 2, 3});
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPosition(1, {0, 0, 10});
    // World space is the default, so the object's position plays no part yet.
    EXPECT_EQ(line->WorldPosition(1), (Vector3{0, 0, 10}));
    line->SetUseWorldSpace(false);
    // The stored point is now taken as local and the position is added: (0, 0, 10) + (1, 2, 3) =
    // (1, 2, 13).
    EXPECT_EQ(line->WorldPosition(1), (Vector3{1, 2, 13}));
}

TEST_F(RendererTest, FirstEnabledLightOfTheWorldIsTheSun) {
    auto* l1 = Make("sun")->AddComponent<Light>();
    auto* l2 = Make("other")->AddComponent<Light>();
    EXPECT_EQ(Light::FirstIn(&world), l1);
    l1->SetEnabled(false);
    // A disabled light is passed over and the next one takes its place.
    EXPECT_EQ(Light::FirstIn(&world), l2);
}

class RenderSettingsTest : public WorldTest {};

TEST_F(RenderSettingsTest, FogIsPerSceneAndStartsOff) {
    // The callback runs as the scene loads, so the fog it sets belongs to that scene.
    world.RegisterScene("A", [] {
        RenderSettings::SetFog(true);
        RenderSettings::SetFogDensity(0.05f);
    });
    world.RegisterScene("B", [] {});
    // Index 0 is A, as scenes are numbered in the order they are registered.
    world.LoadSceneNow(0);
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.05f);
    // A negative density is raised to zero.
    RenderSettings::SetFogDensity(-1.0f);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.0f);
    SceneManager::LoadScene("B");
    // LoadScene only asks for the change; the frame carries it out.
    Frames(1);
    EXPECT_FALSE(RenderSettings::fog());
    // B sets no fog, so it must show the defaults and not the values left by A. They are taken
    // from a fresh state, so the test follows if the default changes.
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), RenderSettingsState{}.fogDensity);
}

}  // namespace
