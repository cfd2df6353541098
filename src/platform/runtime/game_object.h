#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform and components.
#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/transform.h"

namespace Engine {

class Scene;
class World;

class GameObject final : public Object {
public:
    // Creates an object, a root of the active scene or a child of `parent`. The world owns it;
    // Object::Destroy releases it.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    void SetName(std::string name);
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    [[nodiscard]] bool CompareTag(std::string_view t) const { return tag_ == t; }
    [[nodiscard]] int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    // Active itself and every ancestor active.
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activates or deactivates; components hear OnEnable/OnDisable, deactivation stops routines.
    void SetActive(bool value);

    [[nodiscard]] Transform* transform() { return &transform_; }
    [[nodiscard]] const Transform* transform() const { return &transform_; }
    [[nodiscard]] Scene* scene() const;

    // Adds a component; it is awoken at once when the object is active (after the current
    // construction, when a template or scene is being built).
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    // The first component of type T (an interface included) on this object, or nullptr.
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        if constexpr (std::is_same_v<T, Transform>) return const_cast<Transform*>(&transform_);
        for (const auto& c : components_) {
            if (c->IsDestroying()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (c->IsDestroying()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    // On this object or a descendant, depth first; inactive ones only when asked.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children()) {
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        GetComponents<T>(out);
        for (Transform* child : transform_.children()) child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    // On this object or an ancestor.
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The first active object with this name in the loaded scenes, or nullptr.
    [[nodiscard]] static GameObject* Find(std::string_view name);
    [[nodiscard]] static GameObject* FindWithTag(std::string_view tag);
    [[nodiscard]] static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    friend class Component;
    struct Key {};

public:
    GameObject(Key, std::string name);  // through Create only

private:

    void Attach(std::unique_ptr<Component> component);

    std::string name_;
    std::string tag_{"Untagged"};
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool released_ = false;  // destroyed and out of every scene; memory goes at the frame's end  // cached: activeSelf and every ancestor active
    Scene* scene_ = nullptr;
    World* world_ = nullptr;  // the world that owns it, once registered
    std::size_t worldIndex_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace Engine
