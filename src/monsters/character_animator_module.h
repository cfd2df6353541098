#pragma once
// What the state machine asks of a monster's animation: stand, walk, strike (at normal or double
// speed) and leap. The content's controller shows walking in "Idle" while "Speed" is 1.
#include <cstdint>

namespace VeldmarkStudio::Brannock {

enum class AnimatorState : std::int32_t { Idle = 0, Move = 1, Attack = 2, Jump = 3 };

class ICharacterAnimatorModule {
public:
    virtual ~ICharacterAnimatorModule() = default;
    [[nodiscard]] virtual AnimatorState State() const = 0;
    virtual void Idle() = 0;
    // The speed is not used: walking plays at the clip's own pace.
    virtual void Move(float speed) = 0;
    virtual void Attack() = 0;
    // The attack clip at twice its speed (an angry named monster).
    virtual void Attack2X() = 0;
    virtual void Jump() = 0;
};

}  // namespace VeldmarkStudio::Brannock
