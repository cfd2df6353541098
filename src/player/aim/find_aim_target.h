#pragma once
// Every physics step: the aim pivot (child "AimPivot") of the nearest live monster, and, while a
// player object stands (tagged "Player"), that pivot's position through UpdatePositionEvent.
#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class FindAimTarget final : public Engine::Component {
public:
    Engine::Vector3 _point{};
    Engine::Event<Engine::Vector3> _updatePositionEvent;
    Engine::Ref<Engine::Transform> target;  // the nearest monster's aim pivot, or none
    Engine::Ref<Engine::GameObject> player;
    Engine::Vector3 pos{};  // the player position of the last search

    [[nodiscard]] Engine::Vector3 Point() const { return _point; }
    [[nodiscard]] Engine::Event<Engine::Vector3>& UpdatePositionEvent() { return _updatePositionEvent; }
    void Find();

protected:
    void FixedUpdate() override { Find(); }
};

}  // namespace VeldmarkStudio::Brannock
