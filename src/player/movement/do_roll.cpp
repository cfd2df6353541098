/*
 * Rolls sideways by starting an animation and a delayed tween, called directly or through the
 * touch zones' callbacks.
 */
#include "player/movement/do_roll.h"

#include "platform/runtime/game_object.h"
#include "platform/animation/animator.h"
#include "platform/runtime/transform.h"
#include "player/input/touch_controller.h"

namespace VeldmarkStudio::Brannock {

void DoRoll::Roll(Direction direction) {
    // Set before the direction is looked at, so Up and Down play the animation without a slide.
    if (Engine::Animator* a = _animator.get()) a->SetTrigger("Roll");
    float by = 0.0f;
    if (direction == Direction::Left) {
        by = -distance;
    } else if (direction == Direction::Right) {
        by = distance;
    } else {
        return;
    }
    Engine::Tween::LocalMoveZ(transform(), by, duration).SetRelative().SetEase(ease).SetDelay(delay).SetLink(this);
}

void DoRoll::ConnectEvents(TouchController& controller) {
    touchController = &controller;
    // The lambdas hold this object by pointer, so it must outlive the zone entries; each further
    // call adds another pair.
    controller.AddEvent(TouchController::TouchPosition::Left, [this](Engine::UI::PointerEventData& d) { LeftCallback(d); });
    controller.AddEvent(TouchController::TouchPosition::Right, [this](Engine::UI::PointerEventData& d) { RightCallback(d); });
}

}  // namespace VeldmarkStudio::Brannock
