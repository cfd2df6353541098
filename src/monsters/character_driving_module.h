#pragma once
// Moves one monster toward its destination (the player) over the navigation mesh, says when it
// is close enough to attack, and for jumping and rushing monsters decides and performs the leap.
#include <cstdint>

#include "platform/runtime/event.h"

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Brannock {

enum class DrivingState : std::int32_t { Move = 0, Stand = 1 };
enum class JumpState : std::int32_t { None = 0, Jumping = 1 };

class ICharacterDrivingModule {
public:
    virtual ~ICharacterDrivingModule() = default;
    [[nodiscard]] virtual DrivingState State() const = 0;
    // Takes the navigation agent out of the crowd (the monster stands).
    virtual void Stop() = 0;
    // Puts the navigation agent back.
    virtual void Run() = 0;
    // Every frame while alive: refreshes the distance to the destination (and the leap recharge).
    virtual void UpdateDistanceToDestination() = 0;
    // Heads for the destination; Stand (and the reach event) within the stopping distance.
    virtual void MoveToDestination() = 0;
    [[nodiscard]] virtual bool CheckAttackArea() = 0;
    // The agent's current speed.
    [[nodiscard]] virtual float Speed() const = 0;
    [[nodiscard]] virtual Engine::Transform* Destination() const = 0;
    virtual void SetDestination(Engine::Transform* destination) = 0;
    // Fired on every step the monster stands within its stopping distance.
    [[nodiscard]] virtual Engine::Event<>& ReachDestinationEvent() = 0;
    // Leaps at the destination when in the jump area and recharged; does nothing for walkers.
    virtual void JumpToDestination() = 0;
    [[nodiscard]] virtual bool CheckJumpArea() = 0;
    // Leaping kinds only (the others fail with NotImplementedException).
    [[nodiscard]] virtual bool Recharge() const = 0;
    [[nodiscard]] virtual Brannock::JumpState JumpState() const = 0;
    [[nodiscard]] virtual Engine::Event<>& JumpEvent() = 0;
};

}  // namespace VeldmarkStudio::Brannock
