#pragma once
// Events with a fixed argument list. Listeners run in subscription order. A listener may add or
// remove listeners (itself included) while the event runs: a removed listener is not called
// again, a listener added during a call first runs on the next call. Listeners bound to an engine
// object are skipped and dropped once that object is destroyed. Invoking allocates nothing.
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/runtime/object.h"

namespace Engine {

using ListenerId = std::uint32_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a callable; the returned id removes it again.
    ListenerId AddListener(Callback fn) {
        assert(fn);
        return Push(std::move(fn), nullptr, {}, ObjectId{});
    }

    // Adds a bound member function; RemoveListener(obj, fn) removes it by the same pair.
    template <class T>
    ListenerId AddListener(T* obj, void (T::*fn)(Args...)) {
        assert(obj != nullptr);
        ObjectId owner{};
        if constexpr (std::is_base_of_v<Object, T>) owner = static_cast<const Object*>(obj)->GetInstanceID();
        return Push([obj, fn](Args... a) { (obj->*fn)(a...); }, obj, KeyOf(fn), owner);
    }

    // Removes the listener with this id; false when it is not subscribed.
    bool RemoveListener(ListenerId id) {
        for (auto& e : entries_) {
            if (e.id == id && !e.removed) return Remove(e);
        }
        return false;
    }

    // Removes the most recent subscription of this object and member function.
    template <class T>
    bool RemoveListener(T* obj, void (T::*fn)(Args...)) {
        const MemberKey key = KeyOf(fn);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (!it->removed && it->object == obj && it->key == key) return Remove(*it);
        }
        return false;
    }

    // Makes room for `count` listeners, so subscribing them later (at every spawn of a pooled
    // copy) allocates nothing.
    void Reserve(std::size_t count) { entries_.reserve(count); }

    void RemoveAllListeners() {
        for (auto& e : entries_) e.removed = true;
        // Called from a listener the compaction waits for the call's end, which must know to do it.
        dirty_ = true;
        Compact();
    }

    [[nodiscard]] int ListenerCount() const {
        int n = 0;
        for (const auto& e : entries_) n += e.removed ? 0 : 1;
        return n;
    }

    void Invoke(Args... args) {
        const std::size_t count = entries_.size();  // listeners added during this call wait for the next
        ++depth_;
        for (std::size_t i = 0; i < count; ++i) {
            // Index, not reference: a listener may grow the vector.
            if (entries_[i].removed) continue;
            if (entries_[i].owner.generation != 0 && !Object::IsAlive(entries_[i].owner)) {
                entries_[i].removed = true;
                dirty_ = true;
                continue;
            }
            Callback& fn = entries_[i].fn;
            fn(args...);
        }
        --depth_;
        Compact();
    }

private:
    using MemberKey = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Entry {
        ListenerId id;
        Callback fn;
        const void* object;
        MemberKey key;
        ObjectId owner;
        bool removed;
    };

    template <class F>
    static MemberKey KeyOf(F fn) {
        static_assert(sizeof(F) <= sizeof(MemberKey));
        MemberKey key{};
        std::memcpy(key.data(), &fn, sizeof(F));
        return key;
    }

    ListenerId Push(Callback fn, const void* obj, MemberKey key, ObjectId owner) {
        const ListenerId id = ++nextId_;
        entries_.push_back(Entry{id, std::move(fn), obj, key, owner, false});
        return id;
    }

    bool Remove(Entry& e) {
        e.removed = true;
        dirty_ = true;
        Compact();
        return true;
    }

    void Compact() {
        if (depth_ > 0 || !dirty_) return;
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
        dirty_ = false;
    }

    std::vector<Entry> entries_;
    ListenerId nextId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace Engine
