// The player's death and resurrection, the resistances a monster's health sees per source kind,
// and the global damage tool.
#include <vector>

#include "cards/card_property.h"
#include "cards/card_setting.h"
#include "cards/damage_calculator.h"
#include "monsters/health/combat_world.h"
#include "monsters/health/copy_componets.h"
#include "monsters/health/do_die_for_player.h"
#include "monsters/health/global_damage_controller.h"
#include "monsters/health/regdoll_builder.h"
#include "platform/graphics/body_builder.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "support/store_fixture.h"

namespace Brannock::Testing {
namespace {

using VeldmarkStudio::Brannock::CardProperty;
using VeldmarkStudio::Brannock::CardSetting;
using VeldmarkStudio::Brannock::DoDieForPlayer;
using VeldmarkStudio::Brannock::GlobalDataController;
using VeldmarkStudio::Brannock::PlayerDeathHooks;

// Drives the damage path of the combat world through its end results: what a killed player turns
// into, what a resistance leaves of a hit, whom a global strike reaches and which kill counters
// rise. The first fixture gives the player an animated body and a ragdoll, then replaces the
// process-wide death hooks with ones that write to a log, so tests can compare the order of
// events. The hooks and the selected cards are static state shared between tests, so they are
// cleared before the objects they refer to can be used again.
class PlayerDeathTest : public CombatWorldTest {
protected:
    Engine::GameObject* hero = nullptr;
    DoDieForPlayer* death = nullptr;
    std::vector<std::string> calls;

    void SetUp() override {
        CombatWorldTest::SetUp();
        hero = Hero({0.0f, 0.0f, 0.0f});
        hero->SetActive(false);  // wakes with its parts in place
        // Both bodies are built from one look, so their bones match one for one and the pose of
        // the animated body can be copied onto the ragdoll.
        const Engine::BodySpec look = Engine::BodyBuilder::CharacterLook(0);
        Engine::BodyRig control = Engine::BodyBuilder::Build(look, "Control", hero->transform());
        Engine::BodyRig ragdoll = VeldmarkStudio::Brannock::RegdollBuilder::Build(look, "Ragdoll", hero->transform());
        auto* copy = hero->AddComponent<VeldmarkStudio::Brannock::CopyComponets>();
        copy->From = control.root->AddComponent<VeldmarkStudio::Common::ChildsTransform>();
        copy->To = ragdoll.root->AddComponent<VeldmarkStudio::Common::ChildsTransform>();
        death = hero->AddComponent<DoDieForPlayer>();
        death->ControlModel = control.root;
        death->RagdollModel = ragdoll.root;
        hero->SetActive(true);

        PlayerDeathHooks& hooks = PlayerDeathHooks::Current();
        // The reference is to the shared hooks, so this assignment drops whatever was installed
        // before the three recording hooks go in.
        hooks = PlayerDeathHooks{};
        hooks.PlayerDead = [this] { calls.push_back("dead"); };
        // Death leaves the damage event without listeners, so this hook has to reconnect them as
        // well as refill the health; the second death in the first test depends on both.
        hooks.PlayerResurrection = [this] {
            calls.push_back("resurrection");
            auto* health = hero->GetComponent<HealthBar>();
            health->ReconnectListenter();
            health->Initialize();
        };
        hooks.RunPlayerController = [this](bool run) { calls.push_back(run ? "start" : "stop"); };
    }
    // The hooks capture this fixture, which is destroyed after the test, so they must not stay
    // installed.
    void TearDown() override { PlayerDeathHooks::Current() = PlayerDeathHooks{}; }
};

// Two hits of 600 overrun a health of 1000 within one step, which would show up as doubled log
// entries if the death ran twice.
TEST_F(PlayerDeathTest, DeathTurnsThePlayerIntoARagdollOnceAndResurrectionUndoesIt) {
    Damage(hero, 600, GunType::MonsterMelee_0);
    Damage(hero, 600, GunType::MonsterGun_0);  // the same step: still one death
    EXPECT_TRUE(hero->CompareTag("Player"));   // the second half comes 0.01 s later
    Frames(2);
    EXPECT_TRUE(death->IsDead());
    EXPECT_TRUE(hero->CompareTag("DeadPlayer"));
    EXPECT_FALSE(death->ControlModel->activeSelf());
    EXPECT_TRUE(death->RagdollModel->activeSelf());
    EXPECT_FALSE(hero->GetComponent<Engine::CapsuleCollider>()->enabled());
    EXPECT_EQ(calls, (std::vector<std::string>{"dead", "stop"}));
    EXPECT_EQ(hero->GetComponent<HealthBar>()->GetDamagedEvent().ListenerCount(), 0);

    // Emptied so that the next comparison sees the entries of the resurrection alone.
    calls.clear();
    death->Resurrection();
    EXPECT_TRUE(hero->CompareTag("Player"));
    EXPECT_TRUE(death->ControlModel->activeSelf());
    EXPECT_FALSE(death->RagdollModel->activeSelf());
    EXPECT_TRUE(hero->GetComponent<Engine::CapsuleCollider>()->enabled());
    EXPECT_EQ(calls, (std::vector<std::string>{"resurrection", "start"}));
    EXPECT_EQ(hero->GetComponent<HealthBar>()->Health(), 1000);

    // And it can die again.
    calls.clear();
    // Exactly the restored health of 1000, so reaching zero is enough to die.
    Damage(hero, 1000);
    Frames(2);
    EXPECT_TRUE(hero->CompareTag("DeadPlayer"));
    EXPECT_EQ(calls, (std::vector<std::string>{"dead", "stop"}));
}

TEST_F(PlayerDeathTest, ResistancesReachTheMonstersHealthPerSourceKind) {
    auto* calculator = Make("DamageCalculator")->AddComponent<VeldmarkStudio::Brannock::DamageCalculator>();
    CardProperty pistolResistance;
    pistolResistance.type = CardProperty::PropertyType::PistolDamageResistance;
    pistolResistance.value = -30;
    CardProperty airResistance;
    airResistance.type = CardProperty::PropertyType::AirStrikeDamageResistance;
    airResistance.value = -40;
    MonsterSettings* record = Record(ID::WeakZombie);
    // The record keeps plain pointers to these two locals, which therefore have to outlive every
    // hit made below.
    record->_propertys = {&pistolResistance, &airResistance};
    Engine::GameObject* m = SpawnReady(record, {0.0f, 0.0f, -30.0f});
    auto* health = m->GetComponent<HealthBar>();

    CardSetting pistol;
    pistol.type = CardSetting::CardType::Pistol;
    CardSetting sniper;
    sniper.type = CardSetting::CardType::SniperRifle;
    struct Case {
        const char* name;
        CardSetting* gun;
        GunType kind;
        int taken;
    };
    const std::vector<Case> cases = {
        {"pistol", &pistol, GunType::Pistol, 70},
        {"sniper rifle", &sniper, GunType::SniperRifle, 100},
        {"air strike", &pistol, GunType::Global_0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pistol and sniper rows pass the same arguments to the calculator; what differs is
        // this selected card and the kind of the hit. With -30 against pistols, 100 becomes 70,
        // while the sniper rifle has no matching entry and keeps its 100.
        GlobalDataController::SelectedWeaponCard = c.gun;
        // Refilled for each row so that the difference from 1000 is that row's damage alone. The
        // record's own growth table starts at 100, which a single full hit would use up.
        health->ResetHealth(1000);
        const int dealt = c.kind == GunType::Global_0
                              ? calculator->GetAirStrikeDamageDealt(*record, 100)
                              : static_cast<int>(calculator->GetDamageThatReflectsMonsterResistance(100.0f, record->Propertys(),
                                                                                                    record->Level()));
        Damage(m, dealt, c.kind);
        EXPECT_EQ(1000 - health->Health(), c.taken);
    }
    // The static pointer would otherwise outlive the card, which is local to this test.
    GlobalDataController::SelectedWeaponCard = nullptr;
}

TEST_F(PlayerDeathTest, GlobalDamageReachesEveryHitReceiverButTheOnesLeftOut) {
    auto* tool = Make("GlobalDamage")->AddComponent<VeldmarkStudio::Brannock::GlobalDamageController>();
    SpawnReady(Record(ID::WeakZombie), {0.0f, 0.0f, -30.0f});
    SpawnReady(Record(ID::WeakZombie), {5.0f, 0.0f, -30.0f});
    EXPECT_EQ(tool->DoDamage(), 2);
    EXPECT_EQ(tool->haveHealths.size(), 3u);  // two monsters and the player
    // The list of hit receivers was filled by the first strike, so that strike has to come first.
    // Leaving one monster out brings the count from 2 down to 1.
    tool->compareHaveHits = {tool->haveHits.front()};
    EXPECT_EQ(tool->DoDamage(), 1);

    std::vector<int> numbers{1, 2, 3, 2, 4};
    // Both 2s go, not just the first, and the values that stay keep their order.
    VeldmarkStudio::Brannock::GlobalDamageController::RemoveList(numbers, {2, 4});
    EXPECT_EQ(numbers, (std::vector<int>{1, 3}));
}

class KillCountTest : public CombatWorldTest {
protected:
    StoreAndClock env;
    // The selected cards are locals of the test body, so the static pointers to them are cleared
    // before another test can read them.
    void TearDown() override {
        GlobalDataController::SelectedWeaponCard = nullptr;
        GlobalDataController::SelectedAmmoCard = nullptr;
        GlobalDataController::SelectedCharacterCard = nullptr;
    }
};

TEST_F(KillCountTest, EachDeathCountsAKillForTheSelectedGunAmmunitionAndCharacter) {
    auto* global = Make("Global")->AddComponent<GlobalDataController>();
    CardSetting sniper;
    sniper.type = CardSetting::CardType::SniperRifle;
    CardSetting laser;
    laser.type = CardSetting::CardType::LaserAmmo;
    CardSetting policeman;
    policeman.type = CardSetting::CardType::Policeman;
    GlobalDataController::SelectedWeaponCard = &sniper;
    GlobalDataController::SelectedAmmoCard = &laser;
    GlobalDataController::SelectedCharacterCard = &policeman;
    for (int i = 0; i < 2; ++i) {
        Engine::GameObject* m = SpawnReady(Record(ID::WeakZombie), {static_cast<float>(i) * 3.0f, 0.0f, -30.0f});
        // One point of health makes the first hit of 5 deadly; the second lands on a monster
        // already dead and must not count again.
        m->GetComponent<HealthBar>()->ResetHealth(1);
        Damage(m, 5, GunType::SniperRifle);
        Damage(m, 5, GunType::SniperRifle);  // once per death
    }
    // Four hits on two monsters give 2 kills, each credited to the entry of the selected card.
    // Entry 0 staying at zero shows that the kills were not spread over the other weapons.
    EXPECT_EQ(global->AchievementRecordListForWeapon()[3].MonsterKill, 2);
    EXPECT_EQ(global->AchievementRecordListForWeapon()[0].MonsterKill, 0);
    EXPECT_EQ(global->AchievementRecordListForAmmo()[1].MonsterKill, 2);
    EXPECT_EQ(global->AchievementRecordListForCharacter()[4].MonsterKill, 2);
}

}  // namespace
}  // namespace Brannock::Testing
