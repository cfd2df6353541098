/*
 * Builds the pool of damage-number managers and lends them out by switching their objects on.
 * Awake publishes the instance, makes the copies and then collects them; the routine begun in
 * Start switches them off when that frame ends, and from then on an inactive object is one that
 * can be lent. GetTextDamageManager scans managerList, which also takes in managers added later,
 * and returns null when there is neither a free manager nor a usable new copy.
 */
#include "feedback/all_text_damage_manager.h"

#include <string>

#include "platform/damagetext/damage_text.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"

namespace VeldmarkStudio::Brannock {

void AllTextDamageManager::Awake() {
    Instance = this;
    // The copies must exist before the search below, or managerList would miss them.
    InitMake();
    managerList = Engine::World::Current().FindObjectsOfType<Engine::DamageTextManager>(true);
    // Replaces the count Make kept, so children placed beforehand are numbered too: with 2 of
    // those and 15 copies, the next name ends in 18.
    namingCount = transform()->childCount();
}

void AllTextDamageManager::Start() { StartCoroutine(DeactivateAtEndOfFrame(), "DeactivateAtEndOfFrame"); }

void AllTextDamageManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

Engine::Routine AllTextDamageManager::DeactivateAtEndOfFrame() {
    co_await Engine::Wait::EndOfFrame();
    // Made active so every manager woke and set itself up; from now on active means owned.
    for (Engine::DamageTextManager* manager : managerList) {
        if (manager != nullptr) manager->gameObject()->SetActive(false);
    }
}

void AllTextDamageManager::InitMake() {
    for (int i = 0; i < MaxUICount; ++i) Make(transform(), Template, kManagerName);
}

Engine::GameObject* AllTextDamageManager::Make(Engine::Transform* parent, std::string_view templateName, std::string_view name) {
    Engine::GameObject* copy = Engine::World::Current().Instantiate(templateName, parent);
    if (copy == nullptr) return nullptr;
    ++namingCount;
    copy->SetName(std::string(name) + " " + std::to_string(namingCount));
    Engine::Transform* t = copy->transform();
    t->SetLocalPosition({0.0f, 0.0f, 0.0f});
    t->SetLocalRotation(Engine::Quaternion::identity());
    t->SetLocalScale({1.0f, 1.0f, 1.0f});
    return copy;
}

Engine::DamageTextManager* AllTextDamageManager::GetTextDamageManager() {
    // Rebuilt at each request, because a manager is given back just by deactivating its object and
    // nothing tells the pool.
    managerQueue.clear();
    for (Engine::DamageTextManager* manager : managerList) {
        if (manager != nullptr && !manager->gameObject()->activeSelf()) managerQueue.push_back(manager);
    }
    Engine::DamageTextManager* chosen = nullptr;
    if (!managerQueue.empty()) {
        chosen = managerQueue.front();
        managerQueue.pop_front();
    }
    if (chosen == nullptr) {
        Engine::Debug::LogError("Every TextDamageUI is taken; making one more");
        Engine::GameObject* made = Make(transform(), Template, kManagerName);
        chosen = made != nullptr ? made->GetComponentInChildren<Engine::DamageTextManager>(true) : nullptr;
        if (chosen == nullptr) return nullptr;
        managerList.push_back(chosen);
    }
    chosen->gameObject()->SetActive(true);
    return chosen;
}

}  // namespace VeldmarkStudio::Brannock
