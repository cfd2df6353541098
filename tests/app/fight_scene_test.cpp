// The fight headless: the real player on the first map's stage against real monsters. What was
// built on each side against stand-ins must now hold between the two: the aim follows the live
// list, the gun's hits are priced from the struck monster's own record and kill it into a
// ragdoll, the kill reaches the player controller, the monsters' blows and throws take the
// player's health, and a dead player is left alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cards/damage_calculator.h"
#include "content/content_loader.h"
#include "fight_scene.h"
#include "game_scenes.h"
#include "monsters/entity/monster.h"
#include "monsters/finite_state_machine.h"
#include "monsters/entity/monster_list.h"
#include "monsters/health/do_die_for_player.h"
#include "monsters/health/health_bar.h"
#include "monsters/health/regdoll_controller.h"
#include "monsters/monster_settings.h"
#include "platform/random/random.h"
#include "platform/runtime/engine.h"
#include "platform/ui/text.h"
#include "player/aim/aim_targets.h"
#include "player/controller/player_controller.h"
#include "player/monster_links/monster_links.h"
#include "state/global_data_controller.h"

namespace {

using namespace Engine;
namespace B = VeldmarkStudio::Brannock;
namespace Content = VeldmarkStudio::Brannock::Content;
using Kind = B::ProjectileSettings::GunType;

struct Blow {
    int damage;
    std::string key;
    Kind kind;
    Vector3 at;
};

class FightSceneTest : public ::testing::Test {
protected:
    Content::LoadResult loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR);
    World world;
    Brannock::App::FightDirector* director = nullptr;

    void SetUp() override {
        ASSERT_TRUE(loaded.ok()) << loaded.Report();
        world.MakeCurrent();
        Random::InitState(11);
        ASSERT_TRUE(Brannock::App::RegisterGameScenes(world, loaded.pack).empty());
        world.LoadSceneNow(world.SceneIndex(Brannock::App::kFightSceneName));
        director = FindObjectOfType<Brannock::App::FightDirector>();
        ASSERT_NE(director, nullptr);
        for (int i = 0; i < 60 * 20 && !director->Playing(); ++i) Frames(1);
        ASSERT_TRUE(director->Playing()) << "the introduction never handed over";
    }
    void TearDown() override {
        B::GlobalDataController::SelectedWeaponCard = nullptr;
        B::GlobalDataController::SelectedAmmoCard = nullptr;
        B::GlobalDataController::SelectedCharacterCard = nullptr;
    }
    void Frames(int n) { world.StepFrames(n, 1.0 / 60.0); }
    // Steps until `done` or `seconds` of game time pass; whether it came.
    template <class F>
    bool Until(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    [[nodiscard]] std::string TextOf(const char* name) const {
        const GameObject* o = GameObject::Find(name);
        const UI::Text* t = o != nullptr ? o->GetComponent<UI::Text>() : nullptr;
        return t != nullptr ? t->text() : std::string();
    }
    [[nodiscard]] B::HealthBar& PlayerHealth() const { return *director->health; }
    // Ordinary monster `index` of the schedule's kinds, assembled and heading for the player.
    B::Monster* Spawn(int index) {
        director->SpawnOrdinary(index);
        Frames(1);
        return director->list->Count() > 0 ? director->list->Items.back()->GetComponent<B::Monster>() : nullptr;
    }
};

TEST_F(FightSceneTest, ThePlayerShootsAMonsterThatWalksUpIntoARagdollAndHearsTheKillOnce) {
    B::Monster* monster = Spawn(0);
    ASSERT_NE(monster, nullptr);
    Transform* body = monster->transform();
    // The aim reads the live list, not the built-in one.
    EXPECT_EQ(&B::AimTargets::Current(), static_cast<const B::IAimTargetSource*>(FindObjectOfType<B::MonsterListAimSource>()));
    EXPECT_EQ(B::AimTargets::Current().AimTargetCount(), 1);
    EXPECT_EQ(B::AimTargets::Current().AimTargetAt(0), body);

    // Every hit the gun lands is priced from this monster's record, resistances included.
    auto* health = monster->GetComponent<B::HealthBar>();
    std::vector<Blow> blows;
    health->GetDamagedEvent().AddListener(
        [&](int d, Vector3 at, std::string key, Kind kind) { blows.push_back({d, std::move(key), kind, at}); });
    const int startHealth = health->MaxHealth();
    const float distance = Vector3::Distance(body->position(), director->player->transform()->position());

    ASSERT_TRUE(Until([&] { return director->list->Count() == 0; }, 30.0)) << "the monster was never killed";
    EXPECT_GT(distance, 8.0f) << "it should have come from a spawn point, not from under the gun";
    // The death takes every listener off the health, so the fatal blow is read off the health.
    B::DamageCalculator* calc = B::DamageCalculator::Instance;
    const B::MonsterSettings& record = *monster->GetMonsterSettings();
    const auto priced = [&](const std::string& key) {
        const float base = calc->GetHitDamageFromPlayer(record);
        const float d = key == "critical" ? calc->GetCriticalDamage(base) : base;
        return static_cast<int>(std::floor(std::max(calc->GetDamageThatReflectsMonsterResistance(d, record.Propertys(), record.Level()), 1.0f)));
    };
    int total = 0;
    for (const Blow& b : blows) {
        EXPECT_EQ(b.kind, Kind::Pistol);
        EXPECT_EQ(b.damage, priced(b.key)) << b.key;
        total += b.damage;
    }
    const int fatal = startHealth - total - health->Health();
    EXPECT_TRUE(fatal == priced("default") || fatal == priced("critical")) << "fatal blow " << fatal;
    EXPECT_LT(total, startHealth) << "blows were counted after the fatal one";
    EXPECT_TRUE(monster->IsDeadMonster());

    Frames(10);
    EXPECT_EQ(director->killsHeard, 1) << "the player controller's MonsterDeadEvent";
    EXPECT_EQ(B::AimTargets::Current().AimTargetCount(), 0);
    GameObject* ragdoll = monster->GetComponent<B::RegdollController>()->Model.get();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_TRUE(ragdoll->activeInHierarchy());
    EXPECT_GT(PlayerHealth().Health(), 0);
}

// The gun's hits are priced from the struck monster's record: a road worker's hard hat takes a
// fifth off every pistol hit, a walker has nothing to take off.
struct PricingCase {
    const char* name;
    int ordinaryIndex;
    bool resistsPistol;
};

class HitPricing : public FightSceneTest, public ::testing::WithParamInterface<PricingCase> {};

TEST_P(HitPricing, FollowsTheStruckMonstersResistances) {
    const PricingCase& c = GetParam();
    B::Monster* monster = Spawn(c.ordinaryIndex);
    ASSERT_NE(monster, nullptr);
    auto* health = monster->GetComponent<B::HealthBar>();
    health->IsImmortal = true;  // every hit is heard; none ends the listening
    std::vector<Blow> blows;
    health->GetDamagedEvent().AddListener(
        [&](int d, Vector3 at, std::string key, Kind kind) { blows.push_back({d, std::move(key), kind, at}); });
    ASSERT_TRUE(Until([&] { return blows.size() >= 3; }, 30.0)) << c.name << " was never hit three times";

    B::DamageCalculator* calc = B::DamageCalculator::Instance;
    const B::MonsterSettings& record = *monster->GetMonsterSettings();
    for (const Blow& b : blows) {
        ASSERT_EQ(b.kind, Kind::Pistol);
        const float base = calc->GetHitDamageFromPlayer(record);
        const float d = b.key == "critical" ? calc->GetCriticalDamage(base) : base;
        const int unresisted = static_cast<int>(std::floor(std::max(d, 1.0f)));
        const int resisted =
            static_cast<int>(std::floor(std::max(calc->GetDamageThatReflectsMonsterResistance(d, record.Propertys(), record.Level()), 1.0f)));
        EXPECT_EQ(b.damage, resisted) << b.key;
        if (c.resistsPistol) {
            EXPECT_LT(b.damage, unresisted) << b.key;
        } else {
            EXPECT_EQ(b.damage, unresisted) << b.key;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HitPricing,
                         ::testing::Values(PricingCase{"walker", 0, false}, PricingCase{"road_worker", 6, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// What each monster kind's attack does to the player: a walker's bite, a pitcher's rock. The
// rock's blast goes through the player controller's own damage operation, which reports the
// player's spot (the monsters' fallback would report the blast's).
struct AttackCase {
    const char* name;
    int ordinaryIndex;
    Kind kind;
    bool throughController;
};

class MonsterAttacks : public FightSceneTest, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(MonsterAttacks, LowerThePlayersHealth) {
    const AttackCase& c = GetParam();
    B::Monster* monster = Spawn(c.ordinaryIndex);
    ASSERT_NE(monster, nullptr);
    monster->GetComponent<B::HealthBar>()->IsImmortal = true;  // the gun must not end the test
    std::vector<Blow> blows;
    PlayerHealth().GetDamagedEvent().AddListener(
        [&](int d, Vector3 at, std::string key, Kind kind) { blows.push_back({d, std::move(key), kind, at}); });
    const int full = PlayerHealth().Health();
    ASSERT_EQ(full, PlayerHealth().MaxHealth());

    ASSERT_TRUE(Until([&] { return !blows.empty(); }, 40.0)) << c.name << " never reached the player";
    EXPECT_EQ(blows.front().kind, c.kind);
    EXPECT_GT(blows.front().damage, 0);
    if (c.throughController) {
        EXPECT_LT(Vector3::Distance(blows.front().at, director->player->transform()->position()), 1e-3f);
    }
    EXPECT_EQ(PlayerHealth().Health(), full - blows.front().damage);
    Frames(1);
    const std::string shown = "Health " + std::to_string(PlayerHealth().Health()) + " / " + std::to_string(full);
    EXPECT_EQ(TextOf("Fight Player").rfind(shown, 0), 0u) << TextOf("Fight Player");
}

INSTANTIATE_TEST_SUITE_P(Kinds, MonsterAttacks,
                         ::testing::Values(AttackCase{"walker", 0, Kind::MonsterMelee_0, false},
                                           AttackCase{"pitcher", 1, Kind::MonsterGun_0, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(FightSceneTest, APlayerAtZeroHealthIsRetaggedAndLeftAlone) {
    B::Monster* monster = Spawn(0);
    ASSERT_NE(monster, nullptr);
    monster->GetComponent<B::HealthBar>()->IsImmortal = true;
    PlayerHealth().SetHealth(1);
    GameObject* player = director->player->gameObject();
    ASSERT_TRUE(Until([&] { return director->death->IsDead(); }, 40.0)) << "the monster never landed its blow";
    EXPECT_EQ(player->tag(), "DeadPlayer");
    EXPECT_FALSE(director->player->IsAlived);

    int blowsAfter = 0;
    PlayerHealth().GetDamagedEvent().AddListener([&](int, Vector3, std::string, Kind) { ++blowsAfter; });
    Frames(60 * 8);  // several attack delays
    EXPECT_EQ(blowsAfter, 0) << "a monster kept attacking the dead player";
    ASSERT_NE(monster->FSM, nullptr);
    EXPECT_EQ(monster->FSM->Target(), nullptr) << "the state machine still tracks the dead player";
    EXPECT_EQ(director->killsHeard, 0);
}

}  // namespace
