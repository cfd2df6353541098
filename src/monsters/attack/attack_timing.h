#pragma once
// The timing both attack modules share: while armed, count game time and play the attack
// animation each time the delay has passed. The first attack after arming on entering Tracking
// is due at once.
#include "monsters/character_animator_module.h"

namespace VeldmarkStudio::Brannock {

struct AttackTiming {
    bool attackStart = false;
    float attackDelay = 2.0f;
    float attackDeltaTime = 2.0f;
    float secondDeltaTime = 0.0f;  // the module's second counter (hit or fire time)

    // Returns true when an attack was played this frame.
    bool DoAttack(ICharacterAnimatorModule& animator, bool isAnger, float deltaTime) {
        if (!attackStart) return false;
        attackDeltaTime += deltaTime;
        secondDeltaTime += deltaTime;
        if (attackDeltaTime <= attackDelay) return false;
        if (isAnger) {
            animator.Attack2X();
        } else {
            animator.Attack();
        }
        attackDeltaTime = 0.0f;
        secondDeltaTime = 0.0f;
        return true;
    }
};

}  // namespace VeldmarkStudio::Brannock
