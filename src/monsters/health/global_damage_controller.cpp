/*
 * Applies global damage to the hit receivers found at the time of the call, after filtering them
 * against compareHaveHits, and removes health bars from their list.
 */
#include "monsters/health/global_damage_controller.h"

#include "platform/runtime/engine.h"

namespace VeldmarkStudio::Brannock {

int GlobalDamageController::DoDamage() {
    haveHits = Engine::FindObjectsOfType<IHaveHit>();
    haveHealths = Engine::FindObjectsOfType<IHaveHealth>();
    RemoveList(haveHits, compareHaveHits);
    for (IHaveHit* hit : haveHits) hit->HitByGlobalDamage();
    return static_cast<int>(haveHits.size());
}

void HealthBarManager::Remove(Engine::GameObject* obj) {
    // Entries go before the object is destroyed, while their references still resolve to it.
    std::erase_if(HealthBarList, [obj](const Engine::Ref<Engine::GameObject>& r) { return r.get() == obj; });
    if (obj != nullptr) Engine::Object::Destroy(obj);
}

}  // namespace VeldmarkStudio::Brannock
