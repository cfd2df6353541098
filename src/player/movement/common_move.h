#pragma once
// A camera-relative mover for any body: every physics step its velocity is the input's
// (flattened camera forward x v + camera right x h) x power, with locked axes held at 0 and no
// spin. It switches its body's gravity off when it starts.
#include <memory>
#include <string>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class Rigidbody;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Common {

class IInput;

class Move final : public Engine::Component {
public:
    std::string JoystickTag = "Move";
    float power = 5.0f;
    Engine::Ref<Engine::Transform> camera;  // the object tagged "MainCamera" if not set
    bool xLock = false;
    bool yLock = false;
    bool zLock = false;
    IInput* userInput = nullptr;
    float v = 0.0f;
    float h = 0.0f;
    Engine::Vector3 camForward{};
    Engine::Vector3 desiredVelocity{};
    Engine::Ref<Engine::Rigidbody> rigidbody;

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace VeldmarkStudio::Common
