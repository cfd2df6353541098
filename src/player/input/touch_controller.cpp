/*
 * Gathers the event triggers below this object and routes pointer-down actions to the left or
 * right zone, which are separate references and need not be in that list.
 */
#include "player/input/touch_controller.h"

#include <string>

#include "platform/log/log.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Brannock {

void TouchController::Awake() {
    eventTriggers.clear();
    transform()->ForEachDepthFirst([this](Engine::Transform& t) {
        // Leaves out a trigger on this object itself, so Awake collects from descendants only.
        if (&t == transform()) return;
        if (auto* trigger = t.gameObject()->GetComponent<Engine::UI::EventTrigger>()) eventTriggers.push_back(trigger);
    });
}

void TouchController::AddEvent(TouchPosition touch, Action action) {
    // Any value other than Right picks the left zone.
    Engine::UI::EventTrigger* zone = touch == TouchPosition::Right ? right.get() : left.get();
    if (zone == nullptr) return;
    AddNewEventType(*zone, Engine::UI::EventTriggerType::PointerDown, std::move(action));
}

void TouchController::AddNewEventType(Engine::UI::EventTrigger& eventTrigger, Engine::UI::EventTriggerType type, Action action) {
    eventTrigger.Add(type, std::move(action));
}

void TouchController::OnPointerDownDelegate(Engine::UI::PointerEventData& /*data*/, const Engine::GameObject& downObject) {
    Engine::Debug::Log("OnPointerDownDelegate called. = " + std::string(downObject.name()));
}

}  // namespace VeldmarkStudio::Brannock
