#pragma once
// Pools on the engine's pool component instead of PoolManager: bounded, preloaded, and recycling
// the copy handed out longest ago once the bound is reached, with misuse logged.
#include <string_view>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/pool/object_pool.h"

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Brannock {

class ObjectPoolFactory {
public:
    ObjectPoolFactory() = delete;

    // A new object "[ObjectPool] <template name>" under `parent` at the given place, carrying a pool
    // of the template with `preload` copies made now and at most `capacity` copies.
    static Engine::ObjectPool* MakePool(Engine::Transform* parent, const Engine::ObjectTemplate& objectTemplate,
                                        Engine::Vector3 position, Engine::Quaternion rotation, int preload, int capacity);
    // The same for a registered template by name (the pool warns if no template has that name).
    static Engine::ObjectPool* MakePool(Engine::Transform* parent, std::string_view templateName, Engine::Vector3 position,
                                        Engine::Quaternion rotation, int preload, int capacity);
};

}  // namespace VeldmarkStudio::Brannock
