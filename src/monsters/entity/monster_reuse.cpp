#include "monsters/entity/monster_reuse.h"

#include <string>
#include <utility>
#include <vector>

#include "feedback/text_damage_bridge.h"
#include "monsters/health/childs_transform.h"
#include "monsters/health/do_die.h"
#include "monsters/health/do_zero_gravity.h"
#include "monsters/health/health_bar.h"
#include "monsters/health/regdoll_builder.h"
#include "monsters/health/regdoll_controller.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"

namespace VeldmarkStudio::Brannock {

namespace {

using GunType = ProjectileSettings::GunType;

template <class T>
std::vector<T*> Reserved() {
    std::vector<T*> v;
    v.reserve(4 * RegdollBuilder::kBodiesPerRegdoll);
    return v;
}

// A ragdoll frozen by the budget or floated away has its parts switched off; bodies come back
// first so the colliders and joints find them.
// Kept between calls, with room for a whole ragdoll, and made when the first copy is prepared:
// a replacement spawn must not allocate, not even the first one.
struct RegdollParts {
    std::vector<Engine::Rigidbody*> bodies = Reserved<Engine::Rigidbody>();
    std::vector<Engine::Collider*> colliders = Reserved<Engine::Collider>();
    std::vector<Engine::Joint*> joints = Reserved<Engine::Joint>();
};

RegdollParts& Scratch() {
    static RegdollParts parts;
    return parts;
}

void ReviveRegdoll(Engine::GameObject& regdoll) {
    auto& [bodies, colliders, joints] = Scratch();
    regdoll.GetComponentsInChildren<Engine::Rigidbody>(bodies, true);
    for (Engine::Rigidbody* b : bodies) b->SetEnabled(true);
    regdoll.GetComponentsInChildren<Engine::Collider>(colliders, true);
    for (Engine::Collider* c : colliders) c->SetEnabled(true);
    regdoll.GetComponentsInChildren<Engine::Joint>(joints, true);
    for (Engine::Joint* j : joints) j->SetEnabled(true);
    bodies.clear();
    colliders.clear();
    joints.clear();
}

}  // namespace

void ReviveDeathParts(Engine::GameObject& monster) {
    HealthBar* const bar = monster.GetComponent<HealthBar>();
    DoDie* const die = monster.GetComponent<DoDie>();
    if (die != nullptr) {
        die->isZero = false;
        die->boom = {};
        // The factory connects the stage's actions to these at every spawn.
        die->OnDieEvent.RemoveAllListeners();
        die->GoHeavenEvent.RemoveAllListeners();
    }
    if (bar != nullptr) {
        // The death cut every listener of the damaged event; they come back in the order the
        // copy was built with (health first, then the death check). Pointer-sized captures keep
        // the callbacks inside std::function, so reconnecting allocates nothing.
        auto& damaged = bar->GetDamagedEvent();
        damaged.RemoveAllListeners();
        damaged.AddListener([bar](int damage, Engine::Vector3 hit, std::string key, GunType gun) {
            bar->DamagedListener(damage, hit, std::move(key), gun);
        });
        if (die != nullptr) {
            damaged.AddListener([die](int damage, Engine::Vector3 hit, std::string key, GunType gun) {
                die->CheckHealth(damage, hit, std::move(key), gun);
            });
        }
        // Then the floating numbers, as on a fresh copy.
        if (auto* numbers = monster.GetComponent<TextDamageBridge>()) numbers->Connect();
    }
    if (auto* regdoll = monster.GetComponent<RegdollController>()) {
        regdoll->SetActive(false);
        if (Engine::GameObject* model = regdoll->Model.get()) ReviveRegdoll(*model);
    }
    if (auto* zeroGravity = monster.GetComponent<DoZeroGravity>()) zeroGravity->Initialize();
    if (die != nullptr) {
        if (Engine::GameObject* model = die->NavMeshModel.get()) model->SetActive(true);
    }
    if (auto* body = monster.GetComponent<Engine::Rigidbody>()) body->SetVelocity({0.0f, 0.0f, 0.0f});
    if (auto* capsule = monster.GetComponent<Engine::CapsuleCollider>()) capsule->SetEnabled(true);
    if (auto* agent = monster.GetComponent<Engine::NavMeshAgent>()) agent->SetEnabled(true);
}

void PrepareDeathParts(Engine::GameObject& monster) {
    static std::vector<Common::ChildsTransform*> lists;
    monster.GetComponentsInChildren<Common::ChildsTransform>(lists, true);
    for (const Common::ChildsTransform* list : lists) (void)list->Childs();
    lists.clear();
    // The ragdoll's constraints are made now, once, and kept through every fall of this copy.
    std::vector<Engine::Joint*>& joints = Scratch().joints;
    monster.GetComponentsInChildren<Engine::Joint>(joints, true);
    for (Engine::Joint* j : joints) j->PrebuildConstraint();
    joints.clear();
    if (auto* zeroGravity = monster.GetComponent<DoZeroGravity>()) zeroGravity->FindBodies();
}

}  // namespace VeldmarkStudio::Brannock
