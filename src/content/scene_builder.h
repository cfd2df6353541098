#pragma once
// Turns a stage scene layout into scene objects: ground, props, barriers and decor with their
// layers, colliders, navigation sources and renderers; the do-not-enter sign; the spawn position
// controller with one child per stage position and its "SpawnPoint" objects; the camera rail's
// waypoints and look-at targets; and the positioners' targets. RegisterStageScenes makes every
// map's stage scene loadable by the map's name.
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/scene_layout.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"

namespace Engine {
class Camera;
class GameObject;
class Transform;
class World;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {
class SpawnPositionController;
}

namespace VeldmarkStudio::Brannock::Content {

// Names the built objects carry, for lookups by name (GameObject::Find, Transform::Find).
namespace SceneNames {
inline constexpr std::string_view Sun = "Sun";
inline constexpr std::string_view Environment = "Environment";
inline constexpr std::string_view Ground = "Ground";
inline constexpr std::string_view Props = "Props";
inline constexpr std::string_view Barriers = "Barriers";
inline constexpr std::string_view Decor = "Decor";
inline constexpr std::string_view SpawnPositionController = "SpawnPositionController";
inline constexpr std::string_view SpawnPoint = "SpawnPoint";
// Under each stage position: the positioners' targets.
inline constexpr std::string_view PositionerTargets = "Positioner Targets";
inline constexpr std::string_view PlayerTarget = "Player Spawn";
inline constexpr std::string_view FollowCameraTarget = "Follow Camera Spawn";
inline constexpr std::string_view DoNotEnterTarget = "Do Not Enter Spot";
inline constexpr std::string_view AimTarget = "Aim Target Spot";
inline constexpr std::string_view CameraRail = "Camera Rail";
inline constexpr std::string_view Path = "Path";
inline constexpr std::string_view DollyCart = "Dolly Cart";
inline constexpr std::string_view LookAtTargets = "Look At Targets";
// The aiming solvers' target, found by this name by the player's aim.
inline constexpr std::string_view AimIKTarget = "Aim IK Target";
// The play camera's two-axis mount: position axis -> rotation axis -> zoom mount -> camera.
inline constexpr std::string_view CameraPositionAxis = "Camera Position Axis";
inline constexpr std::string_view CameraRotationAxis = "Camera Rotation Axis";
inline constexpr std::string_view CameraZoomMount = "Camera Zoom";
inline constexpr std::string_view MainCamera = "Main Camera";
}  // namespace SceneNames

// The camera rail's figures per waypoint (one waypoint per stage position, in stage order), on the
// "Camera Rail" object, for the camera rig to take when it is created.
class StageCameraRail : public Engine::Component {
public:
    Engine::Transform* Path = nullptr;  // its children are the waypoints
    Engine::Transform* DollyCart = nullptr;
    Engine::Transform* LookAtTargetRoot = nullptr;  // its children (and only they) are the look-at targets
    std::vector<Engine::Transform*> Waypoints;
    std::vector<Engine::Transform*> LookAtTargets;
    std::vector<Engine::Vector3> FocusRotations;  // the play camera mount's local rotation per waypoint
    std::vector<Engine::Vector3> FollowOffsets;   // the rail camera's follow offset per waypoint
    float CartSpeed = 12.0f;

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

// The positioners' targets of one stage position.
struct StageTargets {
    Engine::Transform* player = nullptr;
    Engine::Transform* followCamera = nullptr;
    Engine::Transform* doNotEnter = nullptr;
    Engine::Transform* aimTarget = nullptr;
};

// What a build made, for the systems that add their own components to the scenery.
struct BuiltStageScene {
    struct Prop {
        Engine::GameObject* object = nullptr;
        PropKind kind = PropKind::Objects;
    };
    std::vector<Engine::GameObject*> ground;
    std::vector<Prop> props;
    std::vector<Engine::GameObject*> barriers;
    std::vector<Engine::GameObject*> decor;
    Engine::GameObject* doNotEnterSign = nullptr;
    SpawnPositionController* spawnPositionController = nullptr;
    std::vector<StageTargets> targets;  // per stage position
    StageCameraRail* cameraRail = nullptr;
    Engine::GameObject* aimIKTarget = nullptr;
    // The play camera, mounted on the first stage position's waypoint until the camera moves it.
    Engine::Transform* cameraPositionAxis = nullptr;
    Engine::Transform* cameraRotationAxis = nullptr;
    Engine::Transform* cameraZoomMount = nullptr;  // rests at the layout's play offset
    Engine::Camera* mainCamera = nullptr;          // tagged "MainCamera", with the rig's brain
};

// Runs after a stage scene is built, still inside its construction (components added here wake
// with the scene): the place for prop and barrier behaviour, the stage driver and the camera rig.
using StageSceneHook = std::function<void(const SceneLayout&, BuiltStageScene&)>;

// Builds `layout` into the active scene and sets the scene's sky, fog and ambient light. Ground is
// a walkable navigation source; props and barriers are obstacles; the do-not-enter sign is a
// kinematic body, so its moves between stages are followed and it never enters the baked mesh. Call it
// from a scene builder (or inside World::BeginConstruction/EndConstruction), so that components
// wake once the whole tree exists.
BuiltStageScene BuildStageScene(const SceneLayout& layout);

// Reads contentDir/scenes/ and registers with `world` one scene per map, named as the map and
// built from the layout of that name; map i needs GlobalDataController::MaxStages[i] stage
// positions. Returns every content fault (empty when all is well); maps whose layout is missing
// or short are not registered.
std::vector<SceneLayoutError> RegisterStageScenes(Engine::World& world, const std::filesystem::path& contentDir,
                                                  std::span<const std::string> mapNames, StageSceneHook hook = {});

}  // namespace VeldmarkStudio::Brannock::Content
