#pragma once
// The stage's pools, one per object template, found by the template's name. Callers make sure a
// pool exists (MakePool is idempotent by name) before each Spawn; pooled copies come back through
// Despawn with their own object name when their life ends.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/world.h"
#include "pooling/pool_controller.h"
#include "pooling/pool_object.h"

namespace VeldmarkStudio::Brannock {

class PoolManager final : public Engine::Component {
public:
    enum class MakePoolResult : int { Fail = 0, Success = 1, Exist = 2 };

    // The stage scene's manager (set when it wakes, cleared when it goes).
    static inline PoolManager* Instance = nullptr;

    std::vector<std::unique_ptr<PoolController>> AllPoolController;

    // Makes a pool of `count` copies under `newParent` (this object when null). Fail, with a log
    // line, for a missing template; Exist, making nothing, when a pool of that name stands.
    MakePoolResult MakePool(const Engine::ObjectTemplate* objectTemplate, Engine::Transform* newParent, int count);
    // The same for a registered template by name (an empty or unknown name is a missing template).
    MakePoolResult MakePool(std::string_view templateName, Engine::Transform* newParent, int count);
    // A copy from the pool of that name, where it stands; nullptr when no pool has the name.
    IPoolObject* Spawn(std::string_view name);
    // A free copy from the pool of that name, placed; nullptr when no pool has the name.
    IPoolObject* Spawn(std::string_view name, Engine::Vector3 position, Engine::Quaternion rotation);
    // Takes back every copy whose object name is `name`.
    void Despawn(std::string_view name);
    // Destroys the last pool of that name with its copies; false when there is none or its root
    // is already gone (the pool is forgotten either way).
    bool RemovePool(std::string_view name);

    // The first pool of that name, or nullptr.
    [[nodiscard]] PoolController* FindPool(std::string_view name);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    PoolController* lastPool_ = nullptr;
};

}  // namespace VeldmarkStudio::Brannock
