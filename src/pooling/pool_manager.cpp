/*
 * Keeps the list of pools and routes requests to them by name. MakePool first drops pools whose
 * root is gone, then adds one if the template has none. Spawn goes through FindPool, while Despawn
 * compares the object names of the copies themselves across the whole list. lastPool_ remembers
 * the latest pool found by search, so code that removes a pool must clear it when it points there.
 */
#include "pooling/pool_manager.h"

#include <algorithm>
#include <string>

#include "platform/log/log.h"
#include "platform/runtime/game_object.h"

namespace VeldmarkStudio::Brannock {

void PoolManager::Awake() { Instance = this; }

// Another manager may have woken since and taken Instance over; that one must stay.
void PoolManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

PoolManager::MakePoolResult PoolManager::MakePool(std::string_view templateName, Engine::Transform* newParent, int count) {
    const Engine::ObjectTemplate* t = templateName.empty() ? nullptr : Engine::World::Current().FindTemplate(templateName);
    return MakePool(t, newParent, count);
}

PoolManager::MakePoolResult PoolManager::MakePool(const Engine::ObjectTemplate* objectTemplate, Engine::Transform* newParent,
                                                  int count) {
    if (objectTemplate == nullptr || !objectTemplate->build) {
        Engine::Debug::Log("생성 요청 오브젝트가 Null 입니다.");
        return MakePoolResult::Fail;
    }
    // A pool whose root went with its parent (a gun model swapped away) is no pool any more: a
    // fresh one takes its place instead of Exist pointing callers at nothing.
    std::erase_if(AllPoolController, [this](const std::unique_ptr<PoolController>& p) {
        if (p->HasRoot()) return false;
        // Cleared before the erase frees the controller, or FindPool would read through a dangling
        // pointer.
        if (lastPool_ == p.get()) lastPool_ = nullptr;
        return true;
    });
    for (const auto& p : AllPoolController) {
        if (p->Template.name == objectTemplate->name) return MakePoolResult::Exist;
    }
    Engine::Transform* parent = newParent != nullptr ? newParent : transform();
    auto pool = std::make_unique<PoolController>(*objectTemplate, count, parent);
    // A count of 0 gives a valid empty pool that grows at its first Spawn; asking for 5 and
    // getting 0 is a failure.
    if (count > 0 && pool->Count() == 0) {
        // The template cannot be pooled (the copy said why); leave nothing behind.
        Engine::Object::Destroy(pool->rootObject.get());
        return MakePoolResult::Fail;
    }
    AllPoolController.push_back(std::move(pool));
    return MakePoolResult::Success;
}

// The remembered pointer survives growth of the vector, since each controller sits behind its own
// unique_ptr. The root is not checked here, so a pool that is found may still refuse to spawn.
PoolController* PoolManager::FindPool(std::string_view name) {
    if (lastPool_ != nullptr && lastPool_->Name == name) return lastPool_;
    for (const auto& p : AllPoolController) {
        if (p->Name == name) {
            lastPool_ = p.get();
            return lastPool_;
        }
    }
    return nullptr;
}

IPoolObject* PoolManager::Spawn(std::string_view name) {
    PoolController* pool = FindPool(name);
    return pool != nullptr ? pool->Spawn() : nullptr;
}

IPoolObject* PoolManager::Spawn(std::string_view name, Engine::Vector3 position, Engine::Quaternion rotation) {
    PoolController* pool = FindPool(name);
    return pool != nullptr ? pool->Spawn(position, rotation) : nullptr;
}

void PoolManager::Despawn(std::string_view name) {
    for (const auto& p : AllPoolController) {
        if (!p->HasRoot()) {
            Engine::Debug::Log("디스폰 이름 = " + std::string(name));
            Engine::Debug::LogError("Error");
            continue;
        }
        // There is no early exit: copies may share a name, and each match goes back, in use or
        // not.
        for (int i = 0; i < p->Count(); ++i) {
            const Engine::GameObject* copy = p->ObjectPool[static_cast<std::size_t>(i)].get();
            if (copy != nullptr && copy->name() == name) p->Despawn(i);
        }
    }
}

bool PoolManager::RemovePool(std::string_view name) {
    for (auto it = AllPoolController.end(); it != AllPoolController.begin();) {
        --it;
        if ((*it)->Template.name != name) continue;
        // Ownership moves out before the erase, so the controller outlives its list entry and its
        // root can still be reached below.
        std::unique_ptr<PoolController> pool = std::move(*it);
        AllPoolController.erase(it);
        if (lastPool_ == pool.get()) lastPool_ = nullptr;
        if (!pool->HasRoot()) {
            Engine::Debug::LogWarning("머즐의 루트 없음 삭제 실패!!");
            return false;
        }
        Engine::Object::Destroy(pool->rootObject.get());
        return true;
    }
    return false;
}

}  // namespace VeldmarkStudio::Brannock
