/*
 * Checks effects that are spawned or copied in the world: the line of explosions, the damage of a
 * single one and the blink of a muzzle flash. The fixture registers the weapon templates and a
 * small "Boom" explosion, which the explosion factory names in its settings and which goes through
 * the pool manager. The content checks at the end need no world. They load the pack, put unknown
 * template names into it, and compare the reported errors with the exact text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "cards/damage_calculator.h"
#include "content/content_loader.h"
#include "monsters/monster_settings.h"
#include "platform/graphics/renderers.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"
#include "player/handheld_controller.h"
#include "player/target_body.h"
#include "player/weapons/weapon_setup.h"
#include "pooling/explosion.h"
#include "pooling/explosion_factory.h"
#include "pooling/muzzle_flash.h"
#include "pooling/pool_manager.h"
#include "state/global_data_controller.h"
#include "support/store_fixture.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock {
namespace {

class FakeVibrate final : public Common::HandheldController::IVibrate {
public:
    void Create() override {}
    // All three overloads add to the same counter, so a test counts buzzes whichever form the
    // controller uses.
    void DoVibrate() override { ++buzzes; }
    void DoVibrate(std::int64_t) override { ++buzzes; }
    void DoVibrate(std::span<const std::int64_t>, int) override { ++buzzes; }
    // Answers yes so that code which asks for a vibrator first still goes on to buzz.
    [[nodiscard]] bool HasVibrator() override { return true; }
    void Cancel() override {}
    int buzzes = 0;
};

class EffectSpawnersTest : public ::Brannock::Testing::WorldTest {
protected:
    void SetUp() override {
        RegisterWeaponTemplates(world);
        pools = Make("PoolManager")->AddComponent<PoolManager>();
        world.RegisterTemplate({"Boom", [](Engine::Transform* parent) {
                                    Engine::GameObject* o = Engine::GameObject::Create("Boom", parent);
                                    // A radius of 2 takes in the bodies of the damage test: from
                                    // (0, 1, 0) to (1, 0, 0) is about 1.41.
                                    o->AddComponent<ObjectPool::Explosion>()->radius = 2.0f;
                                    return o;
                                }});
    }

    // An explosion factory whose root has `points` children in a row, and a camera.
    ExplosionFactory* Factory(int points) {
        Engine::GameObject* root = Make("ExplosionRoot");
        for (int i = 0; i < points; ++i) {
            Make("Point", root->transform())->transform()->SetLocalPosition(Engine::Vector3{static_cast<float>(i) * 50.0f, 0, 0});
        }
        camera = Make("Camera");
        Engine::GameObject* o = world.CreateGameObject("ExplosionFactory");
        // The object stays inactive while its fields are filled, so the component first wakes with
        // its root, camera and settings in place. On an active object it would wake inside
        // AddComponent, before any of them is set.
        o->SetActive(false);
        auto* f = o->AddComponent<ExplosionFactory>();
        f->ExplosionRoot = root->transform();
        f->Camera = camera->transform();
        f->Height = 1.0f;
        f->settings.push_back(ExplosionSetting{"AirStrike", {"Boom"}});
        o->SetActive(true);
        return f;
    }

    PoolManager* pools = nullptr;
    Engine::GameObject* camera = nullptr;
};

TEST_F(EffectSpawnersTest, TheExplosionLineFollowsTheCameraYaw) {
    struct Case {
        float yaw;
        Engine::Vector3 expected;
        float rootYaw;
    };
    // Camera at (10, 20, 30); only the four right angles shift the line, by 80 units.
    const Case cases[] = {
        {0.0f, {10, 1, 110}, 90.0f},
        {90.0f, {90, 1, 30}, 180.0f},
        {180.0f, {10, 1, -50}, 270.0f},
        {270.0f, {-70, 1, 30}, 0.0f},
        {45.0f, {10, 1, 30}, 135.0f},
    };
    ExplosionFactory* f = Factory(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        camera->transform()->SetPosition(Engine::Vector3{10, 20, 30});
        camera->transform()->SetLocalEulerAngles(Engine::Vector3{0, c.yaw, 0});
        // With a yaw of 90 the line moves 80 along x, from 10 to 90, while z stays 30 and the root
        // turns to 90 + 90 = 180. The height is the factory's 1, not the camera's 20. At 45 there
        // is no shift, yet the root still turns, to 135.
        f->CalculateExplosionPosition(f->ExplosionRoot.get(), camera->transform(), f->Height);
        const Engine::Vector3 p = f->ExplosionRoot->position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-3f);
        // Adding 360 before the remainder brings a negative angle into range: -90 becomes 270. A
        // full 360 is read as 0.
        EXPECT_NEAR(std::fmod(f->ExplosionRoot->localEulerAngles().y + 360.0f, 360.0f), c.rootYaw, 1e-2f);
    }
}

TEST_F(EffectSpawnersTest, ElevenExplosionsWithTheMidpointAtTheSixth) {
    ::Brannock::Testing::StoreAndClock env;
    auto* global = Make("Global")->AddComponent<GlobalDataController>();
    auto* handheld = Make("Handheld")->AddComponent<Common::HandheldController>();
    FakeVibrate vibrate;
    handheld->MyVibrate = &vibrate;

    for (const bool vibration : {false, true}) {
        SCOPED_TRACE(vibration);
        global->SetVibrationValue(vibration);
        // The fake is shared by both passes, so the count starts again for each.
        vibrate.buzzes = 0;
        ExplosionFactory* f = Factory(11);
        ASSERT_EQ(f->Points().size(), 11u);
        float startedAt = -1.0f;
        float endedAt = -1.0f;
        // The starting value of -1 cannot be mistaken for a count, so a midpoint that is never
        // raised fails the check.
        int spawnedAtMidpoint = -1;
        f->StartEvent().AddListener([&] { startedAt = Engine::Time::time(); });
        f->MidpointEvent().AddListener([&] {
            PoolController* pool = pools->FindPool("Boom");
            int out = 0;
            // Each comparison adds 0 or 1. The first explosions are still out at the midpoint
            // because they stay for 4 s and the whole run takes 0.6 s.
            for (int i = 0; i < pool->Count(); ++i) out += pool->PoolObjectAt(i)->PoolObjectState() == PoolObjectState::Spwaned;
            spawnedAtMidpoint = out;
        });
        f->EndEvent().AddListener([&] { endedAt = Engine::Time::time(); });
        f->Show();
        // 60 frames of 0.01 s make 0.6 s, enough for eleven steps of 0.04 s, which take 0.44 s.
        Frames(60, 0.01);
        EXPECT_EQ(spawnedAtMidpoint, 6) << "the explosion at index 5 is out when the midpoint is raised";
        ASSERT_GE(endedAt, 0.0f);
        EXPECT_NEAR(endedAt - startedAt, 11 * 0.04f, 0.03f);
        EXPECT_EQ(vibrate.buzzes, vibration ? 11 : 0);
        // The listeners hold references to locals of this pass, so the factory has to go before
        // the pass ends.
        Engine::Object::Destroy(f->gameObject());
        // This is 5 s in all, so the midpoint count of the second pass sees only its own
        // explosions.
        Frames(500, 0.01);  // the explosions go back after their 4 s
    }
    // The fake lives on this function's stack while the controller stays in the world until later,
    // so the pointer is taken back first.
    handheld->MyVibrate = nullptr;
}

TEST_F(EffectSpawnersTest, AnAirStrikeExplosionHurtsMonstersAndNeverThePlayer) {
    auto loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR, {.runRegisteredChecks = false});
    ASSERT_TRUE(loaded.ok());
    MonsterSettings weak = *loaded.pack.FindMonster(MonsterSettings::MonsterID::WeakZombie);
    auto* calculator = Make("DamageCalculator")->AddComponent<DamageCalculator>();
    TargetBody* monster = TargetBody::Create(nullptr, Engine::Vector3{1.0f, 0.0f, 0.0f}, 500, &weak);
    // Same distance, health and settings as the monster, so only the player marking can explain
    // why it is spared.
    TargetBody* player = TargetBody::Create(nullptr, Engine::Vector3{-1.0f, 0.0f, 0.0f}, 500, &weak, "Player");
    player->gameObject()->SetTag("Player");
    std::vector<ProjectileSettings::GunType> sources;
    monster->GetDamagedEvent().AddListener(
        [&](int, Engine::Vector3, std::string key, ProjectileSettings::GunType g) {
            EXPECT_EQ(key, "default");
            sources.push_back(g);
        });
    // No frame runs before the spawn, so physics must be told of the two bodies here.
    Engine::Physics::SyncTransforms();
    pools->MakePool("Boom", nullptr, 7);
    pools->Spawn("Boom", Engine::Vector3{0, 1, 0}, Engine::Quaternion::identity());
    // The hit is there as soon as Spawn returns, and exactly once; a second hit on the same body
    // would make the size 2.
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0], ProjectileSettings::GunType::Global_0);
    // The expected loss comes from the same calculator, so the check does not depend on a
    // particular damage figure.
    EXPECT_EQ(monster->Health(), 500 - calculator->GetAirStrikeDamageDealt(weak, GlobalDataController::AirStrikeDamage));
    EXPECT_EQ(monster->GlobalHitCount(), 1);
    EXPECT_EQ(player->Health(), 500);
    EXPECT_EQ(player->GlobalHitCount(), 0);
}

TEST_F(EffectSpawnersTest, AMuzzleFlashBlinksOncePerShot) {
    Engine::GameObject* hand = Make("Hand");
    auto* factory = Make("Factory")->AddComponent<MuzzleFlashFactory>();
    Engine::GameObject* copy = factory->Make(hand->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "MuzzleFlash");
    EXPECT_EQ(copy->transform()->parent(), hand->transform());
    auto* flash = copy->GetComponent<MuzzleFlash>();
    EXPECT_EQ(copy->transform()->localPosition(), flash->InitLocalPosition);
    EXPECT_FALSE(flash->IsLit());
    flash->Blink();
    EXPECT_TRUE(flash->IsLit());
    // The flash is still lit after 0.04 s and dark after 0.08 s, so the blink ends somewhere
    // between the two.
    Frames(2, 0.02);
    EXPECT_TRUE(flash->IsLit());
    Frames(2, 0.02);
    EXPECT_FALSE(flash->IsLit());
    flash->Blink();
    Frames(1, 0.02);
    flash->Blink();  // a new shot restarts the blink
    // By now 0.06 s have passed since the first blink but only 0.04 s since the second, and the
    // second is what counts.
    Frames(2, 0.02);
    EXPECT_TRUE(flash->IsLit());
    // Puts the flash out at once, without waiting for a frame.
    flash->Deactive();
    EXPECT_FALSE(flash->IsLit());
}

// Bad content stops at start-up: every unknown template the guns and the player's projectiles
// name is an error naming its file, record and field.
TEST(WeaponContentCheckTest, UnknownTemplatesAreNamed) {
    auto loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR, {.runRegisteredChecks = false});
    ASSERT_TRUE(loaded.ok());
    std::vector<Content::ContentError> errors;
    CheckWeaponTemplates(loaded.pack, errors);
    EXPECT_TRUE(errors.empty()) << "the shipped pack names only known templates";

    // This pack is a local load, so the broken names reach no other test. The list of errors is
    // still empty at this point, so the three below come from these edits alone.
    loaded.pack.guns[2]->_modelTemplate = "Gun_Railgun";
    loaded.pack.projectileGrid[1][3]->bombTemplate = "Projectile_Typo";
    loaded.pack.projectileGrid[0][0]->muzzleflareExtra = {"MuzzleFlare_Nope"};
    CheckWeaponTemplates(loaded.pack, errors);
    std::vector<std::string> lines;
    for (const auto& e : errors) lines.push_back(e.ToString());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "guns.json: guns[2] \"AssaultRifle\": field \"_modelTemplate\": no such template \"Gun_Railgun\"");
    // Errors follow the order of the content, not of the edits: guns first, then the grid row by
    // row. So grid[0] comes before grid[1], although it was broken after it.
    EXPECT_EQ(lines[1], "projectiles.json: grid[0] guns[0]: field \"muzzleflareExtra\": no such template \"MuzzleFlare_Nope\"");
    EXPECT_EQ(lines[2], "projectiles.json: grid[1] guns[3]: field \"bombTemplate\": no such template \"Projectile_Typo\"");
}

TEST(WeaponContentCheckTest, TheRegisteredCheckStopsALoadWithAnUnknownTemplate) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "brannock_weapon_check_pack";
    // Clears what an earlier, interrupted run may have left, since the copy below does not
    // overwrite existing files.
    fs::remove_all(dir);
    fs::copy(BRANNOCK_CONTENT_DIR, dir, fs::copy_options::recursive);
    std::string text;
    {
        // The inner scope closes the reader before the same file is opened for writing.
        std::ifstream in(dir / "projectiles.json");
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string from = "\"Projectile_Plasma\"";
    // Changes the first occurrence only. If the name were not in the file, replace would throw and
    // the test would fail here.
    text.replace(text.find(from), from.size(), "\"Projectile_Plasmaa\"");
    // The temporary stream is closed at the end of this statement, so the new text is on disk
    // before the pack is loaded.
    std::ofstream(dir / "projectiles.json") << text;

    RegisterWeaponContentCheck();
    // These two loads leave runRegisteredChecks at its default, so the check registered above runs
    // as part of loading.
    const auto good = Content::LoadContentPack(BRANNOCK_CONTENT_DIR);
    const auto bad = Content::LoadContentPack(dir);
    // The check and the directory are removed before anything is asserted, so a failed assertion
    // cannot leave them behind for other tests.
    Content::UnregisterContentCheck("weapon templates");
    fs::remove_all(dir);
    EXPECT_TRUE(good.ok()) << good.Report();
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.Report().find("projectiles.json: grid[2] guns[0]: field \"bombTemplate\": no such template \"Projectile_Plasmaa\""),
              std::string::npos)
        << bad.Report();
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
