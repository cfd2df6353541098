#pragma once
// The air strike's show: an aircraft shadow sweeps over the stage along the camera's view while
// the camera jolts and the explosion factory's run of explosions hits the monsters below.
#include <memory>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace Engine {
class CameraShaker;
class GameObject;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class AirStrikeShadowController final : public Engine::Component {
public:
    static constexpr const char* kOddYawLog = "나머지 발생 카메라 회전 각도 이상";

    AirStrikeShadowController() = default;
    AirStrikeShadowController(const AirStrikeShadowController& other)
        : Engine::Component(other), Distance(other.Distance), Camera(other.Camera), Target(other.Target), StartDummy(other.StartDummy),
          EndDummy(other.EndDummy), Duration(other.Duration) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    float Distance = 75.0f;
    Engine::Ref<Engine::Transform> Camera;  // whose local yaw gives the flight's direction
    Engine::Ref<Engine::GameObject> Target;  // the shadow
    Engine::Ref<Engine::Transform> StartDummy;
    Engine::Ref<Engine::Transform> EndDummy;
    float Duration = 1.2f;
    Engine::Vector3 StartPoint{};
    Engine::Vector3 EndPoint{};

    [[nodiscard]] Engine::Event<>& StartEvent() { return mStartEvent; }
    [[nodiscard]] Engine::Event<>& EndEvent() { return mEndEvent; }

    void Run();
    [[nodiscard]] bool IsSweeping() const { return sweeping_; }
    // The flight for a camera at `camera` with local yaw `yaw` (whole degrees): start and end.
    static void FlightFor(Engine::Vector3 camera, int yaw, float distance, Engine::Vector3& start, Engine::Vector3& end);

private:
    Engine::Event<> mStartEvent;
    Engine::Event<> mEndEvent;
    bool sweeping_ = false;
};

class CameraShakeForAirStrike final : public Engine::Component {
public:
    static constexpr float kFirstDelay = 1.2f;

    CameraShakeForAirStrike() = default;
    CameraShakeForAirStrike(const CameraShakeForAirStrike& other) : Engine::Component(other), MaxCount(other.MaxCount), Shaker(other.Shaker) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    int MaxCount = 6;
    int count = 0;
    Engine::Ref<Engine::CameraShaker> Shaker;  // on its own object when not set
    Engine::RoutineHandle shakeRoutine;
    Engine::Wait::SecondsWait WFS = Engine::Wait::Seconds(0.3f);

    void OnShakeCamera();
    [[nodiscard]] bool IsShaking() const { return IsCoroutineRunning(shakeRoutine); }

protected:
    void Awake() override;

private:
    Engine::Routine ShakeRoutine();
};

}  // namespace VeldmarkStudio::Brannock
