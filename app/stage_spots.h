#pragma once
// Where a development scene puts the player and its cameras on a stage position: the spots the
// stage layout marks for them, as a stage's introduction does.
#include <string>

namespace Engine {
class Transform;
}  // namespace Engine
namespace VeldmarkStudio::Brannock {
class Positioner;
struct StageCameraRig;
}  // namespace VeldmarkStudio::Brannock

namespace Brannock::App {

// Moves the player (through `positioner`, when there is one), the follow camera's point and the
// aim target onto the spots of the stage object named `stageName`; returns those spots, or
// nullptr when the stage or its spots are missing (nothing moves then).
Engine::Transform* PlaceAtStageSpots(const std::string& stageName, VeldmarkStudio::Brannock::Positioner* positioner,
                                     const VeldmarkStudio::Brannock::StageCameraRig& rig);

}  // namespace Brannock::App
