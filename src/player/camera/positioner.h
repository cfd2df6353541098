#pragma once
// Placement at a stage's start: a Positioner puts its object on its target plus an offset; a
// PositionController puts a spawn marker beside the camera, on the side the camera faces.
#include <memory>
#include <string>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Brannock {

class Positioner final : public Engine::Component {
public:
    bool UseName = false;
    std::string Name = "FindName";
    Engine::Ref<Engine::Transform> Target;
    Engine::Vector3 ExtraValue{};

    // Own position = Target's + ExtraValue (nothing without a target).
    void Move();

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
};

class PositionController final : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> mainCamera;
    Engine::Ref<Engine::Transform> Target;
    float Distance = 0.0f;

    void Repositon();
    // Turns `target` to the camera's local y angle (whole degrees) and puts it at the camera's x
    // and z, shifted by `distance` away from the side the camera faces; y = 0. An angle that is not
    // a multiple of 90 is logged and shifts nothing.
    static void MovingCoordinate(const Engine::Transform& camera, float distance, Engine::Transform& target);

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

}  // namespace VeldmarkStudio::Brannock
