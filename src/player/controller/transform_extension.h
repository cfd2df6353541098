#pragma once
// Pose helpers: resetting a local pose, and reading or writing the local poses of a whole body
// (root first, depth first) so a ragdoll can take the live body's pose.
#include <deque>
#include <memory>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Brannock {

struct TransformExtension {
    // Local position zero (or `position`), rotation identity (or `rotation`), scale one.
    static void Reset(Engine::Transform& t);
    static void Reset(Engine::Transform& t, Engine::Vector3 position);
    static void Reset(Engine::Transform& t, Engine::Quaternion rotation);
    static void Reset(Engine::Transform& t, Engine::Vector3 position, Engine::Quaternion rotation);
};

// On a body root. The two bodies whose poses are copied must have the same hierarchy.
class ChildsTransform final : public Engine::Component {
public:
    [[nodiscard]] std::vector<Engine::Transform*> GetTransforms() const;
    [[nodiscard]] std::deque<Engine::Vector3> GetAllPosition() const;
    [[nodiscard]] std::deque<Engine::Quaternion> GetAllRotation() const;
    // Takes values from the front of the queue, in the same order.
    void SetAllPosition(std::deque<Engine::Vector3>& positions);
    void SetAllRotation(std::deque<Engine::Quaternion>& rotations);

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

}  // namespace VeldmarkStudio::Brannock
