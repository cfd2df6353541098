/*
 * Tells a quick, long drag from other drags. The start of a drag records the point and starts a
 * timer that holds isSwipe true until the time runs out; the end measures the distance and raises
 * the event if both tests pass.
 */
#include "player/movement/swipe_controller.h"

#include "platform/runtime/engine.h"

namespace VeldmarkStudio::Brannock {

namespace {
Engine::Vector3 ScreenPoint(const Engine::UI::PointerEventData& e) { return {e.position.x, e.position.y, 0.0f}; }
}  // namespace

void SwipeController::OnBeginDrag(Engine::UI::PointerEventData& eventData) {
    _begin = ScreenPoint(eventData);
    // A timer left from the previous drag would otherwise clear isSwipe in the middle of this one.
    StopCoroutine(dragTimer);
    dragTimer = StartCoroutine(DragTimer(), "DragTimer");
}

void SwipeController::OnDrag(Engine::UI::PointerEventData& eventData) {
    if (Engine::Transform* t = testTarget.get()) t->SetPosition(ScreenPoint(eventData));
}

void SwipeController::OnEndDrag(Engine::UI::PointerEventData& eventData) {
    _end = ScreenPoint(eventData);
    _direction = FindDirection(_begin, _end);
    permittedDistance = CheckPermittedDistance(_begin, _end);
    if (isSwipe && permittedDistance) swipeEvent.Invoke(_direction);
}

Direction SwipeController::FindDirection(Engine::Vector3 begin, Engine::Vector3 end) {
    // Only x decides, and equal x counts as Left.
    return end.x > begin.x ? Direction::Right : Direction::Left;
}

bool SwipeController::CheckPermittedDistance(Engine::Vector3 begin, Engine::Vector3 end) const {
    // Straight-line distance, so vertical travel counts too: 90 across and 130 up is about 158 and
    // passes 150.
    return Engine::Vector3::Distance(begin, end) > dragMinLimitDistance;
}

Engine::Routine SwipeController::DragTimer() {
    isSwipe = true;
    deltaTime = 0.0f;
    while (deltaTime < dragMaxTime) {
        co_await Engine::Wait::EndOfFrame();
        deltaTime += Engine::Time::deltaTime();
    }
    isSwipe = false;
}

}  // namespace VeldmarkStudio::Brannock
