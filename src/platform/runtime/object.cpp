/*
 * Gives each engine object an id made of a slot index and a generation, and tells whether an id
 * still names a live object. Construction takes a slot and destruction returns it, while Destroy
 * requests go to the current World.
 */
#include "platform/runtime/object.h"

#include <vector>

#include "platform/runtime/world.h"

namespace Engine {

namespace {

// Generation per slot; a slot's generation moves on when its object is released, so stale
// ids stop matching. Process-wide, so Ref<T> needs no world to check.
struct Registry {
    std::vector<std::uint32_t> generations{0};  // slot 0 unused
    std::vector<std::uint32_t> freeSlots;

    ObjectId Allocate() {
        std::uint32_t index;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            index = static_cast<std::uint32_t>(generations.size());
            generations.push_back(1);
        }
        return {index, generations[index]};
    }
    void Release(ObjectId id) {
        if (id.index == 0 || id.index >= generations.size()) return;
        std::uint32_t& g = generations[id.index];
        // Slot 5 released at generation 1 moves to 2, so the old id {5, 1} fails IsAlive even
        // after reuse. Wrapping skips 0, which marks an id that names nothing.
        g = (g == 0xFFFFFFFFu) ? 1u : g + 1u;
        freeSlots.push_back(id.index);
    }
    bool IsAlive(ObjectId id) const {
        return id.generation != 0 && id.index < generations.size() && generations[id.index] == id.generation;
    }
};

Registry& Objects() {
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object() : id_(Objects().Allocate()) {}
// The destroying flag is not copied either, so a copy starts with it false.
Object::Object(const Object&) : id_(Objects().Allocate()) {}
Object& Object::operator=(const Object&) { return *this; }
Object::~Object() { Objects().Release(id_); }

bool Object::IsAlive(ObjectId id) { return Objects().IsAlive(id); }

void Object::Destroy(Object* obj, float delay) {
    if (obj == nullptr) return;
    World::Current().Destroy(obj, delay);
}

void Object::DontDestroyOnLoad(GameObject* obj) {
    if (obj == nullptr) return;
    World::Current().DontDestroyOnLoad(obj);
}

}  // namespace Engine
