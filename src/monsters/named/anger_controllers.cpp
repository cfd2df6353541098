/*
 * Moves a named monster's agent speed, its effect and, for Diogo, its attack delay between calm
 * and angry values. AddAngerController picks the component by id, SetFSM joins it to the state
 * machine and takes the agent's speed as the calm one, and SetActiveAnger applies or undoes anger,
 * ending in OnAnger, the hook a subclass overrides.
 */
#include "monsters/named/anger_controllers.h"

#include "monsters/character_attack_module.h"
#include "monsters/finite_state_machine.h"
#include "platform/navigation/navigation.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Brannock {

void AngerControllerBase::Awake() {
    navMeshAgent = GetComponent<Engine::NavMeshAgent>();
    if (navMeshAgent != nullptr) defaultSpeed = navMeshAgent->speed();
}

// The speed Awake stored is overwritten with the agent's speed of this moment, so the call belongs
// in a calm state: made in anger, it would keep angrySpeed as the speed to return to.
void AngerControllerBase::SetFSM(IFiniteStateMachine* fsm) {
    mFSM = fsm;
    if (navMeshAgent == nullptr) navMeshAgent = GetComponent<Engine::NavMeshAgent>();
    if (navMeshAgent != nullptr) defaultSpeed = navMeshAgent->speed();
}

void AngerControllerBase::SetActiveAnger(bool value) {
    if (value) {
        // A repeated call with true keeps the effect already there instead of stacking a second
        // one.
        if (AngerEffect.get() == nullptr && !AngerEffectTemplate.empty()) {
            if (Engine::GameObject* effect = Engine::Instantiate(AngerEffectTemplate, transform())) {
                effect->transform()->SetLocalPosition({0.0f, 0.5f, 0.0f});
                AngerEffect = effect;
            }
        }
        if (navMeshAgent != nullptr) navMeshAgent->SetSpeed(angrySpeed);
    } else {
        if (Engine::GameObject* effect = AngerEffect.get()) Engine::Object::Destroy(effect);
        AngerEffect = nullptr;
        if (navMeshAgent != nullptr) navMeshAgent->SetSpeed(defaultSpeed);
    }
    OnAnger(value);
}

void DiogoAngerController::OnAnger(bool value) {
    ICharacterAttackModule* attack = mFSM != nullptr ? mFSM->GetCharacterAttackModule() : nullptr;
    if (attack == nullptr) return;
    // The calm delay is read once, before the first SetAttackDelay overwrites it. Without an
    // attack module isFirst stays true, so a later call still reads it. With a delay of 3, anger
    // sets 1.5 and calm brings back 3.
    if (isFirst) {
        defaultAttackSpeed = attack->AttackDelay();
        isFirst = false;
    }
    attack->SetAttackDelay(value ? angryAttackSpeed : defaultAttackSpeed);
}

IAngerController* AddAngerController(Engine::GameObject& monster, int monsterId) {
    switch (monsterId) {
        case 1000: return monster.AddComponent<JeffAngerController>();
        case 1001: return monster.AddComponent<DiogoAngerController>();
        case 1002: return monster.AddComponent<AtlasAngerController>();
        case 1003: return monster.AddComponent<GloverAngerController>();
        case 1004: return monster.AddComponent<SerenaAngerController>();
        case 1005: return monster.AddComponent<ToddAngerController>();
        case 1006: return monster.AddComponent<JamieAngerController>();
        case 1007: return monster.AddComponent<WebsterAngerController>();
        case 1008: return monster.AddComponent<RonaldAngerController>();
        default: return nullptr;
    }
}

}  // namespace VeldmarkStudio::Brannock
