#pragma once
// A picked-up item flying to its counter on the screen: each frame's end it closes a tenth of the
// remaining way to the target and, once within reach, says so (every frame while it stays there)
// until its owner stops it.
#include <memory>

#include "platform/math/ray.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class MoveToUITarget final : public Engine::Component {
public:
    static constexpr float kReach = 2.0f;
    static constexpr float kStepFraction = 0.1f;

    MoveToUITarget() = default;
    MoveToUITarget(const MoveToUITarget& other) : Engine::Component(other), camera(other.camera), Target(other.Target) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<Engine::Camera> camera;  // the main camera, found when it wakes
    Engine::Ref<Engine::Transform> Target;
    Engine::Event<> MoveCompleteEvent;
    Engine::Vector3 hit{};
    Engine::Ray ray{};  // kept for the content; nothing reads it

    // (Re)starts the flight.
    void Move();
    void Stop();
    [[nodiscard]] bool IsMoving() const { return IsCoroutineRunning(move_); }

protected:
    void Awake() override;

private:
    Engine::Routine Fly();
    Engine::RoutineHandle move_{};
};

}  // namespace VeldmarkStudio::Brannock
