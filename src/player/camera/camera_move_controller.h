#pragma once
// The stage introduction: Change(stage) sends the rail camera from one waypoint to the next; 3 s
// after it arrives the stage driver takes over, and the play camera's mount flies into the stage's
// framing (the waypoint, its focus rotation, field of view 65) in 0.5 s, then ChangeCompleteEvent.
#include <memory>
#include <vector>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"
#include "player/camera/stage_camera_hooks.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class DistanceCheck;
class PositionController;
class RailController;

class CameraMoveController final : public Engine::Component {
public:
    struct Focus {
        Engine::Vector3 Position{};  // not used
        Engine::Vector3 Rotation{};
    };
    static constexpr float FocusDelay = 3.0f;

    Engine::Ref<Brannock::RailController> railController;
    Engine::Ref<Engine::Transform> CameraPositionAxis;
    Engine::Ref<Engine::Transform> CameraRotationAxis;
    Engine::Ref<Engine::Camera> MainCamera;
    // One per waypoint.
    std::vector<Focus> FocusOffset;
    Engine::Ref<Engine::Transform> FollowCameraTarget;
    float FOV_Value = 65.0f;
    Engine::Ref<Brannock::DistanceCheck> distanceCheck;
    Engine::Ref<Engine::Transform> Camera;  // MainCamera's transform when not set
    float Duration = 0.5f;
    IMonsterLevel* MonsterFactory = nullptr;
    // The stage driver's hand-over (absent until a stage driver is in the scene).
    IStageIntroduction* StageManager = nullptr;
    Engine::Ref<Brannock::PositionController> PlayerSpawnController;
    Engine::Ref<Brannock::PositionController> MonsterSpawnController;
    Engine::Ref<Brannock::PositionController> DrawZoneController;
    Engine::Ref<Brannock::PositionController> BarrierSpawnController;
    int CurrentLevel = 0;
    int NextLevel = 1;
    int MaxLevel = 15;
    Engine::Event<> ChangeCompleteEvent;
    Engine::RoutineHandle focusRoutine;

    void Change(int levelIndex);
    void AutoChange();
    void AutoFocus();
    void FocusCamera();
    void EndFocusCamera();

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Routine FocusRoutine();
};

}  // namespace VeldmarkStudio::Brannock
