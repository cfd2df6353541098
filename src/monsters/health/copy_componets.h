#pragma once
// Copies a pose from one body onto another built alike: the local position, then the local
// rotation, of every transform of `From` onto the transform at the same place of `To`. The
// animated body and its ragdoll are built from the same bone tree for this.
#include <memory>

#include "monsters/health/childs_transform.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace VeldmarkStudio::Brannock {

class CopyComponets final : public Engine::Component {
public:
    CopyComponets() = default;
    CopyComponets(const CopyComponets& other) : Engine::Component(other), From(other.From), To(other.To) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<Common::ChildsTransform> From;
    Engine::Ref<Common::ChildsTransform> To;

    // Copies as many places as both lists have (a shorter list stops the copy; nothing is
    // written past it). Does nothing when either list is missing.
    void Copy();
};

}  // namespace VeldmarkStudio::Brannock
