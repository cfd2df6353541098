/*
 * Flies a shadow over the camera's position in a straight line and jolts the camera in a timed
 * series. Run works out the flight from the camera's yaw, and its tween hides the shadow and
 * raises the end event on arrival. The shaking is a separate coroutine started through
 * OnShakeCamera; neither part starts the other.
 */
#include "state/air_strike.h"

#include <cmath>

#include "platform/camera/camera_shaker.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/tween/tween.h"

namespace VeldmarkStudio::Brannock {

// The flight comes from ahead of the camera and ends half as far behind it, at the camera's
// height. Yaw 0 and distance 75 give a start at z + 75 and an end at z - 37.5. A yaw other than
// the four right angles leaves both points at the camera.
void AirStrikeShadowController::FlightFor(Engine::Vector3 camera, int yaw, float distance, Engine::Vector3& start, Engine::Vector3& end) {
    const float back = distance * 0.5f;
    start = camera;
    end = camera;
    switch (yaw) {
        case 0: start.z += distance; end.z -= back; break;
        case 90: start.x += distance; end.x -= back; break;
        case 180: start.z -= distance; end.z += back; break;
        case 270: start.x -= distance; end.x += back; break;
        default: break;
    }
}

void AirStrikeShadowController::Run() {
    mStartEvent.Invoke();
    Engine::GameObject* shadow = Target.get();
    if (shadow != nullptr) shadow->SetActive(true);
    const Engine::Transform* camera = Camera.get();
    if (camera == nullptr || shadow == nullptr) {
        // With nothing to fly the end event still follows the start event, so a listener waiting
        // for the pair is not left hanging.
        mEndEvent.Invoke();
        return;
    }
    // Rounded, not cut: a yaw read back as 89.99998 is the camera looking along +x.
    int yaw = static_cast<int>(std::lround(camera->localEulerAngles().y)) % 360;
    // The remainder keeps the sign in C++, so -90 becomes 270 and matches a case in FlightFor.
    if (yaw < 0) yaw += 360;
    if (yaw % 90 != 0) Engine::Debug::Log(kOddYawLog);
    Engine::Transform* t = shadow->transform();
    const Engine::Vector3 euler = t->eulerAngles();
    // Turns the shadow against the camera's view, along its flight: camera yaw 90 gives -90.
    t->SetRotation(Engine::Quaternion::Euler(euler.x, static_cast<float>(yaw) - 180.0f, euler.z));
    FlightFor(camera->position(), yaw, Distance, StartPoint, EndPoint);
    if (Engine::Transform* d = StartDummy.get()) d->SetPosition(EndPoint);
    if (Engine::Transform* d = EndDummy.get()) d->SetPosition(StartPoint);
    t->SetPosition(StartPoint);
    sweeping_ = true;
    Engine::Tween::Move(t, EndPoint, Duration).SetEase(Engine::Ease::Linear).SetLink(this).OnComplete([this] {
        // Cleared before the end event, so a listener asking IsSweeping already gets false.
        sweeping_ = false;
        if (Engine::GameObject* s = Target.get()) s->SetActive(false);
        mEndEvent.Invoke();
    });
}

void CameraShakeForAirStrike::Awake() {
    if (Shaker.get() == nullptr) Shaker = GetComponent<Engine::CameraShaker>();
}

void CameraShakeForAirStrike::OnShakeCamera() {
    // A new request replaces a running series instead of overlapping it, and the count starts
    // again at 0.
    StopCoroutine(shakeRoutine);
    shakeRoutine = StartCoroutine(ShakeRoutine(), "AirStrikeShake");
}

Engine::Routine CameraShakeForAirStrike::ShakeRoutine() {
    count = 0;
    co_await Engine::Wait::Seconds(kFirstDelay);
    // With the defaults the six jolts fall at 1.2 s to 2.7 s, 0.3 s apart. The wait after the last
    // one keeps IsShaking true for another 0.3 s.
    while (count < MaxCount) {
        if (Engine::CameraShaker* shaker = Shaker.get()) shaker->Shake();
        count += 1;
        co_await WFS;
    }
}

}  // namespace VeldmarkStudio::Brannock
