/*
 * Takes the camera from one stage to the next. Change or AutoChange picks a pair of levels, passes
 * the current one to MonsterFactory and starts the rail. When distanceCheck raises CloseEvent,
 * AutoFocus starts a delayed coroutine that calls the stage driver, re-seats the camera mount and
 * ends in FocusCamera, whose tweens lead to ChangeCompleteEvent. The framing index comes from the
 * rail's Next, not from CurrentLevel or NextLevel.
 */
#include "player/camera/camera_move_controller.h"

#include "platform/audio/audio.h"
#include "platform/camera/camera.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/tween/tween.h"
#include "player/aim/distance_check.h"
#include "player/camera/positioner.h"
#include "player/camera/rail_controller.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

void CameraMoveController::Awake() {
    // MaxLevel keeps its preset value when there is no data controller or the selected map has no
    // entry in MaxStages.
    if (const GlobalDataController* data = GlobalDataController::Instance) {
        const int map = data->SelectedMap();
        if (map >= 0 && map < static_cast<int>(GlobalDataController::MaxStages.size())) {
            MaxLevel = GlobalDataController::MaxStages[static_cast<std::size_t>(map)];
        }
    }
    if (Camera.get() == nullptr && MainCamera.get() != nullptr) Camera = MainCamera->transform();
}

void CameraMoveController::Start() {
    // After the rail's own listener, so the rail camera turns to the stage before the wait starts.
    if (Brannock::DistanceCheck* trigger = distanceCheck.get()) trigger->CloseEvent.AddListener(this, &CameraMoveController::AutoFocus);
}

void CameraMoveController::Change(int levelIndex) {
    // A stage the map does not have would leave the rail standing and the player frozen for
    // good; it starts over at the first stage like a level past the last one.
    const bool known = levelIndex >= 0 && levelIndex < MaxLevel;
    if (CurrentLevel < MaxLevel && known) {
        CurrentLevel = levelIndex;
        // The last stage leads back to the first: with MaxLevel 15, level 3 gets 4 as its next and
        // level 14 gets 0.
        NextLevel = levelIndex + 1 == MaxLevel ? 0 : levelIndex + 1;
    } else {
        CurrentLevel = 0;
        NextLevel = 1;
        Engine::Debug::Log("최고 스테이지를 초과하였습니다. 0번으로 이동합니다");
    }
    if (MonsterFactory != nullptr) MonsterFactory->SetLevel(CurrentLevel);
    if (RailController* rail = railController.get()) rail->MoveToAToB(CurrentLevel, NextLevel);
}

void CameraMoveController::AutoChange() {
    // The previous call advanced both numbers, so they are wrapped before use. With MaxLevel 15,
    // the trip from 14 to 0 leaves 15 and 1, and the next call runs from 0 to 1.
    if (CurrentLevel >= MaxLevel) CurrentLevel = 0;
    if (NextLevel >= MaxLevel) NextLevel = 0;
    if (MonsterFactory != nullptr) MonsterFactory->SetLevel(CurrentLevel);
    if (RailController* rail = railController.get()) rail->MoveToAToB(CurrentLevel, NextLevel);
    // From here on the two fields describe the coming trip, not the one just started.
    ++CurrentLevel;
    ++NextLevel;
}

void CameraMoveController::AutoFocus() {
    // A repeated signal restarts the delay, so a pending focus is replaced and does not run twice.
    StopCoroutine(focusRoutine);
    focusRoutine = StartCoroutine(FocusRoutine(), "FocusRoutine");
}

Engine::Routine CameraMoveController::FocusRoutine() {
    co_await Engine::Wait::Seconds(FocusDelay);
    if (StageManager != nullptr) StageManager->Off();
    Engine::Transform* positionAxis = CameraPositionAxis.get();
    Engine::Transform* rotationAxis = CameraRotationAxis.get();
    if (positionAxis != nullptr && rotationAxis != nullptr) {
        // The rotation axis's world position must be read before its local offset is cleared, or
        // the place it had reached would be lost.
        positionAxis->SetPosition(rotationAxis->position());
        rotationAxis->SetLocalPosition(Engine::Vector3{});
    }
    FocusCamera();
}

void CameraMoveController::FocusCamera() {
    RailController* rail = railController.get();
    if (rail == nullptr) return;
    const int n = rail->Next();
    // Without a rail or a valid waypoint the method ends before any tween starts, and
    // ChangeCompleteEvent is not raised.
    if (n < 0 || static_cast<std::size_t>(n) >= rail->WaypointList.size()) return;
    if (Engine::Transform* positionAxis = CameraPositionAxis.get()) {
        Engine::Tween::Move(positionAxis, rail->WaypointList[static_cast<std::size_t>(n)], Duration)
            .SetEase(Engine::Ease::InOutSine)
            .SetLink(this);
    }
    // A waypoint without a FocusOffset entry still gets the move and the field of view, but no
    // rotation.
    if (Engine::Transform* rotationAxis = CameraRotationAxis.get(); rotationAxis != nullptr && static_cast<std::size_t>(n) < FocusOffset.size()) {
        Engine::Tween::LocalRotate(rotationAxis, FocusOffset[static_cast<std::size_t>(n)].Rotation, Duration)
            .SetEase(Engine::Ease::InOutSine)
            .SetLink(this);
    }
    if (Engine::Transform* cameraTransform = Camera.get()) cameraTransform->SetLocalPosition(Engine::Vector3{});
    const Engine::Vector3 at = CameraPositionAxis.get() != nullptr ? CameraPositionAxis->position() : Engine::Vector3{};
    Engine::Audio::FireCustomEvent("SFX_CameraWhoosh", at);
    if (Engine::Camera* camera = MainCamera.get()) {
        // The tweens share Duration, so the end of this one stands for the end of the whole
        // flight. With no camera to tween, the event is raised at once.
        Engine::Tween::FieldOfView(camera, FOV_Value, Duration).SetLink(this).OnComplete([this] { ChangeCompleteEvent.Invoke(); });
    } else {
        ChangeCompleteEvent.Invoke();
    }
}

void CameraMoveController::EndFocusCamera() {
    for (PositionController* c : {PlayerSpawnController.get(), MonsterSpawnController.get(), DrawZoneController.get(), BarrierSpawnController.get()}) {
        if (c != nullptr) c->Repositon();
    }
}

}  // namespace VeldmarkStudio::Brannock
