#pragma once
// Identity of engine objects (scene objects and components) and weak references that know
// when their target has been destroyed. A destroyed object's memory is gone at the end of the
// frame it was destroyed in; code that keeps a pointer across frames holds a Ref<T>.
#include <cstddef>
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

namespace detail {

// Which object of a copied tree became which object of the copy.
class CopyMap {
public:
    virtual ~CopyMap() = default;
    // The copy of `original`, or nullptr when it is not part of the copied tree.
    [[nodiscard]] virtual Object* CopyOf(const Object* original) const = 0;
};

// While an object tree is being copied, every Ref copied (the members of the copied components)
// is noted here; once the whole copy exists, those that point into the original tree are turned
// to the matching object of the copy, as a copy of a template must not talk to the template.
class RefCopyLog {
public:
    using Repoint = void (*)(void* ref, const CopyMap& map);
    virtual ~RefCopyLog() = default;
    virtual void Note(void* ref, Repoint repoint) = 0;
    virtual void Forget(void* ref) = 0;  // a noted Ref that is gone before the copy is finished
};

// Set only while World copies a tree on this thread.
inline thread_local RefCopyLog* tRefCopyLog = nullptr;

}  // namespace detail

// A weak reference: yields nullptr once the target is gone. Comparing with nullptr is the
// engine's "has this been destroyed" check. In a copy of an object tree (World::Instantiate of an
// object), a component's Ref to an object of that tree points to its counterpart in the copy.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* p) : ptr_(p), object_(p), id_(p != nullptr ? object_->GetInstanceID() : ObjectId{}) {}  // NOLINT
    Ref(const Ref& o) : ptr_(o.ptr_), object_(o.object_), id_(o.id_) { NoteCopy(); }
    Ref& operator=(const Ref& o) {
        ptr_ = o.ptr_;
        object_ = o.object_;
        id_ = o.id_;
        NoteCopy();
        return *this;
    }
    ~Ref() {
        if (detail::tRefCopyLog != nullptr) [[unlikely]] detail::tRefCopyLog->Forget(this);
    }

    [[nodiscard]] T* get() const { return (ptr_ != nullptr && Object::IsAlive(id_)) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    operator T*() const { return get(); }  // NOLINT

private:
    void NoteCopy() {
        if (detail::tRefCopyLog != nullptr && ptr_ != nullptr) [[unlikely]] detail::tRefCopyLog->Note(this, &Repoint);
    }
    // Copies are of the same type as their originals, so the T inside the copy sits as far from
    // its Object as in the original; working with that distance keeps copying a Ref free of any
    // need to see T's definition (many headers hold Refs to types they only declare).
    static void Repoint(void* self, const detail::CopyMap& map) {
        auto& ref = *static_cast<Ref*>(self);
        if (ref.get() == nullptr) return;
        Object* copy = map.CopyOf(ref.object_);
        if (copy == nullptr) return;
        const std::ptrdiff_t offset = reinterpret_cast<const char*>(ref.ptr_) - reinterpret_cast<const char*>(ref.object_);
        ref.ptr_ = reinterpret_cast<T*>(reinterpret_cast<char*>(copy) + offset);
        ref.object_ = copy;
        ref.id_ = copy->GetInstanceID();
    }

    T* ptr_ = nullptr;
    Object* object_ = nullptr;  // the same object as ptr_, seen as its Object
    ObjectId id_;
};

}  // namespace Engine
