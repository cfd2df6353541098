#pragma once
// Every live drawable of one kind, in creation order, so the renderer walks a flat list each
// frame instead of searching the scene. Members add themselves when constructed (copies too)
// and leave when destroyed; removal swaps the last member into the hole.
#include <cstddef>
#include <vector>

namespace Engine {

class World;

template <class T>
class DrawableRegistry {
public:
    [[nodiscard]] static std::vector<T*>& Members() {
        static std::vector<T*> members;
        return members;
    }
    static std::size_t Add(T* member) {
        auto& m = Members();
        m.push_back(member);
        return m.size() - 1;
    }
    // `slot` is the index Add returned (kept up to date through SetSlot when members move).
    static void Remove(std::size_t slot) {
        auto& m = Members();
        if (slot + 1 != m.size()) {
            m[slot] = m.back();
            m[slot]->SetRegistrySlot(slot);
        }
        m.pop_back();
    }
};

}  // namespace Engine
