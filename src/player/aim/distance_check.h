#pragma once
// Raises CloseEvent once when this object comes within MixDistance of a target object or point
// (field items use it to be picked up, the camera rail to know it arrived).
#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
}

namespace VeldmarkStudio::Brannock {

class DistanceCheck final : public Engine::Component {
public:
    Engine::Vector3 TargetPos{};
    bool UseTarget = false;
    Engine::Ref<Engine::GameObject> Target;
    bool Close = false;
    bool AutoClose = true;
    Engine::Event<> CloseEvent;
    float MixDistance = 1.0f;
    float distance = 0.0f;  // the last measured

    void Check();
    // Replace the target; neither clears Close.
    void Reset(Engine::Vector3 newPos) { TargetPos = newPos; }
    void Reset(Engine::GameObject* target) { Target = target; }

protected:
    void Update() override { Check(); }
};

}  // namespace VeldmarkStudio::Brannock
