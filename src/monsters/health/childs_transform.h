#pragma once
// Every transform of an object's subtree, itself first, in hierarchy order (parents before their
// children, children in child order). Two bodies built alike list matching bones at the same
// places, which is what lets a pose be copied from one onto the other.
#include <memory>
#include <vector>

#include "platform/runtime/component.h"

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Common {

class ChildsTransform final : public Engine::Component {
public:
    ChildsTransform() = default;
    ChildsTransform(const ChildsTransform& other) : Engine::Component(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    // The list as it was made when the component woke or was first asked (a hidden ragdoll is
    // asked before it ever wakes), or at the last Refresh.
    [[nodiscard]] const std::vector<Engine::Transform*>& Childs() const;
    // Lists the subtree again (after children were added or removed).
    void Refresh();

protected:
    void Awake() override { Refresh(); }

private:
    void List() const;

    mutable std::vector<Engine::Transform*> childs_;
    mutable bool listed_ = false;
};

}  // namespace VeldmarkStudio::Common
