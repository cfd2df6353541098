#pragma once
// Small pieces of the camera rig: a trigger volume on the camera that tells what it passes
// through (a building turns see-through), an object kept facing away from this one, and the
// device gyroscope switched on.
#include <memory>

#include "platform/math/quaternion.h"
#include "platform/physics/physics.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock::View {

// Something that reacts to the camera's volume passing into it and out again.
class IOnTrigger {
public:
    virtual ~IOnTrigger() = default;
    virtual void Enter() = 0;
    virtual void Exit() = 0;
};

class CameraFieldOfViewTrigger final : public Engine::Component, public Engine::ITriggerListener {
public:
    Engine::Ref<Engine::Collider> collider;
    IOnTrigger* onTrigger = nullptr;  // the last one met

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
};

}  // namespace VeldmarkStudio::Brannock::View

namespace VeldmarkStudio::Brannock {

// Every frame `To` faces this object and is then turned half round: it looks away from it.
class VectorsToAngle final : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> To;

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Update() override;
};

}  // namespace VeldmarkStudio::Brannock

namespace VeldmarkStudio::Common {

class GyroController final : public Engine::Component {
public:
    bool gyroEnable = false;
    Engine::Ref<Engine::Transform> cameraContainer;
    Engine::Quaternion rot{};

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Start() override;
};

}  // namespace VeldmarkStudio::Common
