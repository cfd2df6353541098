#pragma once
// One pool: copies of one object template, parked inactive under a root object, handed out in
// turn from Pivot. When every copy is in use the pool grows by one copy at the end. Copies are
// named "[PoolObject] <Name> [<index>]" so a copy can be taken back by its object name.
#include <string>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/runtime/object.h"
#include "platform/runtime/world.h"
#include "pooling/pool_object.h"

namespace VeldmarkStudio::Brannock {

class PoolController {
public:
    // Makes the root "[PoolRoot] <Name>" under `newParent` (a scene root when null) and `count`
    // copies under it.
    PoolController(const Engine::ObjectTemplate& objectTemplate, int count, Engine::Transform* newParent);
    PoolController(const PoolController&) = delete;
    PoolController& operator=(const PoolController&) = delete;

    std::string Name;
    Engine::ObjectTemplate Template;
    // The copies in creation order; a slot reads nullptr once its copy was destroyed elsewhere.
    std::vector<Engine::Ref<Engine::GameObject>> ObjectPool;
    int Pivot = 0;
    Engine::Ref<Engine::GameObject> rootObject;

    // Copies the template under `root` (the scene's top level when null) as copy `index`, inactive,
    // and appends it; a copy without a pool-object component is refused (an error, nothing appended).
    // The pool itself always passes rootObject, so that its copies go with it.
    void AddObject(Engine::GameObject* root, int index);
    // True when some copy is not in use.
    [[nodiscard]] bool HaveObjectReusable() const;
    // Hands out the copy at Pivot whatever its state (a copy in use restarts); nullptr when the
    // pool can make no copy.
    IPoolObject* Spawn();
    // Hands out the next free copy at the place given, growing the pool when none is free.
    IPoolObject* Spawn(Engine::Vector3 position, Engine::Quaternion rotation);
    // Deactivates copy `index` and lets it park itself.
    void Despawn(int index);

    // The root still stands (it goes with its parent, so a pool can vanish under its caller).
    [[nodiscard]] bool HasRoot() const;
    // Copy `index`'s pool-object component (nullptr for a destroyed copy).
    [[nodiscard]] IPoolObject* PoolObjectAt(int index) const;
    [[nodiscard]] int Count() const { return static_cast<int>(ObjectPool.size()); }

private:
    struct Slot {
        IPoolObject* poolObject = nullptr;
        Engine::Ref<Engine::Component> owner;  // the component behind poolObject
    };

    [[nodiscard]] bool InUse(int index) const;
    // A copy destroyed by someone else is rebuilt in its slot, so the ring never hands out a corpse.
    bool EnsureAlive(int index);
    Engine::GameObject* MakeCopy(int index, Engine::GameObject* root);
    IPoolObject* HandOut(int index, const Engine::Vector3* position, const Engine::Quaternion* rotation);
    void Advance();

    std::vector<Slot> slots_;
    Engine::Ref<Engine::GameObject> clone;
};

}  // namespace VeldmarkStudio::Brannock
