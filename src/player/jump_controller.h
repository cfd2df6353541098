#pragma once
// The leap of jumping and rushing monsters. Jump arcs up to the target's height + JumpHeight and
// down again while crossing to the target over TimeValue; Rush closes 6.5 % of the remaining way
// every frame until within 2.5 units. Both raise JumpDone at the end. The monster's navigation
// agent must be off meanwhile (its state machine stops it on entering the leap).
#include <memory>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Brannock {

class JumpController final : public Engine::Component {
public:
    static constexpr float RushFraction = 0.065f;  // of the remaining way, per frame
    static constexpr float RushDoneDistance = 2.5f;

    JumpController() = default;
    JumpController(const JumpController& other)
        : Engine::Component(other), JumpHeight(other.JumpHeight), TimeValue(other.TimeValue) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<Engine::Transform> Target;
    float JumpHeight = 6.0f;
    float TimeValue = 0.6f;
    Engine::Event<> JumpDone;
    Engine::Wait::EndOfFrameWait WFEF = Engine::Wait::EndOfFrame();

    // Leaps at where `target` is now (its position is read once, at the start).
    void Jump(Engine::Transform* target);
    // Runs at `target`, following it as it moves; a running rush is replaced.
    void Rush(Engine::Transform* target);
    [[nodiscard]] bool IsLeaping() const;

private:
    Engine::Routine JumpRoutine(Engine::Vector3 start, Engine::Vector3 goal);
    Engine::Routine RushRoutine();
    Engine::RoutineHandle jumpRoutine_;
    Engine::RoutineHandle rushRoutine_;
};

}  // namespace VeldmarkStudio::Brannock
