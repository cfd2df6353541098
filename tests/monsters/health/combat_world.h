#pragma once
// Monster tests with the combat side installed: real monster templates with their health, death
// and ragdoll parts, a pool manager for death effects, and a player stand-in with a health bar.
#include <memory>
#include <string>
#include <vector>

#include "monsters/entity/monster.h"
#include "monsters/entity/monster_templates.h"
#include "monsters/health/combat_installer.h"
#include "monsters/health/do_die.h"
#include "monsters/health/health_bar.h"
#include "monsters/monster_test_world.h"
#include "platform/log/log.h"
#include "pooling/pool_manager.h"
#include "state/global_data_controller.h"

namespace Brannock::Testing {

class CombatWorldTest : public MonsterWorldTest {
protected:
    using GunType = VeldmarkStudio::Brannock::ProjectileSettings::GunType;
    using HealthBar = VeldmarkStudio::Brannock::HealthBar;
    using DoDie = VeldmarkStudio::Brannock::DoDie;
    using Monster = VeldmarkStudio::Brannock::Monster;

    void SetUp() override {
        VeldmarkStudio::Brannock::InstallCombatMakers();
        VeldmarkStudio::Brannock::RegisterCombatEffects(world);
        VeldmarkStudio::Brannock::GlobalDataController::CurrentStageTotalKill = 0;
        Make("PoolManager")->AddComponent<VeldmarkStudio::Brannock::PoolManager>();
        Ground();
        List();
    }

    // The player stand-in, with a health bar of 1000.
    Engine::GameObject* Hero(Engine::Vector3 at = {0.0f, 0.0f, 30.0f}) {
        Engine::GameObject* p = Player(at);
        p->AddComponent<HealthBar>()->ResetHealth(1000);
        return p;
    }

    // A monster made from `record` at `at`, given the record's health, listed, not yet assembled.
    Engine::GameObject* Spawn(MonsterSettings* record, Engine::Vector3 at = {}) {
        if (record->_modelTemplate.empty()) record->_modelTemplate = "Test_" + MonsterSettings::IdName(record->MonsterId());
        MonsterSettings* const records[] = {record};
        VeldmarkStudio::Brannock::RegisterMonsterTemplates(world, records);
        Engine::GameObject* m = Engine::Instantiate(record->_modelTemplate);
        m->transform()->SetPosition(at);
        m->GetComponent<Monster>()->SetMonsterSettings(record);
        m->GetComponent<HealthBar>()->ResetHealth(record->Health());
        List()->Add(m->transform());
        return m;
    }

    // Spawns with a player present and waits until the monster has assembled.
    Engine::GameObject* SpawnReady(MonsterSettings* record, Engine::Vector3 at = {}) {
        if (Engine::GameObject::FindWithTag("Player") == nullptr) Hero();
        Engine::GameObject* m = Spawn(record, at);
        for (int i = 0; i < 240 && !m->GetComponent<Monster>()->SpawnComplete; ++i) Frames(1);
        EXPECT_TRUE(m->GetComponent<Monster>()->SpawnComplete);
        return m;
    }

    static void Damage(Engine::GameObject* target, int amount, GunType kind = GunType::Pistol,
                       Engine::Vector3 hit = {0.0f, 1.0f, 0.0f}) {
        target->GetComponent<HealthBar>()->GetDamagedEvent().Invoke(amount, hit, "default", kind);
    }
};

}  // namespace Brannock::Testing
