#pragma once
// Marks the ground point under the finger: while the primary pointer is held, a ray from the
// camera through it (up to 1000 units, past props, barriers and monsters) finds the point, which
// is stored, reported and where this object moves. A ray that meets nothing leaves the marker
// where it was.
#include <memory>

#include "platform/math/ray.h"
#include "platform/math/vector.h"
#include "platform/physics/physics.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/object.h"

namespace Engine {
class Camera;
}

namespace VeldmarkStudio::Brannock {

class MoveTouchPointToRayPosition final : public Engine::Component {
public:
    using UpdatePositionEvent = Engine::Event<Engine::Vector3>;

    Engine::Ref<Engine::Camera> Camera;  // the main camera when not set

    // True while the component is enabled.
    [[nodiscard]] bool Activate() const { return enabled(); }
    [[nodiscard]] Engine::Vector3 Point() const { return _point; }
    [[nodiscard]] UpdatePositionEvent& GetUpdatePositionEvent() { return _updatePositionEvent; }
    [[nodiscard]] Engine::LayerMask layerMask() const { return layerMask_; }

    [[nodiscard]] Engine::Vector3 GetHitPoint() const { return _point; }
    // Puts this object on the stored point.
    void Move();


protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Vector3 _point{};
    UpdatePositionEvent _updatePositionEvent;
    Engine::LayerMask layerMask_ = Engine::AllLayers;
    Engine::Ray _ray{};
    Engine::RaycastHit _hit{};
};

}  // namespace VeldmarkStudio::Brannock
