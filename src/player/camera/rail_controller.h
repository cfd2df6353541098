#pragma once
// The rail camera of a stage introduction: a dolly cart rides the path from one waypoint to the
// next while the rail's virtual camera follows and looks at it; when the cart's distance trigger
// says it arrived, the camera turns to that waypoint's look-at target. The trigger is armed 1 s
// after a ride starts and disarms itself at arrival, so each ride reports once.
#include <memory>
#include <vector>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class CameraPath;
class DollyCart;
class Transform;
class VirtualCamera;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class DistanceCheck;

class RailController final : public Engine::Component {
public:
    static constexpr float ArmDelay = 1.0f;
    // Every ride lasts between these many seconds of game time.
    static constexpr float ShortestRide = 2.0f;
    static constexpr float LongestRide = 4.0f;

    Engine::Ref<Engine::Transform> DollyCart;
    Engine::Ref<Engine::Transform> LookAtTargetRoot;
    bool AbleAutoLookTarget = true;
    std::vector<Engine::Transform*> LookAtTargets;
    Engine::Ref<Engine::VirtualCamera> VirtualCamera;
    Engine::Vector3 DefaultFollowOffset{0.0f, 30.0f, -10.0f};  // not used
    // The rail camera's follow offset per waypoint.
    std::vector<Engine::Vector3> FollowOffset;
    Engine::Ref<Brannock::DistanceCheck> DistanceCheck;
    Engine::Ref<Engine::CameraPath> path;
    Engine::Ref<Engine::DollyCart> cart;
    std::vector<Engine::Vector3> WaypointList;
    int TargetIndex = 1;
    Engine::Ref<Engine::Transform> Path;
    Engine::Ref<Engine::Transform> Dummy;
    int level = 0;
    // The ride's pace in scene units per second (the cart runs in path units).
    float CartSpeed = 12.0f;

    [[nodiscard]] int Previous() const { return _previous; }
    [[nodiscard]] int Next() const { return _next; }

    void MoveToAToB(int previous, int next);
    // The rail camera on waypoint `index`'s look-at target, with its follow offset.
    void ChangeLevel(int index);
    void ChangeCameraFocus(Engine::Transform* target);
    void AutoFocus() { ChangeLevel(TargetIndex); }
    void DistanceCheckStart();
    void RideUpDollyCart();
    void SetOffset(Engine::Vector3 offset);
    // Looks at the next look-at target in turn / at a given one (development buttons).
    void Swap();
    void Swap(int index) { ChangeLevel(index); }
    void SwapBtn() { Swap(); }
    // Slider handlers of the development panel.
    void ChangeLevel(float sliderValue) { ChangeLevel(static_cast<int>(sliderValue)); }
    void SetPreviosValue(float sliderValue) { _previous = static_cast<int>(sliderValue); }
    void SetNextValue(float /*sliderValue*/) {}

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
    void Start() override;

private:
    void Look(Engine::Transform* target);

    int _previous = 0;
    int _next = 1;
    Engine::InvokeHandle armInvoke_{};
};

}  // namespace VeldmarkStudio::Brannock
