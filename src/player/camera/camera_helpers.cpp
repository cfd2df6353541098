/*
 * Holds three independent components: one passes trigger contacts on to the IOnTrigger of the
 * object touched, one turns another object every frame, and one requests the gyroscope when it
 * starts.
 */
#include "player/camera/camera_helpers.h"

#include "platform/input/input.h"
#include "platform/runtime/engine.h"

namespace VeldmarkStudio::Brannock::View {

void CameraFieldOfViewTrigger::Awake() {
    if (collider.get() == nullptr) collider = GetComponent<Engine::Collider>();
}

void CameraFieldOfViewTrigger::OnTriggerEnter(Engine::Collider& other) {
    // Objects without an IOnTrigger are ignored, and onTrigger keeps the last receiver.
    if (auto* receiver = other.gameObject()->GetComponent<IOnTrigger>()) {
        onTrigger = receiver;
        receiver->Enter();
    }
}

void CameraFieldOfViewTrigger::OnTriggerExit(Engine::Collider& other) {
    if (auto* receiver = other.gameObject()->GetComponent<IOnTrigger>()) {
        onTrigger = receiver;
        receiver->Exit();
    }
}

}  // namespace VeldmarkStudio::Brannock::View

namespace VeldmarkStudio::Brannock {

void VectorsToAngle::Update() {
    Engine::GameObject* to = To.get();
    if (to == nullptr) return;
    to->transform()->LookAt(transform()->position());
    // LookAt has just aimed `To` at this object; half a turn about the world's y axis then
    // reverses its horizontal heading.
    to->transform()->Rotate(Engine::Vector3{0.0f, 180.0f, 0.0f}, Engine::Space::World);
}

}  // namespace VeldmarkStudio::Brannock

namespace VeldmarkStudio::Common {

void GyroController::Start() {
    Engine::Input::SetGyroEnabled(true);
    // Read back from the input system, so the field holds the reported state and not merely the
    // request.
    gyroEnable = Engine::Input::gyro().enabled;
}

}  // namespace VeldmarkStudio::Common
