/*
 * Builds an object pool on a holder object of its own, in a fixed order: create and configure the
 * holder, give it the template, then preload. The two MakePool forms differ only in whether the
 * template is passed as an object or by name; MakeHolder gives both the same settings.
 */
#include "pooling/object_pool_factory.h"

#include <string>

#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"

namespace VeldmarkStudio::Brannock {

namespace {

// The pool comes back with no template and nothing preloaded, so the caller has to finish both
// steps. The pose is set in world space after parenting, so the parent's own placement does not
// shift it.
Engine::ObjectPool* MakeHolder(Engine::Transform* parent, std::string_view templateName, Engine::Vector3 position,
                               Engine::Quaternion rotation, int preload, int capacity) {
    Engine::GameObject* holder =
        Engine::World::Current().CreateGameObject("[ObjectPool] " + std::string(templateName), parent);
    holder->transform()->SetPositionAndRotation(position, rotation);
    auto* pool = holder->AddComponent<Engine::ObjectPool>();
    pool->preloadCount = preload;
    pool->capacity = capacity;
    pool->recycleOldest = true;
    pool->warnings = true;
    return pool;
}

}  // namespace

Engine::ObjectPool* ObjectPoolFactory::MakePool(Engine::Transform* parent, const Engine::ObjectTemplate& objectTemplate,
                                                Engine::Vector3 position, Engine::Quaternion rotation, int preload,
                                                int capacity) {
    Engine::ObjectPool* pool = MakeHolder(parent, objectTemplate.name, position, rotation, preload, capacity);
    pool->SetTemplate(objectTemplate);
    // Preload comes last because it needs the template and the counts already in place.
    pool->Preload();
    return pool;
}

Engine::ObjectPool* ObjectPoolFactory::MakePool(Engine::Transform* parent, std::string_view templateName,
                                                Engine::Vector3 position, Engine::Quaternion rotation, int preload,
                                                int capacity) {
    Engine::ObjectPool* pool = MakeHolder(parent, templateName, position, rotation, preload, capacity);
    pool->SetTemplate(templateName);
    pool->Preload();
    return pool;
}

}  // namespace VeldmarkStudio::Brannock
