/*
 * Looks up a stage, its group of marks and then each mark by name, and moves what the mark stands
 * for onto it, so that a missing camera or aim mark skips only its own step.
 */
#include "stage_spots.h"

#include <string_view>

#include "content/scene_builder.h"
#include "platform/runtime/engine.h"
#include "player/camera/follow_camera_target.h"
#include "player/camera/positioner.h"
#include "player/camera/stage_camera_rig.h"

namespace Brannock::App {

namespace Content = VeldmarkStudio::Brannock::Content;

Engine::Transform* PlaceAtStageSpots(const std::string& stageName, VeldmarkStudio::Brannock::Positioner* positioner,
                                     const VeldmarkStudio::Brannock::StageCameraRig& rig) {
    Engine::GameObject* stageObject = Engine::GameObject::Find(stageName);
    if (stageObject == nullptr) return nullptr;
    Engine::Transform* spots = stageObject->transform()->Find(std::string(Content::SceneNames::PositionerTargets));
    if (spots == nullptr) return nullptr;
    const auto spot = [&](std::string_view name) { return spots->Find(std::string(name)); };
    if (positioner != nullptr) {
        positioner->Target = spot(Content::SceneNames::PlayerTarget);
        // Move takes no argument, so Target has to be set just before it.
        positioner->Move();
    }
    if (Engine::Transform* f = spot(Content::SceneNames::FollowCameraTarget); f != nullptr && rig.follow != nullptr) {
        rig.follow->transform()->SetPosition(f->position());
        // Called after the point has moved, so that the camera works from the new place.
        rig.follow->Reposition();
    }
    if (Engine::Transform* a = spot(Content::SceneNames::AimTarget)) {
        // Searched for by name apart from the stage's marks; without it the aim step is skipped.
        if (Engine::GameObject* aim = Engine::GameObject::Find(std::string(Content::SceneNames::AimIKTarget))) {
            aim->transform()->SetPosition(a->position());
        }
    }
    return spots;
}

}  // namespace Brannock::App
