#include "platform/runtime/game_object.h"

#include "platform/runtime/world.h"

namespace Engine {

GameObject::GameObject(Key, std::string name) : name_(std::move(name)) { transform_.gameObject_ = this; }

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateGameObject(std::move(name), parent);
}

Scene* GameObject::scene() const { return scene_; }

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    const bool wasActive = activeInHierarchy_;
    activeSelf_ = value;
    const Transform* p = transform_.parent();
    const bool nowActive = value && (p == nullptr || p->gameObject()->activeInHierarchy_);
    if (wasActive == nowActive) return;
    World& world = World::Current();
    if (nowActive) {
        world.ActivateHierarchy(*this);
    } else {
        world.DeactivateHierarchy(*this);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    World::Current().OnComponentAdded(c);
}

GameObject* GameObject::Find(std::string_view name) {
    for (const auto& o : World::Current().objects()) {
        if (!o->IsDestroying() && o->activeInHierarchy() && o->name() == name) return o.get();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (const auto& o : World::Current().objects()) {
        if (!o->IsDestroying() && o->activeInHierarchy() && o->tag() == tag) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (const auto& o : World::Current().objects()) {
        if (!o->IsDestroying() && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
    }
    return out;
}

}  // namespace Engine
