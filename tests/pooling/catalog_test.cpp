// Pooled object classes by name, and ready pooled-effect templates built on the effect presets.
#include <gtest/gtest.h>

#include <typeinfo>

#include "platform/effects/particle_system.h"
#include "platform/log/log.h"
#include "pooling/i_am_cube.h"
#include "pooling/pooled_effect.h"
#include "pooling/pooled_object_catalog.h"
#include "pooling_fixture.h"

using namespace Engine;
using namespace VeldmarkStudio::Brannock;
using Brannock::Testing::PoolingTest;

namespace {

// Each row pairs a class name with the exact type it must create and its expected death timer, and
// gets an object of its own so that components do not mix.
TEST_F(PoolingTest, EveryPooledClassCanBeAddedByItsName) {
    struct Case {
        const char* name;
        // A type_info cannot be copied. The reference stays valid because typeid results live
        // until the program ends.
        const std::type_info& type;
        float deathTimer;
    };
    const Case cases[] = {
        {"MuzzleFlare", typeid(MuzzleFlare), 1.5f},
        {"BulletShell", typeid(BulletShell), 1.5f},
        {"DespwanMe", typeid(DespwanMe), 1.5f},
        {"Walk", typeid(Walk), 1.1f},
        {"SparkExplosion", typeid(SparkExplosion), 2.0f},
        {"GroundRockHit", typeid(GroundRockHit), 3.0f},
        {"BloodDropImpact", typeid(BloodDropImpact), 4.0f},
        {"Impact", typeid(Impact), 4.0f},
        {"BloodFountain", typeid(BloodFountain), 8.0f},
        {"IAmCube", typeid(IAmCube), 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = Make(c.name);
        Component* added = AddPooledObjectByName(*o, c.name);
        ASSERT_NE(added, nullptr);
        // Compares the exact dynamic type, so a base or a derived class in its place would fail.
        EXPECT_EQ(typeid(*added), c.type);
        IPoolObject* p = o->GetComponent<IPoolObject>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->PoolObjectState(), PoolObjectState::Despwaned);
        const auto* effect = dynamic_cast<PooledEffect*>(added);
        // The cast gives null for a class that is not a PooledEffect, and then the constant of
        // IAmCube is compared instead.
        EXPECT_FLOAT_EQ(effect != nullptr ? effect->DeathTimer : IAmCube::DeathTimer, c.deathTimer);
    }
    GameObject* o = Make("Other");
    EXPECT_EQ(AddPooledObjectByName(*o, "Explosion"), nullptr);
    EXPECT_EQ(AddPooledObjectByName(*o, "muzzleflare"), nullptr);  // names are exact
    // A refused name must also leave the object bare, with no half-added component.
    EXPECT_TRUE(o->components().empty());
}

TEST_F(PoolingTest, AReadyEffectTemplateShowsParticlesAsSoonAsItIsHandedOut) {
    struct Case {
        const char* className;
        EffectPreset preset;
        bool onChild;
    };
    for (const Case c : {Case{"MuzzleFlare", EffectPreset::MuzzleFlare, false},
                         Case{"GroundRockHit", EffectPreset::GroundDust, true},
                         Case{"BloodFountain", EffectPreset::BloodFountain, false}}) {
        SCOPED_TRACE(c.className);
        const std::string templateName = std::string("FX_") + c.className;
        world.RegisterTemplate(MakePooledEffectTemplate(templateName, c.className, c.preset));
        ASSERT_EQ(manager->MakePool(templateName, nullptr, 2), PoolManager::MakePoolResult::Success);
        // The frame runs before the hand-out and none runs after it, so the particles counted
        // below come from the spawn itself.
        Frames(1);
        auto* effect = dynamic_cast<PooledEffect*>(manager->Spawn(templateName, Vector3(0, 1, 0), Quaternion::identity()));
        ASSERT_NE(effect, nullptr);
        ParticleSystem* ps = effect->particleSystem();
        ASSERT_NE(ps, nullptr);
        // True when the particle system sits on another object than the pooled component, as
        // expected for GroundRockHit only.
        EXPECT_EQ(ps->gameObject() != effect->gameObject(), c.onChild);
        EXPECT_GT(ps->particleCount(), 0);
        EXPECT_TRUE(ps->isPlaying());
    }
}

TEST_F(PoolingTest, AnEffectTemplateOfAnUnknownClassSaysSoAndCannotBePooled) {
    // Capturing starts before the template is registered, so the message is caught whether it is
    // logged then or when the pool is made.
    LogCapture log;
    world.RegisterTemplate(MakePooledEffectTemplate("FX_Odd", "Sparkle", EffectPreset::Spark));
    // Registering a template with a bad class name is accepted; the failure shows when a pool is
    // asked for.
    EXPECT_EQ(manager->MakePool("FX_Odd", nullptr, 1), PoolManager::MakePoolResult::Fail);
    EXPECT_TRUE(log.ContainsFragment("no pooled effect class \"Sparkle\""));
}

}  // namespace
