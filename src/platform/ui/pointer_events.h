#pragma once
// Pointer events on widgets. Any component can take part by implementing one or more of the
// handler interfaces below; the event system finds handlers on the object under the pointer or,
// failing that, on its nearest ancestor that has one (so a label inside a button does not stop
// the button's click).
//
// Order for one pointer: Enter, Down, (BeginDrag once the pointer has moved past the drag
// threshold, then Drag on every move), Up, Click (only when released over the object that took
// the press and no drag started elsewhere), EndDrag, Exit. A drag owned by another object than
// the pressed one cancels the press, so dragging a scroll view does not click its items.
#include "platform/math/vector.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

struct PointerEventData {
    static constexpr int kMouseLeft = -1;
    static constexpr int kMouseRight = -2;
    static constexpr int kMouseMiddle = -3;

    int pointerId = kMouseLeft;  // finger id (>= 0) or one of the mouse ids
    int button = 0;              // 0 primary, 1 secondary, 2 middle (touches are 0)
    Vector2 position{};          // screen pixels, y up
    Vector2 delta{};             // movement since the previous event of this pointer
    Vector2 pressPosition{};
    Vector2 scrollDelta{};
    Ref<GameObject> pointerEnter;     // the handler object the pointer is over
    Ref<GameObject> pointerPress;     // the handler object that took the press
    Ref<GameObject> rawPointerPress;  // the object hit when the press started
    Ref<GameObject> pointerDrag;      // the handler object that is dragged
    Ref<GameObject> pointerCurrentRaycast;  // the object hit now
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    bool used = false;

    void Use() { used = true; }
};

// Handler interfaces. Their destructors are protected: nobody deletes through them.
class IPointerEnterHandler {
public:
    virtual void OnPointerEnter(PointerEventData& e) = 0;

protected:
    ~IPointerEnterHandler() = default;
};
class IPointerExitHandler {
public:
    virtual void OnPointerExit(PointerEventData& e) = 0;

protected:
    ~IPointerExitHandler() = default;
};
class IPointerDownHandler {
public:
    virtual void OnPointerDown(PointerEventData& e) = 0;

protected:
    ~IPointerDownHandler() = default;
};
class IPointerUpHandler {
public:
    virtual void OnPointerUp(PointerEventData& e) = 0;

protected:
    ~IPointerUpHandler() = default;
};
class IPointerClickHandler {
public:
    virtual void OnPointerClick(PointerEventData& e) = 0;

protected:
    ~IPointerClickHandler() = default;
};
class IBeginDragHandler {
public:
    virtual void OnBeginDrag(PointerEventData& e) = 0;

protected:
    ~IBeginDragHandler() = default;
};
class IDragHandler {
public:
    virtual void OnDrag(PointerEventData& e) = 0;

protected:
    ~IDragHandler() = default;
};
class IEndDragHandler {
public:
    virtual void OnEndDrag(PointerEventData& e) = 0;

protected:
    ~IEndDragHandler() = default;
};
class IScrollHandler {
public:
    virtual void OnScroll(PointerEventData& e) = 0;

protected:
    ~IScrollHandler() = default;
};

}  // namespace Engine::UI
