/*
 * Changes a scene object's own state and then reports to the World, which does the hierarchy,
 * lookup and lifecycle work. Setters return early when nothing changes, so the World hears of real
 * changes only.
 */
#include "platform/runtime/game_object.h"

#include <utility>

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
    // Under an inactive parent, SetActive(true) changes activeSelf_ alone: wasActive and nowActive
    // are both false, so the World is not called.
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
    // Owner and list entry are set before the World is told, so code run from there can already
    // use gameObject() and GetComponent().
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    World::Current().OnComponentAdded(c);
}

void GameObject::SetName(std::string name) {
    if (name == name_) return;
    // The old name is kept because name_ already holds the new one when the World is told.
    std::string before = std::exchange(name_, std::move(name));
    if (world_ != nullptr && !released_) world_->Renamed(*this, before);
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    std::string before = std::exchange(tag_, std::move(tag));
    if (world_ != nullptr && !released_) world_->Retagged(*this, before);
}

GameObject* GameObject::Find(std::string_view name) { return World::Current().FindByName(name); }

GameObject* GameObject::FindWithTag(std::string_view tag) { return World::Current().FindByTag(tag); }

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (const auto& o : World::Current().objects()) {
        if (!o->IsDestroying() && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
    }
    return out;
}

}  // namespace Engine
