#include "player/monster_links/monster_links.h"

#include "monsters/attack/monster_grenade.h"
#include "monsters/entity/monster.h"
#include "monsters/entity/monster_list.h"
#include "monsters/health/combat_installer.h"
#include "monsters/health/do_die.h"
#include "monsters/health/do_die_for_player.h"
#include "monsters/health/health_bar.h"
#include "monsters/monster_module_makers.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"
#include "player/aim/auto_fire_control.h"
#include "player/controller/player_controller.h"
#include "player/weapons/weapon_requester.h"
#include "pooling/muzzle_flash.h"

namespace VeldmarkStudio::Brannock {

namespace {
// Where on the body the aim looks: the chest, not the feet (the sight ray would meet the kerb).
constexpr float kAimPivotHeight = 0.65f;
}  // namespace

void MonsterListAimSource::Awake() {
    list_ = GetComponent<MonsterList>();
    AimTargets::SetSource(this);
}

void MonsterListAimSource::OnDestroy() { AimTargets::ClearSource(this); }

int MonsterListAimSource::AimTargetCount() const { return list_ != nullptr ? list_->Count() : 0; }

Engine::Transform* MonsterListAimSource::AimTargetAt(int index) const {
    return list_ != nullptr ? list_->Items[static_cast<std::size_t>(index)] : nullptr;
}

void MonsterRecordForWeapons::Awake() {
    if (monster.get() == nullptr) monster = GetComponent<Monster>();
}

const MonsterSettings* MonsterRecordForWeapons::GetMonsterSettings() const {
    const Monster* m = monster.get();
    return m != nullptr ? m->GetMonsterSettings() : nullptr;
}

void InstallMonsterLinkedMakers() {
    InstallCombatMakers();
    MonsterModuleMakers& makers = MonsterModuleMakers::Current();
    makers.DecorateTemplate = [combat = makers.DecorateTemplate](Engine::GameObject& monster, const Engine::BodyRig& body,
                                                                  MonsterSettings& settings) {
        if (combat) combat(monster, body, settings);
        float height = 1.8f;
        if (const auto* capsule = monster.GetComponent<Engine::CapsuleCollider>()) height = capsule->height();
        if (monster.transform()->Find("AimPivot") == nullptr) {
            Engine::GameObject* pivot = Engine::GameObject::Create("AimPivot", monster.transform());
            pivot->SetLayer(Engine::Layers::Monster);
            pivot->transform()->SetLocalPosition({0.0f, height * kAimPivotHeight, 0.0f});
        }
        if (monster.GetComponent<MonsterRecordForWeapons>() == nullptr) monster.AddComponent<MonsterRecordForWeapons>();
    };
}

namespace {

WeaponRequester* RequesterOf(PlayerController& player) { return player.GetComponent<WeaponRequester>(); }

void InstallPlayerHooks() {
    // Monster projectiles and grenades: the controller's own damage operation (health, hit
    // reaction, vibration); without a controller the monsters' default.
    PlayerDamageHooks::Current().Damage = [](Engine::GameObject& target, int damage, Engine::Vector3 at) {
        PlayerController* controller = PlayerController::Instance;
        if (controller != nullptr && controller->gameObject() == &target) {
            controller->DamagedToMonster(damage);
        } else {
            PlayerDamageHooks::DefaultDamage(target, damage, at);
        }
    };
    MonsterDeathHooks::Current().MonsterDeadEvent = [] {
        if (PlayerController* controller = PlayerController::Instance) controller->MonsterDeadEvent.Invoke();
    };

    PlayerDeathHooks& death = PlayerDeathHooks::Current();
    death.SetPlayerAlive = [](bool alive) {
        if (PlayerController* controller = PlayerController::Instance) controller->IsAlived = alive;
    };
    // The flash on the hand goes out with the body, but its object stays active: switched off
    // as a whole, nothing switched it on after a revival, and every later shot then tried to start
    // its blink on an inactive object.
    death.ClearMuzzleFlash = [] {
        PlayerController* controller = PlayerController::Instance;
        WeaponRequester* requester = controller != nullptr ? RequesterOf(*controller) : nullptr;
        Engine::GameObject* flashObject = requester != nullptr ? requester->currentMuzzleFlash.get() : nullptr;
        if (auto* flash = flashObject != nullptr ? flashObject->GetComponent<MuzzleFlash>() : nullptr) flash->Deactive();
    };
    death.StopShooting = [] {
        PlayerController* controller = PlayerController::Instance;
        if (controller == nullptr) return;
        if (auto* fire = controller->AutoFireControlInputBasedOnGunSetting.get()) fire->AllStop();
    };
    death.StartShooting = [] {
        PlayerController* controller = PlayerController::Instance;
        if (controller == nullptr) return;
        if (auto* fire = controller->AutoFireControlInputBasedOnGunSetting.get()) fire->Restart();
    };
    death.RunPlayerController = [](bool run) {
        PlayerController* controller = PlayerController::Instance;
        if (controller == nullptr) return;
        if (run) {
            controller->Active();
            controller->DoStart();
        } else {
            controller->Deactive();
            controller->DoStop();
        }
    };
}

}  // namespace

PlayerMonsterLink LinkPlayerToMonsters(PlayerController& player, int maxHealth) {
    Engine::GameObject* me = player.gameObject();
    PlayerMonsterLink link;
    link.health = me->GetComponent<HealthBar>();
    if (link.health == nullptr) link.health = me->AddComponent<HealthBar>();
    link.health->ResetHealth(maxHealth);
    // The controller looked for its health when it woke, before this one existed.
    player.haveHealth = link.health;
    // Listed after the health: it listens to the health's zero-health event when it wakes.
    link.death = me->GetComponent<DoDieForPlayer>();
    if (link.death == nullptr) link.death = me->AddComponent<DoDieForPlayer>();
    InstallPlayerHooks();
    return link;
}

}  // namespace VeldmarkStudio::Brannock
