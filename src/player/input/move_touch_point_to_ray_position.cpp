/*
 * Runs one ray per frame of a held button and passes its hit on in order: stored, sent to
 * listeners, then applied to the transform.
 */
#include "player/input/move_touch_point_to_ray_position.h"

#include "platform/camera/camera.h"
#include "platform/input/input.h"
#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Brannock {

void MoveTouchPointToRayPosition::Awake() {
    // Inverting the mask leaves out just these three layers, so the ray passes through them to
    // whatever lies behind.
    layerMask_ = ~Engine::LayerNames::GetMask({"Props", "Barrier", "Monster"});
}

void MoveTouchPointToRayPosition::Update() {
    if (!Engine::Input::GetMouseButton(0)) return;
    Engine::Camera* camera = Camera.get() != nullptr ? Camera.get() : Engine::Camera::main();
    if (camera == nullptr) return;
    _ray = camera->ScreenPointToRay(Engine::Input::mousePosition());
    if (!Engine::Physics::Raycast(_ray, _hit, 1000.0f, layerMask_)) return;
    _point = _hit.point;
    _updatePositionEvent.Invoke(_point);
    Move();
}

void MoveTouchPointToRayPosition::Move() { transform()->SetPosition(_point); }

}  // namespace VeldmarkStudio::Brannock
