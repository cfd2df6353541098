#pragma once
// Decides when a monster standing in reach attacks, starts the attack animation and delivers the
// blow at the animation's hit frame. The state machine arms it (AttackStart) when the driving
// module reports the destination reached and calls Attack / Attack2X every frame in Attacking.
#include <cstdint>

namespace VeldmarkStudio::Brannock {

class ICharacterAnimatorModule;

enum class AttackState : std::int32_t { Idle = 0, Attacking = 1 };

class ICharacterAttackModule {
public:
    virtual ~ICharacterAttackModule() = default;
    [[nodiscard]] virtual bool AttackStart() const = 0;
    virtual void SetAttackStart(bool value) = 0;
    // Seconds between attacks (an anger controller may change it).
    [[nodiscard]] virtual float AttackDelay() const = 0;
    virtual void SetAttackDelay(float value) = 0;
    // Counts the frame's game time and plays the animator's attack when one is due (armed only).
    virtual void Attack(ICharacterAnimatorModule& animator) = 0;
    // The same with the double-speed attack (an angry named monster).
    virtual void Attack2X(ICharacterAnimatorModule& animator) = 0;
    // Makes the next due check fire at once.
    virtual void ImmediatelyAttack() = 0;
};

}  // namespace VeldmarkStudio::Brannock
