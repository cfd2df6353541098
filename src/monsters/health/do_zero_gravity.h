#pragma once
// Floats a dead body away: the rigidbodies of its ragdoll lose their colliders and gravity and
// drift upwards, each at its own random speed.
#include <memory>
#include <vector>

#include "monsters/health/childs_transform.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class Rigidbody;
}

namespace VeldmarkStudio::Brannock {

class DoZeroGravity final : public Engine::Component {
public:
    DoZeroGravity() = default;
    DoZeroGravity(const DoZeroGravity& other) : Engine::Component(other), childsTransform(other.childsTransform) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<Common::ChildsTransform> childsTransform;  // the ragdoll's
    std::vector<Engine::Rigidbody*> rigidbodies;           // found on those transforms when it starts

    // For every body: collider off, gravity off, velocity (0, r, 0) with r drawn between
    // (int)velocity.y / 3 (integer division) and (int)velocity.y * 1.5.
    void UpForce(Engine::Vector3 velocity);
    // Gravity back on and the bodies at rest (nothing in the game calls it).
    void Initialize();
    // Finds the bodies now (Start does it too; a death in the frame the body was made needs it first).
    void FindBodies();

protected:
    void Start() override;

private:
    bool found_ = false;
};

}  // namespace VeldmarkStudio::Brannock
