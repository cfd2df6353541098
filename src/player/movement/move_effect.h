#pragma once
// Footsteps: while the stick is pushed past MinPower (h^2 + v^2 > 0.2) a dust puff from the pool
// and the footstep sounds every 0.25 s; at rest the stick is watched every 0.05 s. So the steps
// stop within 0.25 s of letting go and start within 0.05 s of pushing.
#include <memory>
#include <string>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/routine.h"

namespace VeldmarkStudio::Brannock {
class PoolController;
}

namespace VeldmarkStudio::Brannock::Player {

class MoveEffect final : public Engine::Component {
public:
    enum class State { Stop = 0, Move = 1 };
    static constexpr int PoolSize = 6;
    static constexpr float StopPollSeconds = 0.05f;
    static constexpr float StepSeconds = 0.25f;

    // The footstep effect template (pooled).
    std::string Template;
    float MinPower = 0.2f;
    float movePower = 0.0f;
    Engine::Vector2 moveVector{};
    State state = State::Stop;
    // Steps taken since created (the dust puffs handed out).
    int steps = 0;

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Start() override;

private:
    Engine::Routine StateMachine();
    Engine::Routine StopRoutine();
    Engine::Routine MoveRoutine();
    void ReadPower();
    void Step();
    void TakeTemplateRotation();

    PoolController* pool_ = nullptr;
    Engine::Quaternion templateRotation_ = Engine::Quaternion::identity();
};

}  // namespace VeldmarkStudio::Brannock::Player
