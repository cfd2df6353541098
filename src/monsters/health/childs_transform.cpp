/*
 * Caches the subtree from a depth-first walk made on first demand; a new walk refills the same
 * vector, so references handed out earlier see it.
 */
#include "monsters/health/childs_transform.h"

#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Common {

void ChildsTransform::List() const {
    childs_.clear();
    transform()->ForEachDepthFirst([this](Engine::Transform& t) { childs_.push_back(&t); });
    listed_ = true;
}

void ChildsTransform::Refresh() { List(); }

const std::vector<Engine::Transform*>& ChildsTransform::Childs() const {
    if (!listed_) List();
    return childs_;
}

}  // namespace VeldmarkStudio::Common
