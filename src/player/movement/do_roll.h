#pragma once
// A sideways roll: the "Roll" animation, then after `delay` a slide of `distance` along the local
// z axis over `duration` (out-expo). Left and right only; the touch zones can trigger it.
#include <memory>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/tween/tween.h"
#include "platform/ui/pointer_events.h"
#include "platform/animation/animator.h"
#include "player/movement/direction.h"

namespace Engine {
class Animator;
}

namespace VeldmarkStudio::Brannock {

class TouchController;

class DoRoll final : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> _animator;
    float distance = 5.0f;
    float duration = 0.4f;
    float delay = 0.25f;
    Engine::Ease ease = Engine::Ease::OutExpo;
    Engine::Ref<TouchController> touchController;

    void Roll(Direction direction);
    // Left zone press rolls left, right zone press rolls right.
    void ConnectEvents(TouchController& controller);
    void SetAnimator(Engine::Animator* animator) { _animator = animator; }
    void LeftCallback(Engine::UI::PointerEventData& /*data*/) { Roll(Direction::Left); }
    void RightCallback(Engine::UI::PointerEventData& /*data*/) { Roll(Direction::Right); }

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

}  // namespace VeldmarkStudio::Brannock
