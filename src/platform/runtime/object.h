#pragma once
// Identity of engine objects (scene objects and components) and weak references that know
// when their target has been destroyed. A destroyed object's memory is gone at the end of the
// frame it was destroyed in; code that keeps a pointer across frames holds a Ref<T>.
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class GameObject;
class Component;

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
    constexpr bool operator==(const ObjectId&) const = default;
};

// Base of everything the engine can destroy.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&);             // a copy is a new object with its own identity
    Object& operator=(const Object&);  // keeps this object's identity

    [[nodiscard]] ObjectId GetInstanceID() const { return id_; }
    // True until the object's memory is released (end of the frame of its destruction).
    [[nodiscard]] static bool IsAlive(ObjectId id);
    // True from the moment Destroy was called on it (or on an owner).
    [[nodiscard]] bool IsDestroying() const { return destroying_; }

    // Destroys a scene object (with its children and components) or a single component at the
    // end of the current frame, or after `delay` seconds of game time.
    static void Destroy(Object* obj, float delay = 0.0f);
    // Moves a root scene object into the scene that survives scene loads.
    static void DontDestroyOnLoad(GameObject* obj);

private:
    friend class World;
    ObjectId id_;
    bool destroying_ = false;
};

// A weak reference: yields nullptr once the target is gone. Comparing with nullptr is the
// engine's "has this been destroyed" check.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* p) : ptr_(p), id_(p != nullptr ? static_cast<const Object*>(p)->GetInstanceID() : ObjectId{}) {}  // NOLINT

    [[nodiscard]] T* get() const { return (ptr_ != nullptr && Object::IsAlive(id_)) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    operator T*() const { return get(); }  // NOLINT

private:
    T* ptr_ = nullptr;
    ObjectId id_;
};

}  // namespace Engine
