#pragma once
// The stage camera put together on a built stage scene: the rail (path, cart with its arrival
// trigger, rail camera), the introduction, the play camera's zoom, its shot and hit shakes and its
// walking bob between the zoom mount and the camera, and the play follow points. The stage driver
// and the development scene use it alike.
//
// The rail numbers its waypoints one ahead of the stages: a stage introduction rides from waypoint
// `stage` to `stage` + 1, which is where the stage's own framing is. So the rail's waypoint i is
// stage i - 1's (waypoint 0 the last stage's), and the path is looped.
namespace Engine {
class GameObject;
class VirtualCamera;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

namespace Content {
struct BuiltStageScene;
struct SceneLayout;
}  // namespace Content

class CameraMoveController;
class CameraNativeWalk;
class CameraShakeForProjectile;
class CameraZoom;
class FollowCameraTarget;
class RailController;
namespace Camera {
class CameraHit;
}

struct StageCameraRig {
    RailController* rail = nullptr;
    CameraMoveController* introduction = nullptr;
    Engine::VirtualCamera* railCamera = nullptr;
    CameraZoom* zoom = nullptr;
    CameraShakeForProjectile* shotShake = nullptr;
    Camera::CameraHit* hitShake = nullptr;
    CameraNativeWalk* walk = nullptr;
    FollowCameraTarget* follow = nullptr;  // its object goes to the stage's follow-camera spot
};

// The rail's index for a stage, and back.
[[nodiscard]] int RailIndexOfStage(int stage, int stageCount);

// Builds the rig into the scene under construction. Needs the built scene's rail and play camera.
StageCameraRig BuildStageCameraRig(const Content::SceneLayout& layout, const Content::BuiltStageScene& built);

}  // namespace VeldmarkStudio::Brannock
