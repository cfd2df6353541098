/*
 * Builds copies of one template, hands them out around a ring and takes them back. ObjectPool and
 * slots_ run in parallel: the same index in both means the same copy, so code that appends to or
 * replaces an entry in one must do so in the other. Both Spawn overloads check the root, grow the
 * pool when no copy is free, let EnsureAlive rebuild a dead copy at Pivot and finish in HandOut,
 * which moves Pivot on. Despawn works by index and leaves Pivot alone.
 */
#include "pooling/pool_controller.h"

#include <string>

#include "platform/log/log.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Brannock {

namespace {

// An object marked for destruction can still be reached through its reference for a while, so it
// counts as gone here already.
template <class T>
[[nodiscard]] bool Stands(const Engine::Ref<T>& ref) {
    const T* p = ref.get();
    return p != nullptr && !p->IsDestroying();
}

}  // namespace

PoolController::PoolController(const Engine::ObjectTemplate& objectTemplate, int count, Engine::Transform* newParent)
    : Name(objectTemplate.name), Template(objectTemplate) {
    Engine::GameObject* root = Engine::World::Current().CreateGameObject("[PoolRoot] " + Name, newParent);
    root->transform()->SetLocalPosition(Engine::Vector3::zero());
    root->transform()->SetLocalRotation(Engine::Quaternion::identity());
    rootObject = root;
    // A negative count is clamped, because cast to size_t it would ask for an enormous
    // reservation; the loop below then makes nothing.
    ObjectPool.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    slots_.reserve(ObjectPool.capacity());
    for (int i = 0; i < count; ++i) AddObject(root, i);
}

bool PoolController::HasRoot() const { return Stands(rootObject); }

Engine::GameObject* PoolController::MakeCopy(int index, Engine::GameObject* root) {
    Engine::GameObject* copy =
        Template.build ? Engine::World::Current().Instantiate(Template, Engine::Vector3::zero(), Engine::Quaternion::identity(),
                                                              root != nullptr ? root->transform() : nullptr)
                       : nullptr;
    if (copy == nullptr) {
        Engine::Debug::LogError("[PoolController] \"" + Name + "\": the template made no object");
        return nullptr;
    }
    IPoolObject* poolObject = copy->GetComponent<IPoolObject>();
    if (poolObject == nullptr) {
        Engine::Debug::LogError("[PoolController] \"" + Name + "\": the template's object has no pool-object component");
        Engine::Object::Destroy(copy);
        return nullptr;
    }
    copy->SetActive(false);
    copy->SetName("[PoolObject] " + Name + " [" + std::to_string(index) + "]");
    // Comes after SetName, so a copy that wants a name of its own, as PooledOneShot does, can
    // override the pool's.
    poolObject->Pooled();
    clone = copy;
    return copy;
}

void PoolController::AddObject(Engine::GameObject* root, int index) {
    // A copy made under a root on its way out would vanish with it at the end of the frame.
    if (root != nullptr && root->IsDestroying()) return;
    Engine::GameObject* copy = MakeCopy(index, root);
    if (copy == nullptr) return;
    IPoolObject* poolObject = copy->GetComponent<IPoolObject>();
    ObjectPool.emplace_back(copy);
    // IPoolObject is no Component itself, so the cast finds the component to watch; the raw
    // pointer alone could not tell when it has been destroyed.
    slots_.push_back(Slot{poolObject, Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(poolObject))});
}

IPoolObject* PoolController::PoolObjectAt(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    const Slot& s = slots_[static_cast<std::size_t>(index)];
    return Stands(ObjectPool[static_cast<std::size_t>(index)]) && Stands(s.owner) ? s.poolObject : nullptr;
}

// A destroyed copy counts as free, which lets the ring stop at its slot and EnsureAlive rebuild it
// there.
bool PoolController::InUse(int index) const {
    const IPoolObject* p = PoolObjectAt(index);
    return p != nullptr && p->PoolObjectState() == PoolObjectState::Spwaned;
}

bool PoolController::HaveObjectReusable() const {
    for (int i = 0; i < Count(); ++i) {
        if (!InUse(i)) return true;
    }
    return false;
}

bool PoolController::EnsureAlive(int index) {
    if (PoolObjectAt(index) != nullptr) return true;
    if (!HasRoot()) return false;
    // A copy that lost only its pool-object component would linger beside its replacement.
    if (Engine::GameObject* old = ObjectPool[static_cast<std::size_t>(index)].get(); old != nullptr && !old->IsDestroying()) {
        Engine::Object::Destroy(old);
    }
    Engine::GameObject* copy = MakeCopy(index, rootObject.get());
    if (copy == nullptr) return false;
    IPoolObject* poolObject = copy->GetComponent<IPoolObject>();
    ObjectPool[static_cast<std::size_t>(index)] = copy;
    slots_[static_cast<std::size_t>(index)] =
        Slot{poolObject, Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(poolObject))};
    return true;
}

void PoolController::Advance() { Pivot = Count() > 0 ? (Pivot + 1) % Count() : 0; }

// Needs a live copy at index, and position and rotation either both given or both null. A parked
// copy is moved and restarted before it is activated, so it does not show at its old place.
IPoolObject* PoolController::HandOut(int index, const Engine::Vector3* position, const Engine::Quaternion* rotation) {
    Engine::GameObject* copy = ObjectPool[static_cast<std::size_t>(index)].get();
    IPoolObject* poolObject = slots_[static_cast<std::size_t>(index)].poolObject;
    if (position != nullptr) {
        copy->transform()->SetPositionAndRotation(*position, *rotation);
        poolObject->Spwan(*position);
    } else {
        poolObject->Spwan();
    }
    copy->SetActive(true);
    Advance();
    return poolObject;
}

IPoolObject* PoolController::Spawn() {
    if (!HasRoot()) return nullptr;
    // Growing a pool that has copies does not change which one goes out. With copies 0 to 2 in use
    // and Pivot at 0, copy 3 is appended, copy 0 restarts and Pivot becomes 1.
    if (!HaveObjectReusable()) AddObject(rootObject.get(), Count());
    if (Count() == 0 || !EnsureAlive(Pivot)) return nullptr;
    return HandOut(Pivot, nullptr, nullptr);
}

IPoolObject* PoolController::Spawn(Engine::Vector3 position, Engine::Quaternion rotation) {
    if (!HasRoot()) return nullptr;
    if (!HaveObjectReusable()) {
        AddObject(rootObject.get(), Count());
        // AddObject may have added nothing, and without this second check the loop below would
        // circle for ever. When copy 3 joins three busy ones, Pivot walks on to 3, and after the
        // hand-out wraps to 0.
        if (!HaveObjectReusable()) return nullptr;
    }
    // A free copy exists, so this stops within one turn of the ring.
    while (InUse(Pivot)) Advance();
    if (!EnsureAlive(Pivot)) return nullptr;
    return HandOut(Pivot, &position, &rotation);
}

void PoolController::Despawn(int index) {
    IPoolObject* poolObject = PoolObjectAt(index);
    if (poolObject == nullptr) return;
    ObjectPool[static_cast<std::size_t>(index)]->SetActive(false);
    poolObject->Despwan();
}

}  // namespace VeldmarkStudio::Brannock
