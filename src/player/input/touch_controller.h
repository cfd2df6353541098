#pragma once
// Touch zones for the left and right halves of the screen. Callers add pointer-down actions to a
// zone; the roll mover uses it for its left and right rolls.
#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/ui/event_trigger.h"

namespace Engine {
class GameObject;
}

namespace VeldmarkStudio::Brannock {

class TouchController final : public Engine::Component {
public:
    enum class TouchPosition { Left = 0, Right = 1 };
    using Action = std::function<void(Engine::UI::PointerEventData&)>;

    Engine::Ref<Engine::UI::EventTrigger> left;
    Engine::Ref<Engine::UI::EventTrigger> right;
    // Every trigger among the children, collected when created.
    std::vector<Engine::UI::EventTrigger*> eventTriggers;

    // Adds a pointer-down entry calling `action` to the zone's trigger (nothing without that zone).
    void AddEvent(TouchPosition touch, Action action);
    // Appends an entry of `type` calling `action` to `eventTrigger`.
    static void AddNewEventType(Engine::UI::EventTrigger& eventTrigger, Engine::UI::EventTriggerType type, Action action);
    // Logs "OnPointerDownDelegate called. = " + the object's name.
    void OnPointerDownDelegate(Engine::UI::PointerEventData& data, const Engine::GameObject& downObject);
    void Touch(TouchPosition /*touch*/) {}

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
};

}  // namespace VeldmarkStudio::Brannock
