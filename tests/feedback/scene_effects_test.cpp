// Effects of the scenery and the stage: blinks, prop and barrier hits, the opening fog, items
// flying to their counter, and the small helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "feedback/blinks.h"
#include "feedback/dead_effect.h"
#include "feedback/fog_controller.h"
#include "feedback/move_to_ui_target.h"
#include "feedback/prop.h"
#include "feedback/small_effects.h"
#include "monsters/entity/outline_color.h"
#include "monsters/not_implemented.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio.h"
#include "platform/effects/effect_presets.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/render_settings.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui.h"
#include "pooling/pool_manager.h"
#include "pooling/pooled_object_catalog.h"
#include "state/stage_parts.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock {
namespace {

// Shared pieces for the effects: a body whose parts differ in material, a blink ready to use on
// such a body, a small animator controller with the Pong trigger, and a count of fired sounds. The
// tests call an effect directly, then step frames of 1/60 s to reach the moments that matter.
class SceneEffectsTest : public ::Brannock::Testing::WorldTest {
protected:
    void SetUp() override { world.MakeCurrent(); }

    // A body of two parts painted with one material, and a third part of its own.
    Engine::GameObject* Body(const char* name) {
        // The root has no renderer, so a search through the children finds the two parts at 0 and
        // 1 and the eye at 2. A second call replaces plain and hot, so the fixture knows the
        // materials of the latest body.
        Engine::GameObject* root = Make(name);
        plain = Engine::Material::Create("Plain", Engine::Color::white());
        hot = Engine::Material::Create("Hot", Engine::Color{1, 0.3f, 0.3f, 1});
        for (int i = 0; i < 2; ++i) {
            Engine::GameObject* part = Make("Part", root->transform());
            part->AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Box)->SetSharedMaterial(plain);
        }
        Engine::GameObject* eye = Make("Eye", root->transform());
        eye->AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Sphere)->SetSharedMaterial(Engine::Material::Create("Eye"));
        return root;
    }
    template <class B>
    B* Blinking(const char* name) {
        auto* b = Body(name)->template AddComponent<B>();
        // The material is handed over before the first frame, so the blink has it by the time it
        // starts.
        b->damagedMaterial = hot;
        Frames(1);  // it finds its renderers when it starts
        return b;
    }
    // Pong leads from the resting state to a 0.3 s bounce, which returns by itself when it has
    // played through. Tests look at the trigger right after the hit, before a frame lets the
    // animator use it up.
    static std::shared_ptr<const Engine::AnimatorController> PongController() {
        Engine::AnimatorControllerBuilder b("Prop");
        b.Trigger("Pong");
        b.Layer("Base Layer");
        b.State("Empty", 1.0f).Loop().Default();
        b.Transition("Pong").When("Pong");
        b.State("Pong", 0.3f);
        b.Transition("Empty").ExitTime(1.0f);
        return b.Build();
    }
    // Counts through the whole list of fired events, so a test that wants the effect of one call
    // compares the count before and after it.
    static int Fired(const std::string& name) {
        const auto names = Engine::AudioSystem::Current().FiredEventNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    double Time() const { return Engine::Time::timeAsDouble(); }

    Engine::MaterialPtr plain;
    Engine::MaterialPtr hot;
};

TEST_F(SceneEffectsTest, TwoPropHitsApartEachReturnToDefault015AfterTheirStart) {
    PropBlink* blink = Blinking<PropBlink>("Prop");
    const auto parts = [&] {
        std::vector<Engine::MeshRenderer*> r;
        // The true asks for inactive children as well. The list follows the order in which Body
        // made them.
        blink->gameObject()->GetComponentsInChildren<Engine::MeshRenderer>(r, true);
        return r;
    }();
    blink->Blink();
    EXPECT_TRUE(blink->IsSwapped());
    EXPECT_EQ(parts[1]->sharedMaterial(), hot.get()) << "every part painted like the first blinks";
    EXPECT_NE(parts[2]->sharedMaterial(), hot.get()) << "a part of another material does not";
    Frames(6);  // 0.1 s
    // The second swap starts at 0.1 s and does not extend the first. At 0.167 s the first one's
    // end puts the default back, although the second is just 0.067 s old. BarrierBlink does the
    // opposite and starts its time again.
    blink->Blink();
    Frames(4);  // 0.167 s: the first swap has ended and put the default back
    EXPECT_FALSE(blink->IsSwapped());
    EXPECT_EQ(parts[0]->sharedMaterial(), plain.get());
    Frames(6);  // past 0.25 s: the second has ended too
    EXPECT_FALSE(blink->IsSwapped());
    blink->Blink();
    blink->ResetBlink();  // a monster's death
    EXPECT_FALSE(blink->IsSwapped());
    // 0.2 s is longer than a blink, so anything left over from the cancelled swap would have shown
    // itself by now.
    Frames(12);
    EXPECT_FALSE(blink->IsSwapped());
    // Put away mid-blink (a pooled body), it comes back in its own material.
    blink->Blink();
    // No frame runs between the two calls or before the check, so the material must be put back by
    // the switching itself, not by a timer.
    blink->gameObject()->SetActive(false);
    blink->gameObject()->SetActive(true);
    EXPECT_FALSE(blink->IsSwapped());
    EXPECT_THROW(blink->SetMe(nullptr), NotImplementedException);
}

TEST_F(SceneEffectsTest, ABarrierBlinksForASecondFromItsLatestHit) {
    Engine::GameObject* root = Make("Barrier");
    root->AddComponent<Engine::Animator>(PongController());
    Engine::GameObject* body = Body("Barrier Body");
    body->transform()->SetParent(root->transform());
    auto* blink = body->AddComponent<BarrierBlink>();
    blink->damagedMaterial = hot;
    // Added last, when the animator on its own object and the blink on the child are already there
    // to be found.
    auto* barrier = root->AddComponent<Barrier>();
    Frames(1);
    barrier->Hit();
    EXPECT_TRUE(root->GetComponent<Engine::Animator>()->IsTriggerSet("Pong"));
    EXPECT_TRUE(blink->IsSwapped());
    Frames(30);
    barrier->Hit();
    // If the first hit's second still counted, the default would have come back at 1.0 s, a
    // quarter of a second before this check.
    Frames(45);  // 1.25 s after the first hit, 0.75 s after the second
    EXPECT_TRUE(blink->IsSwapped()) << "the second hit restarted the second";
    // Now 65 frames, about 1.08 s, after the second hit, so its full second is over.
    Frames(20);
    EXPECT_FALSE(blink->IsSwapped());
    Engine::LogCapture log;
    barrier->Broken();
    EXPECT_TRUE(log.Contains("베리어가 망가졌습니다."));
}

// One row per prop type: whether a hit sets the Pong trigger, and the name of the sound event it
// fires.
struct PropCase {
    Prop::Type type;
    bool bounces;
    const char* sound;
};

TEST_F(SceneEffectsTest, PropHitsBounceSoundAndRaiseDustByType) {
    // The name must match the HitEffect set below, since the prop asks for its dust by that name
    // and the pool needs a template to make it from.
    world.RegisterTemplate(MakePooledEffectTemplate("FX_Dust", "BloodDropImpact", Engine::EffectPreset::GroundDust));
    auto* pools = Make("Pools")->AddComponent<PoolManager>();
    const PropCase cases[] = {{Prop::Type::Objects, true, "ObjectsHit"},
                              {Prop::Type::Bush, true, "SFX_BushHit"},
                              {Prop::Type::House, false, "SFX_RockHit"},
                              {Prop::Type::Metal, false, "ObjectsHit"}};
    for (const PropCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Engine::GameObject* o = Make("Prop");
        o->transform()->SetPosition({0, 0, 5});
        auto* animator = o->AddComponent<Engine::Animator>(PongController());
        auto* prop = o->AddComponent<Prop>();
        prop->PropType = c.type;
        prop->HitEffect = "FX_Dust";
        // Objects and Metal fire the same event, so the test looks for one more than before
        // instead of a fixed total.
        const int before = Fired(c.sound);
        // The point is one unit above the prop's origin and one in front of it. The direction from
        // prop to point, (0, 1, -1), would have a z of about -0.71 at unit length, so the check
        // for less than -0.99 holds just when the height is left out.
        prop->Hit({0, 1, 4});
        EXPECT_EQ(animator->IsTriggerSet("Pong"), c.bounces);
        EXPECT_EQ(Fired(c.sound), before + 1);
        ASSERT_NE(prop->clone.get(), nullptr) << "the dust is raised whatever the prop";
        EXPECT_EQ(prop->clone->transform()->position(), (Engine::Vector3{0, 1, 4}));
        // Turned away from the prop: towards the shooter, who stands on the -z side.
        EXPECT_LT((prop->clone->transform()->rotation() * Engine::Vector3::forward()).z, -0.99f);
        // No frame has run to use the trigger up. Left set, it would make the second check pass on
        // the first hit's bounce.
        animator->ResetTrigger("Pong");
        prop->HitByGlobalDamage();
        EXPECT_EQ(animator->IsTriggerSet("Pong"), c.bounces) << "a global hit bounces the same props, silently";
    }
    ASSERT_NE(pools->FindPool("FX_Dust"), nullptr);
}

TEST_F(SceneEffectsTest, TheOpeningFogThickensThenGoesForGood) {
    Engine::RenderSettings::SetFog(true);
    // Starting from zero, a density above zero can come from the change alone.
    Engine::RenderSettings::SetFogDensity(0.0f);
    auto* fog = Make("Fog")->AddComponent<FogController>();
    // DencityChange takes an index into this list, so 1 means a density of 0.04.
    fog->DencityList = {0.0f, 0.04f};
    ASSERT_EQ(StageParts::Fog, fog);
    int starts = 0, ends = 0;
    fog->StartEvent().AddListener([&] { ++starts; });
    fog->EndEvent().AddListener([&] { ++ends; });
    StageParts::Fog->DencityChange(1);
    EXPECT_EQ(starts, 1);
    // Eight frames, about 0.13 s, fall inside the change. With the ten below it is 0.3 s, and the
    // change is over.
    Frames(8);
    EXPECT_GT(Engine::RenderSettings::fogDensity(), 0.0f);
    EXPECT_EQ(ends, 0);
    Frames(10);
    EXPECT_NEAR(Engine::RenderSettings::fogDensity(), 0.04f, 1e-5f);
    EXPECT_EQ(ends, 1);
    // Raises the start and end events like a change of density, but ends at zero and switches the
    // fog itself off.
    StageParts::Fog->SmoothDisable();
    Frames(20);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(Engine::RenderSettings::fogDensity(), 0.0f);
    EXPECT_FALSE(Engine::RenderSettings::fog());
    fog->DencityChange(1);
    Frames(20);
    EXPECT_FALSE(Engine::RenderSettings::fog()) << "nothing switches the fog back on";
    // An index outside the list is ignored: starts stays at 3, the third being the change to 1
    // just before, which raised its event although the fog was off.
    fog->DencityChange(7);  // not in the list
    EXPECT_EQ(starts, 3);
    Engine::Object::Destroy(fog->gameObject());
    Frames(1);
    EXPECT_EQ(StageParts::Fog, nullptr);
}

TEST_F(SceneEffectsTest, AnItemNearItsTargetSaysSoEveryFrameUntilStopped) {
    Engine::GameObject* target = Make("Counter");
    target->transform()->SetPosition({10, 0, 0});
    auto* mover = Make("Coin")->AddComponent<MoveToUITarget>();
    mover->Target = target->transform();
    int heard = 0;
    mover->MoveCompleteEvent.AddListener([&] { ++heard; });
    mover->Move();
    Frames(1);
    // Each frame covers a tenth of what is left, so 10 units leave 9, then 8.1, and the coin
    // stands at 1.0 and then 1.9.
    EXPECT_NEAR(mover->transform()->position().x, 1.0f, 1e-4f) << "a tenth of the way per frame";
    Frames(1);
    EXPECT_NEAR(mover->transform()->position().x, 1.9f, 1e-4f);
    EXPECT_EQ(heard, 0);
    int frames = 2;
    // After n moves 10 * 0.9^n units are left: 2.06 after 15 and 1.85 after 16, the first below 2.
    // The limit of 100 frames makes a coin that does not arrive fail the test instead of hanging
    // it.
    while (heard == 0 && frames < 100) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(heard, 1);
    EXPECT_EQ(frames, 17) << "first within 2 units after 16 moves, heard at the 17th frame's end";
    Frames(5);
    // One call for each of the five frames on top of the first. A listener that should act once
    // must therefore stop the mover.
    EXPECT_EQ(heard, 6);
    mover->Stop();
    Frames(5);
    EXPECT_EQ(heard, 6);
    EXPECT_FALSE(mover->IsMoving());
}

TEST_F(SceneEffectsTest, SmallHelpers) {
    // Switched off four seconds of physics steps after it was enabled, and counting again when enabled again.
    auto* disable = Make("Spark")->AddComponent<Common::DisableMe>();
    // 230 frames are about 3.83 s, and 15 more make 4.08 s, so the two checks stand on either side
    // of the four seconds.
    Frames(230);
    EXPECT_TRUE(disable->gameObject()->activeSelf());
    Frames(15);
    EXPECT_FALSE(disable->gameObject()->activeSelf());
    disable->gameObject()->SetActive(true);
    EXPECT_EQ(disable->timer, 0.0f);

    // A scrolling texture wraps past 1.
    Engine::GameObject* road = Make("Road");
    road->AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Plane)->SetSharedMaterial(Engine::Material::Create("Road"));
    auto* scroll = road->AddComponent<MoveOffset>();
    // Three frames move x by 0.002, from 0.999 to 1.001, which wraps to 0.001. The y value is not
    // touched.
    scroll->mMaterial->SetTextureOffset("_MainTex", {0.999f, 0.25f});
    Frames(3);  // 0.05 s
    const Engine::Vector2 offset = scroll->mMaterial->GetTextureOffset("_MainTex");
    EXPECT_NEAR(offset.x, 0.001f, 1e-5f);
    EXPECT_EQ(offset.y, 0.25f);

    // The camera's volume makes a building see-through and back.
    auto* building = Make("Building");
    auto* renderer = building->AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Box);
    auto* change = building->AddComponent<View::ChangeMaterial>();
    // Index 0 is the material for normal view and index 1 the see-through one; Enter and Exit
    // choose by these places, so the order matters.
    change->Materials = {Engine::Material::Create("Solid"), Engine::Material::Create("Clear")};
    change->Enter();
    EXPECT_EQ(renderer->sharedMaterial(), change->Materials[1].get());
    change->Exit();
    EXPECT_EQ(renderer->sharedMaterial(), change->Materials[0].get());

    // The level outline and its default.
    auto* outline = Make("Body")->AddComponent<OutlineColor>(Engine::Material::Create("Body"));
    outline->SetColor(Engine::Color{1, 0, 0, 1});
    EXPECT_EQ(outline->ShareMaterial->GetColor("_OutlineColor").g, 0.0f);
    outline->Initialize();
    // Colours are stored from 0 to 1, so the default red is 17 / 255. The red set just before
    // would read 255 here.
    EXPECT_NEAR(outline->ShareMaterial->GetColor("_OutlineColor").r * 255.0f, 17.0f, 1e-3f);
}

// One ToonShader outlives the scene loads and sets the outline width of its materials for the
// scene it finds itself in: 0.03 in the title and 0.06 in the lobby.
TEST_F(SceneEffectsTest, TheOutlineWidthFollowsTheSceneAndOneInstanceLives) {
    const Engine::MaterialPtr toon = Engine::Material::Create("Toon");
    int lobbyLoads = 0;
    world.RegisterScene("0.Brannock-Title", [&] {
        // The title is loaded twice. On the second visit the instance is still there, so none is
        // made.
        if (ToonShader::Instance == nullptr) {
            auto* shader = Make("ToonShader")->AddComponent<ToonShader>();
            shader->OutlineWidths = {0.03f, 0.06f};
            shader->Materials = {toon};
        }
    });
    world.RegisterScene("1.Brannock-Robby", [&] {
        ++lobbyLoads;
        Make("ToonShader Copy")->AddComponent<ToonShader>();  // a copy met later goes
    });
    world.LoadSceneNow(world.SceneIndex("0.Brannock-Title"));
    ToonShader* first = ToonShader::Instance;
    ASSERT_NE(first, nullptr);
    // The widths are filled in after AddComponent and no frame has run since the load, so the load
    // itself must bring the width to the material.
    EXPECT_EQ(toon->GetFloat("_Outline"), 0.03f);
    world.LoadSceneNow(world.SceneIndex("1.Brannock-Robby"));
    // The frame gives the lobby's copy time to go. The count of loads then proves that the copy
    // was really made and met.
    Frames(1);
    EXPECT_EQ(ToonShader::Instance, first);
    EXPECT_EQ(lobbyLoads, 1);
    EXPECT_EQ(toon->GetFloat("_Outline"), 0.06f);
    world.LoadSceneNow(world.SceneIndex("0.Brannock-Title"));
    EXPECT_EQ(toon->GetFloat("_Outline"), 0.03f);
}

TEST_F(SceneEffectsTest, ThePlayersDeathLeavesASkullAndRockAboveIt) {
    int made = 0;
    for (const char* name : {"Skull", "Rocks"}) {
        // The builder outlives this loop, so it keeps its own copy of name, while made is shared
        // by reference to count both.
        world.RegisterTemplate({name, [&made, name](Engine::Transform* parent) {
                                    ++made;
                                    return Engine::GameObject::Create(name, parent);
                                }});
    }
    Engine::GameObject* player = Make("Player");
    player->transform()->SetPosition({3, 0, 4});
    auto* dead = player->AddComponent<Player::DeadEffect>();
    dead->DeathSkull = "Skull";
    dead->RockHit = "Rocks";
    // The skull appears at the player's position and the rocks one unit higher: (3, 0, 4) and (3,
    // 1, 4).
    dead->Run();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(Engine::GameObject::Find("Skull")->transform()->position(), (Engine::Vector3{3, 0, 4}));
    EXPECT_EQ(Engine::GameObject::Find("Rocks")->transform()->position(), (Engine::Vector3{3, 1, 4}));
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
