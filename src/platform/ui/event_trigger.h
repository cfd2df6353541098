/*
 * Forwards each pointer event to the callbacks registered for its kind. The event system calls the
 * handler overrides, and each passes its kind to Raise, which runs the matching entries in turn.
 * The list is public, so entries can also be edited directly.
 */
#pragma once
// Pointer events of an element handed to callbacks, by kind (a touch zone, a drag area).
// Entries are plain callbacks; copies of the element keep them.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/ui/pointer_events.h"

namespace Engine::UI {

enum class EventTriggerType : std::uint8_t { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag, Scroll };

// Because it implements all these interfaces, an enabled trigger is found as the handler for each
// of them, even without an entry for that kind. A trigger with only a click entry inside a scroll
// area therefore also takes the drags and wheel events that would have reached the area.
class EventTrigger final : public Component,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler,
                           public IScrollHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        std::function<void(PointerEventData&)> callback;
    };

    EventTrigger() = default;
    // Copied callbacks keep their captures, so a captured pointer to the original element still
    // points at the original.
    EventTrigger(const EventTrigger& other) : Component(other), triggers(other.triggers) {}
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    // Called in list order for every event of their kind.
    std::vector<Entry> triggers;
    void Add(EventTriggerType type, std::function<void(PointerEventData&)> callback) {
        triggers.push_back({type, std::move(callback)});
    }

    void OnPointerEnter(PointerEventData& e) override { Raise(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Raise(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Raise(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Raise(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Raise(EventTriggerType::PointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Raise(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Raise(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Raise(EventTriggerType::EndDrag, e); }
    void OnScroll(PointerEventData& e) override { Raise(EventTriggerType::Scroll, e); }

private:
    void Raise(EventTriggerType type, PointerEventData& e) {
        for (std::size_t i = 0; i < triggers.size(); ++i) {
            // Empty callbacks are skipped, since calling an empty std::function throws. Setting
            // e.used does not stop later entries.
            if (triggers[i].eventID == type && triggers[i].callback) triggers[i].callback(e);
        }
    }
};

}  // namespace Engine::UI
