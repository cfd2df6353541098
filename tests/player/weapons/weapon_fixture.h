/*
 * Builds the world the weapon tests run in. The content pack is loaded once for the suite and
 * shared by its tests, while SetUp makes fresh scene objects and points the global card selections
 * into that pack. TearDown clears those globals and the scene hooks, because they outlive a single
 * test. BuildPlayer fills the parts that CurrentGun and Launcher read, so it has to come before
 * them. Step then moves time on, and Flying and Sounds count what the frames produced.
 */
#pragma once
// A small stage for the weapon tests: the shipped guns and projectiles, the weapon templates,
// the scene's weapon parts, a damage calculator with the stage's cards, and a player with a gun
// hand. Physics steps once per frame (Step uses the 0.02 s physics step as the frame time).
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string_view>

#include "cards/card_property.h"
#include "cards/card_setting.h"
#include "cards/damage_calculator.h"
#include "content/content_loader.h"
#include "monsters/monster_settings.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"
#include "player/aim/auto_fire_control.h"
#include "player/aim/find_aim_target.h"
#include "player/aim/look_at_aimed_target.h"
#include "player/aim/ray_check.h"
#include "player/gun_settings.h"
#include "player/projectiles/exploding_projectile.h"
#include "player/projectiles/projectile_launcher.h"
#include "player/target_body.h"
#include "player/weapons/gun.h"
#include "player/weapons/weapon_factory.h"
#include "player/weapons/weapon_hooks.h"
#include "player/weapons/weapon_requester.h"
#include "player/weapons/weapon_setup.h"
#include "pooling/pool_manager.h"
#include "state/global_data_controller.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock::Testing {

using G = GlobalDataController;
using CT = CardSetting::CardType;
using PT = CardProperty::PropertyType;

// Runs a call once, from inside a frame's update pass.
class CallInUpdate final : public Engine::Component {
public:
    std::function<void()> call;

protected:
    void Update() override {
        if (!call) return;
        auto once = std::move(call);
        // A moved-from std::function has no guaranteed content, so it is emptied by hand. Emptying
        // it before the call also lets the call set a new one, which then waits for a later update
        // instead of being wiped.
        call = nullptr;
        once();
    }
};

class WeaponWorld : public ::Brannock::Testing::WorldTest {
protected:
    static constexpr double kStep = 0.02;

    static void SetUpTestSuite() {
        auto loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR, {.runRegisteredChecks = false});
        ASSERT_TRUE(loaded.ok()) << loaded.Report();
        pack = std::make_unique<Content::ContentPack>(std::move(loaded.pack));
    }
    // Runs after the last TearDown, when no global card selection points into the pack any more.
    static void TearDownTestSuite() { pack.reset(); }

    void SetUp() override {
        RegisterWeaponTemplates(world);
        scene = Make("Scene");
        calculator = Make("DamageCalculator")->AddComponent<DamageCalculator>();
        // A fixed seed gives the critical draws the same sequence in each test.
        calculator->SeedCriticalDraw(7);
        AddWeaponSceneParts(*scene, *pack);
        factory = world.FindObjectOfType<WeaponFactory>();
        pools = PoolManager::Instance;
        G::SelectedWeaponCard = pack->FindCard(CT::Pistol);
        G::SelectedAmmoCard = pack->FindCard(CT::BulletAmmo);
        G::SelectedCharacterCard = pack->FindCard(CT::BusinessMan);
        G::SelectAbleAllCard.clear();
        // A copy, so a test can change these settings without touching the shared pack. The bodies
        // made by Target point at this copy.
        weak = *pack->FindMonster(MonsterSettings::MonsterID::WeakZombie);
    }

    void TearDown() override {
        G::SelectedWeaponCard = G::SelectedAmmoCard = G::SelectedCharacterCard = nullptr;
        // The list holds pointers into this fixture's own cards, which die with it, so they must
        // not be left for the next test.
        G::SelectAbleAllCard.clear();
        G::SelectedBaseGunSetting = nullptr;
        WeaponSceneHooks::CameraZoom = nullptr;
        WeaponSceneHooks::PlayerCanvas = nullptr;
        WeaponSceneHooks::FlashEffect = nullptr;
        WeaponSceneHooks::TextMessages = nullptr;
    }

    void Step(int frames = 1) { Frames(frames, kStep); }

    // A card of the stage with one effect, taken `stack` times.
    CardSetting& InPlay(PT effect, int value, int stack) {
        // Both stores are deques because emplace_back on a deque leaves references to earlier
        // elements valid. The card keeps a pointer to its property and the global list a pointer
        // to the card, and a growing vector would break both.
        CardProperty& p = effects.emplace_back();
        p.type = effect;
        p.value = value;
        CardSetting& c = cards.emplace_back();
        c.type = CT::AttackSpeed;
        c.stackCount = stack;
        c.Properties = {&p};
        G::SelectAbleAllCard.push_back(&c);
        return c;
    }

    // The player at the origin facing +z, its gun hand at hand height.
    void BuildPlayer(int gunType, int ammoType) {
        player = Make("Player");
        player->SetTag("Player");
        player->SetLayer(Engine::Layers::Player);
        hand = Make("Hand", player->transform());
        hand->transform()->SetLocalPosition(Engine::Vector3{0.0f, 1.2f, 0.3f});
        parts = AddPlayerWeaponParts(*player, hand->transform(), nullptr);
        // Comes last because the requester exists only once the parts have been added to the
        // player.
        parts.requester->Anchor(gunType, ammoType);
    }

    [[nodiscard]] Gun* CurrentGun() const { return dynamic_cast<Gun*>(parts.requester->Gun); }
    // Needs a held weapon that is a Gun; for anything else CurrentGun gives null, which is
    // dereferenced here.
    [[nodiscard]] ProjectileLauncher* Launcher() const { return CurrentGun()->GetProjectileLauncher(); }

    TargetBody* Target(Engine::Vector3 position, int health = 1000) {
        TargetBody* t = TargetBody::Create(nullptr, position, health, &weak);
        // Hands the new position to physics at once, so a query made before the next step finds
        // the body where it was put.
        Engine::Physics::SyncTransforms();
        return t;
    }

    // Projectiles of that template handed out and still flying.
    [[nodiscard]] int Flying(std::string_view templateName) {
        PoolController* pool = pools->FindPool(templateName);
        if (pool == nullptr) return 0;
        int n = 0;
        for (int i = 0; i < pool->Count(); ++i) {
            const IPoolObject* o = pool->PoolObjectAt(i);
            // The condition covers the whole && expression, so each slot adds 1 or 0 and an empty
            // slot adds 0. Two copies out and one parked give 2.
            n += o != nullptr && o->PoolObjectState() == PoolObjectState::Spwaned ? 1 : 0;
        }
        return n;
    }

    [[nodiscard]] static int Sounds(std::string_view name) {
        // Counts over the log as it stands, not just over the last frame.
        int n = 0;
        for (const auto& e : Engine::AudioSystem::Current().log()) {
            n += e.kind == Engine::AudioLogKind::CustomEvent && e.name == name ? 1 : 0;
        }
        return n;
    }

    static inline std::unique_ptr<Content::ContentPack> pack;
    Engine::GameObject* scene = nullptr;
    DamageCalculator* calculator = nullptr;
    WeaponFactory* factory = nullptr;
    PoolManager* pools = nullptr;
    Engine::GameObject* player = nullptr;
    Engine::GameObject* hand = nullptr;
    PlayerWeaponParts parts;
    MonsterSettings weak;
    std::deque<CardSetting> cards;
    std::deque<CardProperty> effects;
};

}  // namespace VeldmarkStudio::Brannock::Testing
