#pragma once
// The player's walking: every physics step, while activated, the rigid body's velocity is set from
// the "Move" stick, relative to the camera (flattened forward times v plus right times h), times
// `power` (8 rested, 3 tired, set by the player controller). PlayerMoveActor zeroes the velocity
// after the frame's steps, so the push only acts within those steps.
#include <memory>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "player/movement/i_active.h"

namespace Engine {
class Rigidbody;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Player {

class Move final : public Engine::Component, public Common::IActive {
public:
    float power = 5.0f;
    Engine::Ref<Engine::Transform> camera;  // the object tagged "MainCamera" if not set
    bool activate = true;
    float v = 0.0f;
    float h = 0.0f;
    Engine::Vector3 camForward{};
    Engine::Vector3 desiredVelocity{};
    Engine::Ref<Engine::Rigidbody> rigidbody;

    [[nodiscard]] bool Activate() const override { return activate; }
    void SetActivate(bool value) override { activate = value; }

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace VeldmarkStudio::Player
