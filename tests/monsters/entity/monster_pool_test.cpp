// Pooled monsters: a removed monster's object goes back to its kind's pool and the next spawn of
// that kind gets it back as a fresh monster of the record's current level: full health, alive,
// assembled again, its body standing and its ragdoll hidden, and nothing connected for its last
// life still listening.
#include <vector>

#include "feedback/stage_feedback.h"
#include "feedback/text_damage_bridge.h"
#include "monsters/attack/melee_attack_module.h"
#include "monsters/entity/monster_factory.h"
#include "monsters/finite_state_machine.h"
#include "monsters/fsm/zombie_fsm.h"
#include "monsters/health/combat_world.h"
#include "monsters/health/regdoll_controller.h"
#include "platform/damagetext/damage_text.h"
#include "platform/physics/physics.h"
#include "platform/pool/object_pool.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"

namespace Brannock::Testing {
namespace {

using VeldmarkStudio::Brannock::GlobalDataController;
using VeldmarkStudio::Brannock::MeleeAttackModule;
using VeldmarkStudio::Brannock::MonsterFactory;
using VeldmarkStudio::Brannock::RegdollController;
using VeldmarkStudio::Brannock::ZombieFSM;

class MonsterPoolTest : public CombatWorldTest {
protected:
    void SetUp() override {
        CombatWorldTest::SetUp();
        Hero();
        factory = Make("Monsters")->AddComponent<MonsterFactory>();
        point = Make("Point")->transform();
        point->SetPosition({3.0f, 0.0f, 0.0f});
        record = Record(ID::WeakZombie);
        record->_modelTemplate = "Test_Pooled_WeakZombie";
        MonsterSettings* const records[] = {record};
        VeldmarkStudio::Brannock::RegisterMonsterTemplates(world, records);
    }

    // A monster of the record spawned through the factory, with `onDie` connected to its death,
    // run until it has assembled.
    Engine::GameObject* SpawnWith(int* onDie) {
        factory->MonsterOnDieActions.push_back([onDie](Engine::Vector3) { ++*onDie; });
        Engine::GameObject* m = factory->MakeMonster(record, point);
        EXPECT_NE(m, nullptr);
        for (int i = 0; i < 240 && !m->GetComponent<Monster>()->SpawnComplete; ++i) Frames(1);
        EXPECT_TRUE(m->GetComponent<Monster>()->SpawnComplete);
        return m;
    }

    // A fatal hit, then the float up and the removal (at most 4.5 s + 2.5 s later).
    void KillAndRemove(Engine::GameObject* m) {
        Damage(m, m->GetComponent<HealthBar>()->Health());
        Seconds(8.0);
    }

    static std::vector<Engine::Collider*> RegdollColliders(Engine::GameObject* m) {
        std::vector<Engine::Collider*> colliders;
        m->GetComponent<RegdollController>()->Model.get()->GetComponentsInChildren<Engine::Collider>(colliders, true);
        return colliders;
    }

    MonsterFactory* factory = nullptr;
    Engine::Transform* point = nullptr;
    MonsterSettings* record = nullptr;
};

TEST_F(MonsterPoolTest, ARemovedMonsterWaitsInItsPoolInsteadOfBeingDestroyed) {
    int died = 0;
    Engine::GameObject* first = SpawnWith(&died);
    Engine::ObjectPool* pool = factory->PoolOf(*record);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(first->GetComponent<Monster>()->Pool(), pool);
    EXPECT_EQ(pool->countActive(), 1);

    KillAndRemove(first);
    EXPECT_EQ(died, 1);
    ASSERT_TRUE(Engine::Object::IsAlive(first->GetInstanceID()));
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool->countActive(), 0);
    EXPECT_EQ(pool->countInactive(), 1);
    EXPECT_EQ(List()->Count(), 0);
}

TEST_F(MonsterPoolTest, AReusedMonsterComesBackFreshAtTheRecordsCurrentLevel) {
    int firstDied = 0;
    Engine::GameObject* first = SpawnWith(&firstDied);
    KillAndRemove(first);
    const int killsBefore = GlobalDataController::CurrentStageTotalKill;

    record->SetLevel(2);  // health 300, damage 15
    int secondDied = 0;
    Engine::GameObject* again = SpawnWith(&secondDied);
    ASSERT_EQ(again, first) << "the next spawn of the kind takes the pooled object";
    auto* monster = again->GetComponent<Monster>();
    auto* health = again->GetComponent<HealthBar>();
    auto* die = again->GetComponent<DoDie>();
    EXPECT_EQ(monster->Spawns(), 2);
    EXPECT_EQ(health->Health(), 300);
    EXPECT_EQ(health->MaxHealth(), 300);
    EXPECT_FALSE(monster->IsDeadMonster());
    EXPECT_FALSE(die->isZero);
    EXPECT_EQ(List()->Count(), 1);

    // The machine runs again from its first state, with an attack of the new level's damage.
    auto* fsm = again->GetComponent<ZombieFSM>();
    ASSERT_NE(fsm, nullptr);
    EXPECT_FALSE(fsm->IsDead());
    EXPECT_TRUE(fsm->IsStateRoutineRunning());
    const auto* melee = dynamic_cast<const MeleeAttackModule*>(fsm->GetCharacterAttackModule());
    ASSERT_NE(melee, nullptr);
    EXPECT_EQ(melee->Damage(), 15);

    // Standing again: the animated body shown, the ragdoll hidden with its colliders back on.
    EXPECT_TRUE(die->NavMeshModel.get()->activeSelf());
    EXPECT_FALSE(again->GetComponent<RegdollController>()->Model.get()->activeSelf());
    for (const Engine::Collider* c : RegdollColliders(again)) EXPECT_TRUE(c->enabled());
    EXPECT_TRUE(again->GetComponent<Engine::CapsuleCollider>()->enabled());
    // It finds the player again and walks off after it.
    Seconds(0.5);
    EXPECT_EQ(fsm->FSM_State, ZombieFSM::State::Tracking);
    EXPECT_TRUE(again->GetComponent<Engine::NavMeshAgent>()->enabled());

    // One hit takes its damage once: health, the death check and the damage numbers listen once each.
    EXPECT_EQ(health->GetDamagedEvent().ListenerCount(), 3);
    Damage(again, 50);
    EXPECT_EQ(health->Health(), 250);

    // Only this life's death action hears the death, and it is counted once.
    EXPECT_EQ(die->OnDieEvent.ListenerCount(), 1);
    Damage(again, 250);
    EXPECT_EQ(firstDied, 1);
    EXPECT_EQ(secondDied, 1);
    EXPECT_EQ(GlobalDataController::CurrentStageTotalKill, killsBefore + 1);
    EXPECT_TRUE(monster->IsDeadMonster());
}

TEST_F(MonsterPoolTest, PrewarmedCopiesServeSpawnsWithoutBuildingMore) {
    MonsterSettings* const kinds[] = {record};
    factory->Prewarm(kinds, 3);
    Engine::ObjectPool* pool = factory->PoolOf(*record);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->countAll(), 3);
    // With the player present the copies were assembled while waiting, but not started.
    Engine::GameObject* waiting = pool->transform()->GetChild(0)->gameObject();
    auto* primed = waiting->GetComponent<ZombieFSM>();
    ASSERT_NE(primed, nullptr);
    EXPECT_FALSE(primed->IsStateRoutineRunning());

    // A prepared copy still waits out the spawn delay before it acts.
    Engine::GameObject* first = factory->MakeMonster(record, point);
    EXPECT_FALSE(first->GetComponent<Monster>()->SpawnComplete);
    Seconds(0.5);
    EXPECT_FALSE(first->GetComponent<Monster>()->SpawnComplete);
    EXPECT_FALSE(first->GetComponent<ZombieFSM>()->IsStateRoutineRunning());

    int died = 0;
    std::vector<Engine::GameObject*> spawned{first};
    for (int i = 0; i < 2; ++i) spawned.push_back(SpawnWith(&died));
    EXPECT_EQ(pool->countAll(), 3);
    EXPECT_EQ(pool->countActive(), 3);
    EXPECT_EQ(List()->Count(), 3);
    Seconds(1.0);
    for (Engine::GameObject* m : spawned) {
        EXPECT_TRUE(m->GetComponent<Monster>()->SpawnComplete);
        EXPECT_EQ(m->GetComponent<ZombieFSM>()->FSM_State, ZombieFSM::State::Tracking);
    }
}

TEST_F(MonsterPoolTest, AReusedMonstersDamageNumbersComeBackAfterItsHealthAndDeath) {
    VeldmarkStudio::Brannock::BuildDamageNumbers();
    const auto shown = [](Engine::GameObject* m) {
        int n = 0;
        const auto* bridge = m->GetComponent<VeldmarkStudio::Brannock::TextDamageBridge>();
        if (const Engine::DamageTextManager* manager = bridge->textManager.get()) {
            for (const Engine::DamageTextEntry& e : manager->entries()) n += e.active && e.text() == "7" ? 1 : 0;
        }
        return n;
    };
    int died = 0;
    Engine::GameObject* first = SpawnWith(&died);
    Damage(first, 7);
    EXPECT_EQ(shown(first), 1);
    KillAndRemove(first);
    Engine::GameObject* again = SpawnWith(&died);
    ASSERT_EQ(again, first);
    EXPECT_EQ(shown(again), 0) << "the last life's numbers have faded";
    Damage(again, 7);
    EXPECT_EQ(shown(again), 1) << "once: the numbers listen once, last";
    EXPECT_EQ(again->GetComponent<HealthBar>()->Health(), again->GetComponent<HealthBar>()->MaxHealth() - 7);
}

// Parked in its pool, a monster holds no damage-number manager: the living get it, and the pool of
// managers grows with the monsters about at once, not with every copy ever made.
TEST_F(MonsterPoolTest, AMonsterWaitingInItsPoolLeavesItsDamageNumbersToOthers) {
    VeldmarkStudio::Brannock::BuildDamageNumbers();
    int died = 0;
    Engine::GameObject* m = SpawnWith(&died);
    auto* bridge = m->GetComponent<VeldmarkStudio::Brannock::TextDamageBridge>();
    const Engine::DamageTextManager* own = bridge->textManager.get();
    ASSERT_NE(own, nullptr);
    KillAndRemove(m);
    ASSERT_FALSE(m->activeSelf()) << "parked in its pool";
    EXPECT_FALSE(own->gameObject()->activeSelf()) << "a parked monster keeps a manager from the living";
    EXPECT_EQ(bridge->textManager.get(), nullptr);
}

}  // namespace
}  // namespace Brannock::Testing
