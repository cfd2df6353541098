#pragma once
// The animator module of every monster, over the monster's animation controller. The
// controller's parameters and states are content: floats "Speed" and "MultiplyValueForAttack",
// triggers "Attack" and "Jump", state "Idle" (walking while "Speed" is 1).
#include "monsters/character_animator_module.h"
#include "platform/runtime/object.h"

namespace Engine {
class Animator;
}

namespace VeldmarkStudio::Brannock {

class ZombieAnimatorModule final : public ICharacterAnimatorModule {
public:
    // Does nothing at all without an animation controller.
    explicit ZombieAnimatorModule(Engine::Animator* animator);

    [[nodiscard]] AnimatorState State() const override { return state; }
    void Idle() override;
    void Move(float speed) override;
    void Attack() override;
    void Attack2X() override;
    void Jump() override;

private:
    // The animator when it has a controller (parameter indices resolved on first use).
    [[nodiscard]] Engine::Animator* Live();
    Engine::Ref<Engine::Animator> _animator;
    AnimatorState state = AnimatorState::Idle;
    // Parameter indices resolved once, so the per-frame calls look nothing up by name.
    bool resolved_ = false;
    int speed_ = -1;
    int multiply_ = -1;
    int attack_ = -1;
    int jump_ = -1;
};

}  // namespace VeldmarkStudio::Brannock
