#pragma once
// Swipes: a drag of more than dragMinLimitDistance (150) pixels that ends within dragMaxTime
// (0.33 s) of its start raises swipeEvent with Right (ended right of where it began) or Left.
#include <memory>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"
#include "platform/ui/pointer_events.h"
#include "player/movement/direction.h"

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Brannock {

class SwipeController final : public Engine::Component,
                              public Engine::UI::IBeginDragHandler,
                              public Engine::UI::IDragHandler,
                              public Engine::UI::IEndDragHandler {
public:
    using SwipeEvent = Engine::Event<Direction>;

    Engine::Ref<Engine::Transform> testTarget;  // follows the finger
    SwipeEvent swipeEvent;
    Engine::Vector3 _begin{};
    Engine::Vector3 _end{};
    Direction _direction = Direction::Left;
    bool isSwipe = false;
    Engine::RoutineHandle dragTimer;
    float dragMaxTime = 0.33f;
    float deltaTime = 0.0f;
    float dragMinLimitDistance = 150.0f;
    bool permittedDistance = false;

    void OnBeginDrag(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnEndDrag(Engine::UI::PointerEventData& eventData) override;

    [[nodiscard]] static Direction FindDirection(Engine::Vector3 begin, Engine::Vector3 end);
    [[nodiscard]] bool CheckPermittedDistance(Engine::Vector3 begin, Engine::Vector3 end) const;

private:
    Engine::Routine DragTimer();
};

}  // namespace VeldmarkStudio::Brannock
