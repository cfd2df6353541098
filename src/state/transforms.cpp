/*
 * Collects transforms from a hierarchy into a list, by name, by first layer or as a whole subtree.
 * The recursive walks go depth first, with a parent ahead of its children.
 */
#include "state/transforms.h"

#include <cassert>

#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Common {

namespace {

void AppendNamed(Transforms::List& items, const Engine::Transform& node, std::string_view name) {
    // The starting node is tested too, so a search can return its own root. The cast is needed
    // because the list holds mutable pointers.
    if (node.gameObject()->name() == name) items.push_back(const_cast<Engine::Transform*>(&node));
    for (Engine::Transform* child : node.children()) AppendNamed(items, *child, name);
}

void AppendDescendants(Transforms::List& items, const Engine::Transform& node) {
    for (Engine::Transform* child : node.children()) {
        items.push_back(child);
        AppendDescendants(items, *child);
    }
}

}  // namespace

void Transforms::FindAllTransformToTheChild(List& items, const Engine::Transform& parent, std::string_view name) {
    AppendNamed(items, parent, name);
}

// Appends to what the list already holds, unlike FindAll, which empties it first.
void Transforms::FindChildInFirstLayer(List& items, const Engine::Transform& parent) {
    const auto& children = parent.children();
    items.insert(items.end(), children.begin(), children.end());
}

// Leaves out the parent itself: for a parent with children B and D, where B has a child C, the
// list is B, C, D.
void Transforms::FindAll(List& items, const Engine::Transform& parent) {
    items.clear();
    AppendDescendants(items, parent);
}

Transforms::List& Transforms::GetChilds(std::string_view compareName) {
    assert(transform() != nullptr);
    FindAllTransformToTheChild(items_, *transform(), compareName);
    return items_;
}

}  // namespace VeldmarkStudio::Common
