/*
 * Places objects on demand: Move and Repositon each do their work once per call, so a target that
 * moves later is not tracked. Move depends on Awake having run when the target is looked up by
 * name.
 */
#include "player/camera/positioner.h"

#include <cmath>

#include "platform/log/log.h"
#include "platform/runtime/engine.h"

namespace VeldmarkStudio::Brannock {

void Positioner::Awake() {
    if (!UseName) return;
    // A failed lookup keeps whatever Target was already assigned.
    if (Engine::GameObject* found = Engine::GameObject::Find(Name)) Target = found->transform();
}

void Positioner::Move() {
    if (const Engine::Transform* target = Target.get()) transform()->SetPosition(target->position() + ExtraValue);
}

void PositionController::Repositon() {
    if (mainCamera.get() == nullptr || Target.get() == nullptr) return;
    MovingCoordinate(*mainCamera, Distance, *Target);
}

void PositionController::MovingCoordinate(const Engine::Transform& camera, float distance, Engine::Transform& target) {
    // Whole degrees, as the angle is read truncated; a mount a hair short of a full turn faces 0.
    const int a = (static_cast<int>(camera.localEulerAngles().y + 1e-3f) % 360 + 360) % 360;
    if (a % 90 != 0) Engine::Debug::Log("나머지 발생 카메라 회전 각도 이상");
    target.SetEulerAngles(Engine::Vector3{0.0f, static_cast<float>(a), 0.0f});
    const Engine::Vector3 c = camera.position();
    Engine::Vector3 p{c.x, 0.0f, c.z};
    // The shift turns with the angle: with the camera at x 10, z 5 and a distance of 2, angle 90
    // gives (10, 0, 7) and angle 180 gives (12, 0, 5).
    switch (a) {
        case 0: p.x -= distance; break;
        case 90: p.z += distance; break;
        case 180: p.x += distance; break;
        case 270: p.z -= distance; break;
        default: break;
    }
    target.SetPosition(p);
}

}  // namespace VeldmarkStudio::Brannock
