/*
 * Measures the distance until it is first at or below MixDistance, then latches Close and raises
 * CloseEvent.
 */
#include "player/aim/distance_check.h"

#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Brannock {

void DistanceCheck::Check() {
    if (Close || !AutoClose) return;
    Engine::Vector3 to = TargetPos;
    if (UseTarget) {
        const Engine::GameObject* t = Target.get();
        if (t == nullptr) return;
        to = t->transform()->position();
    }
    distance = Engine::Vector3::Distance(transform()->position(), to);
    if (distance <= MixDistance) {
        // Set before the event, so a listener that calls Check again cannot raise it twice.
        Close = true;
        CloseEvent.Invoke();
    }
}

}  // namespace VeldmarkStudio::Brannock
