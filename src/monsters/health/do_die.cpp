/*
 * Turns the first fatal hit into a death sequence driven by the damaged event. Awake gathers the
 * neighbouring components and subscribes CheckHealth, which passes one hit on to Die. Die stops
 * the monster, swaps the animated body for the posed ragdoll, pushes it, bleeds it and counts the
 * kill in a single call, then schedules GoToHeaven to float the body and ask for its removal.
 * Components are tested for null before use, so a monster lacking one skips that step and the rest
 * still runs.
 */
#include "monsters/health/do_die.h"

#include "cards/card_setting.h"
#include "monsters/entity/monster.h"
#include "monsters/health/boom.h"
#include "monsters/health/copy_componets.h"
#include "monsters/health/do_zero_gravity.h"
#include "monsters/health/regdoll_builder.h"
#include "monsters/health/regdoll_controller.h"
#include "monsters/monster_parts.h"
#include "monsters/monster_settings.h"
#include "platform/audio/audio.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "pooling/pool_manager.h"
#include "pooling/pooled_effect.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

using GunType = ProjectileSettings::GunType;

// One instance shared by all monsters, created at the first call; Die skips the event while it is
// empty.
MonsterDeathHooks& MonsterDeathHooks::Current() {
    static MonsterDeathHooks hooks;
    return hooks;
}

// Monster weapons leave the switch and return an empty Push, whose Apply is false, so Die makes no
// Boom. For an air strike on a monster at (3, 0, 4) the centre is (3, -1, 4), which pushes the
// body upwards wherever the hit landed.
DoDie::Push DoDie::PushFor(GunType gunType, Engine::Vector3 hit, Engine::Vector3 monsterPosition) {
    switch (gunType) {
        case GunType::Pistol: return {true, 20.0f, hit};
        case GunType::Shotgun: return {true, 30.0f, hit};
        case GunType::AssaultRifle: return {true, 25.0f, hit};
        case GunType::SniperRifle: return {true, 40.0f, hit};
        case GunType::Global_0: return {true, 50.0f, {monsterPosition.x, -1.0f, monsterPosition.z}};
        case GunType::Explosion_0: return {true, 50.0f, hit};
        case GunType::MonsterMelee_0:
        case GunType::MonsterGun_0: break;
    }
    return {};
}

void DoDie::Awake() {
    copyComponets = GetComponent<CopyComponets>();
    regdollController = GetComponent<RegdollController>();
    navMeshController = GetComponent<NavMeshController>();
    monster = GetComponent<Monster>();
    haveHealth = GetComponent<IHaveHealth>();
    doZeroGravity = GetComponent<DoZeroGravity>();
    blink = GetComponentInChildren<IBlink>(true);
    canDestory = GetComponent<ICanDestory>();
    monsterSettings = GetComponent<IMonsterSettings>();
    if (haveHealth != nullptr) haveHealth->GetDamagedEvent().AddListener(this, &DoDie::CheckHealth);
    // Every monster copy wakes when its pool is filled, well before the first death.
    for (const std::string& effect : BloodingEffects) EnsureStagePool(effect, kPooledBlood);
    // The bones that bleed take their blood as a child; room made now keeps a death from
    // growing a bone's child list in the middle of the fight.
    if (const Common::ChildsTransform* regdoll = To.get(); regdoll != nullptr && !BloodingEffects.empty()) {
        // Same start and stride as the loop in Bleed, so the bones given room are exactly the ones
        // that bleed; change the two together.
        const auto& bones = regdoll->Childs();
        for (std::size_t i = kBloodEvery; i < bones.size(); i += kBloodEvery) bones[i]->ReserveChildren(1);
    }
}

void DoDie::CheckHealth(int, Engine::Vector3 hit, std::string, GunType gunType) {
    // A hit before the spawn is complete starts no death, whatever health is left; the next hit
    // after it checks the health afresh.
    if (monster != nullptr && !monster->SpawnComplete) {
        Engine::Debug::Log("스폰이 완료되지 않은 상태에서 데미지 발생 => 데미지 무효 처리");
        return;
    }
    if (haveHealth == nullptr || haveHealth->Health() > 0 || isZero) return;
    // Set before Die runs, so a damaged event raised again by one of Die's own callbacks is turned
    // away by the check above.
    isZero = true;
    Die(hit, gunType);
}

void DoDie::Die(Engine::Vector3 hit, GunType gunType) {
    // This happens while the damaged event may still be calling CheckHealth, so the event has to
    // allow its listeners to be removed during a call.
    if (haveHealth != nullptr) haveHealth->GetDamagedEvent().RemoveAllListeners();
    if (const auto& dead = MonsterDeathHooks::Current().MonsterDeadEvent) dead();

    const Engine::Vector3 position = transform()->position();
    // Without a record the monster counts as unnamed for the sound and gets no death effect.
    MonsterSettings* record = monsterSettings != nullptr ? monsterSettings->GetMonsterSettings() : nullptr;
    const bool named = record != nullptr && record->IsNamed();
    if (Engine::AudioSystem* audio = Engine::AudioSystem::CurrentOrNull()) {
        audio->FireCustomEvent(named ? "SFX_NamedMonsterDead" : "MonsterDead", position);
    }
    OnDieEvent.Invoke(hit);

    if (blink != nullptr) blink->ResetBlink();
    if (monster != nullptr) {
        monster->Die();
    } else {
        Engine::Debug::Log(kNoMonsterLog);
    }

    if (navMeshController != nullptr) navMeshController->Stop();
    // The pose is copied before the bodies are switched, so the ragdoll appears in the stance the
    // animated body had at the moment of death.
    if (copyComponets != nullptr) copyComponets->Copy();
    if (Engine::GameObject* model = NavMeshModel.get()) model->SetActive(false);
    if (regdollController != nullptr) {
        regdollController->SetActive(true);
        if (Engine::GameObject* regdoll = regdollController->Model.get()) RegdollBudget::Current().Admit(*regdoll);
    }

    if (record != nullptr && !record->DeadEffect().empty() && PoolManager::Instance != nullptr) {
        PoolManager::Instance->MakePool(record->DeadEffect(), nullptr, kPooledDeaths);
        PoolManager::Instance->Spawn(record->DeadEffect(), position, Engine::Quaternion::identity());
    }

    boom = PushFor(gunType, hit, position);
    // Constructing the temporary Boom is what gives the push. It comes after the ragdoll is
    // switched on, so there are active bodies to push; a pistol kill, for example, uses radius 1.5
    // and power 20 at the hit.
    if (boom.Apply) Boom(kBoomRadius, boom.Power, boom.Centre);

    // The wait is 2.5 to 4.5 seconds, and GoToHeaven then hands Destory a further delay of 2.5, so
    // a body lasts about 5 to 7 seconds after the kill.
    Invoke([this] { GoToHeaven(); }, Engine::Random::Range(kHeavenMin, kHeavenMax));
    Bleed();
    CountKill();
}

void DoDie::Bleed() {
    const Common::ChildsTransform* regdoll = To.get();
    if (BloodingEffects.empty() || regdoll == nullptr) return;
    const auto& bones = regdoll->Childs();
    const int kinds = static_cast<int>(BloodingEffects.size());
    // With 20 bones the blood goes to indices 6, 12 and 18; a ragdoll of six bones or fewer gets
    // none.
    for (std::size_t i = kBloodEvery; i < bones.size(); i += kBloodEvery) {
        // The draw must stay below kinds, as it indexes the list directly: with two effects it may
        // be 0 or 1.
        const std::string& effect = BloodingEffects[static_cast<std::size_t>(Engine::Random::Range(0, kinds))];
        Engine::Transform* bone = bones[i];
        Engine::GameObject* blood = SpawnPooledEffect(effect, kPooledBlood, bone->position(), bone->rotation());
        if (blood == nullptr) continue;
        // It bleeds with the bone as the ragdoll tumbles.
        Engine::Transform* t = blood->transform();
        // The effect may come from the pool with an old pose, so it is set to the bone's origin
        // after the parent changes.
        t->SetParent(bone, false);
        t->SetLocalPosition(Engine::Vector3::zero());
        t->SetLocalRotation(Engine::Quaternion::identity());
        // Turned about x in steps of 30 degrees, a draw of 5 giving 150, so the splashes don't all
        // look alike. It must follow the rotation reset, which would wipe it out.
        blood->transform()->Rotate({30.0f * static_cast<float>(Engine::Random::Range(0, 12)), 0.0f, 0.0f});
    }
}

void DoDie::CountKill() {
    GlobalDataController* global = GlobalDataController::Instance;
    if (global == nullptr) return;
    // The card's type less the first number of its range is the index of its record: an ammunition
    // card of type 203 adds to record 3. No card, or a type outside the list, counts nothing, and
    // the other two lists are still handled.
    const auto count = [](std::vector<GlobalDataController::Data::AchievementRecord>& list, const CardSetting* card,
                          int first) {
        if (card == nullptr) return;
        const int index = static_cast<int>(card->type) - first;
        if (index < 0 || index >= static_cast<int>(list.size())) return;
        list[static_cast<std::size_t>(index)].MonsterKill += 1;
    };
    count(global->AchievementRecordListForWeapon(), GlobalDataController::SelectedWeaponCard, 100);
    count(global->AchievementRecordListForAmmo(), GlobalDataController::SelectedAmmoCard, 200);
    count(global->AchievementRecordListForCharacter(), GlobalDataController::SelectedCharacterCard, 300);
}

void DoDie::GoToHeaven() {
    GoHeavenEvent.Invoke(transform()->position());
    // UpForce cuts 7.5 to 7 and draws each body's speed between 2 and 10.5.
    if (doZeroGravity != nullptr) doZeroGravity->UpForce({0.0f, 7.5f, 0.0f});
    if (canDestory == nullptr) {
        Engine::Debug::Log(kNoDestoryLog);
        return;
    }
    GoHeavenEvent.RemoveAllListeners();
    canDestory->Destory(kDestoryDelay);
}

}  // namespace VeldmarkStudio::Brannock
