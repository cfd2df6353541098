#include "player/camera/stage_camera_rig.h"

#include <string>

#include "content/scene_builder.h"
#include "content/scene_layout.h"
#include "platform/animation/animator.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_path.h"
#include "platform/camera/camera_shake_animations.h"
#include "platform/camera/dolly_cart.h"
#include "platform/camera/virtual_camera.h"
#include "platform/runtime/engine.h"
#include "player/aim/distance_check.h"
#include "player/camera/camera_move_controller.h"
#include "player/camera/camera_native_walk.h"
#include "player/camera/camera_shakes.h"
#include "player/camera/camera_zoom.h"
#include "player/camera/follow_camera_target.h"
#include "player/camera/rail_controller.h"

namespace VeldmarkStudio::Brannock {

namespace {

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

// How far the play camera stands from the hero's chest per gun type: the shotgun close, the
// sniper far, and the pull-back while reloading beyond them all. The layout's resting place shows
// the whole block but leaves the hero a dot.
constexpr float kGunDistance[4] = {8.0f, 7.2f, 8.8f, 9.6f};
constexpr float kReloadDistance = 10.8f;
// The hero sits this much below the middle of the picture, so about as much street shows behind
// the hero as the resting place shows, and a long way ahead.
constexpr float kHeroBelowCentreDegrees = 8.0f;
// The hero's chest above its spot: what the framing is measured to.
constexpr float kHeroChest = 1.0f;

// An object between `parent` and its only camera child, at the local origin.
Transform* Insert(const char* name, Transform* parent, Transform* child) {
    GameObject* o = GameObject::Create(name, parent);
    child->SetParent(o->transform(), false);
    return o->transform();
}

}  // namespace

int RailIndexOfStage(int stage, int stageCount) { return stageCount > 0 ? (stage + 1) % stageCount : 0; }

StageCameraRig BuildStageCameraRig(const Content::SceneLayout& layout, const Content::BuiltStageScene& built) {
    StageCameraRig rig;
    const Content::StageCameraRail* data = built.cameraRail;
    if (data == nullptr || built.mainCamera == nullptr || data->Waypoints.empty()) return rig;
    const int n = static_cast<int>(data->Waypoints.size());
    const auto stageOf = [n](int railIndex) { return static_cast<std::size_t>((railIndex - 1 + n) % n); };

    // The rail: a looped path through the waypoints in rail order, the cart on it.
    GameObject* railObject = data->gameObject();
    auto* path = data->Path->gameObject()->AddComponent<Engine::CameraPath>();
    path->looped = true;
    for (int i = 0; i < n; ++i) path->AddWaypoint(data->Path->InverseTransformPoint(data->Waypoints[stageOf(i)]->position()));
    auto* cart = data->DollyCart->gameObject()->AddComponent<Engine::DollyCart>();
    cart->SetPath(path);
    auto* trigger = data->DollyCart->gameObject()->AddComponent<DistanceCheck>();
    trigger->MixDistance = 1.0f;
    GameObject* vcam = GameObject::Create("Rail Camera", railObject->transform());
    rig.railCamera = vcam->AddComponent<Engine::VirtualCamera>();
    rig.railCamera->SetEnabled(false);
    GameObject* dummy = GameObject::Create("Dummy", railObject->transform());

    // The look-at targets in rail order under a root of their own (the rail lists the root's
    // descendants).
    GameObject* lookRoot = GameObject::Create("Rail Look At Targets", railObject->transform());
    for (int i = 0; i < n; ++i) {
        GameObject* look = GameObject::Create("Rail Look At " + std::to_string(i), lookRoot->transform());
        look->transform()->SetPosition(data->LookAtTargets[stageOf(i)]->position());
    }

    rig.rail = railObject->AddComponent<RailController>();
    rig.rail->AbleAutoLookTarget = false;  // the layout places its own look-at targets
    rig.rail->DollyCart = data->DollyCart;
    rig.rail->LookAtTargetRoot = lookRoot->transform();
    rig.rail->VirtualCamera = rig.railCamera;
    rig.rail->DistanceCheck = trigger;
    rig.rail->path = path;
    rig.rail->cart = cart;
    rig.rail->Path = data->Path;
    rig.rail->Dummy = dummy->transform();
    rig.rail->CartSpeed = data->CartSpeed;
    for (int i = 0; i < n; ++i) rig.rail->FollowOffset.push_back(data->FollowOffsets[stageOf(i)]);

    rig.introduction = railObject->AddComponent<CameraMoveController>();
    rig.introduction->railController = rig.rail;
    rig.introduction->CameraPositionAxis = built.cameraPositionAxis;
    rig.introduction->CameraRotationAxis = built.cameraRotationAxis;
    rig.introduction->MainCamera = built.mainCamera;
    rig.introduction->distanceCheck = trigger;
    rig.introduction->FOV_Value = layout.playCamera.fieldOfView;
    for (int i = 0; i < n; ++i) rig.introduction->FocusOffset.push_back({{}, data->FocusRotations[stageOf(i)]});

    // Zoom on the mount; below it the shakes and the bob, each owning its own object's pose.
    Transform* zoomMount = built.cameraZoomMount;
    rig.zoom = zoomMount->gameObject()->AddComponent<CameraZoom>();
    // The camera keeps the layout's tilt; only where it stands changes, on the line through the
    // hero's chest just below its line of sight (all in the mount's frame).
    Vector3 hero{0.0f, kHeroChest, 0.0f};
    if (!layout.stagePositions.empty()) {
        const Content::StagePositionLayout& first = layout.stagePositions.front();
        const Vector3 fromWaypoint = first.targets.player - first.waypoint + Vector3{0.0f, kHeroChest, 0.0f};
        hero = Engine::Quaternion::Inverse(Engine::Quaternion::Euler(first.focusRotation)) * fromWaypoint;
    }
    const Vector3 towardHero = Engine::Quaternion::Euler(layout.playCamera.rotation) *
                               (Engine::Quaternion::Euler(kHeroBelowCentreDegrees, 0.0f, 0.0f) * Vector3{0.0f, 0.0f, 1.0f});
    const auto framing = [&](float distance) { return hero - towardHero * distance; };
    rig.zoom->ZoomSets = {{"Gun", framing(kGunDistance[0]), Engine::Ease::InOutQuad, 0.6f},
                          {"Reload", framing(kReloadDistance), Engine::Ease::InOutQuad, 0.5f}};
    for (float d : kGunDistance) rig.zoom->DefaultSets.push_back(framing(d));
    Transform* cameraTransform = built.mainCamera->transform();
    Transform* shot = Insert("Shot Shake", zoomMount, cameraTransform);
    Transform* hit = Insert("Hit Shake", shot, cameraTransform);
    Transform* bob = Insert("Walk Bob", hit, cameraTransform);
    auto* shotAnimator = shot->gameObject()->AddComponent<Engine::Animator>(Engine::BuildShotShakeController());
    rig.shotShake = shot->gameObject()->AddComponent<CameraShakeForProjectile>();
    rig.shotShake->CamerShakeAnimator = shotAnimator;
    auto* hitAnimator = hit->gameObject()->AddComponent<Engine::Animator>(Engine::BuildHitShakeController());
    rig.hitShake = hit->gameObject()->AddComponent<Camera::CameraHit>();
    rig.hitShake->animator = hitAnimator;
    bob->gameObject()->AddComponent<Engine::Animator>(Engine::BuildCameraBobController());
    rig.walk = bob->gameObject()->AddComponent<CameraNativeWalk>();

    // The play follow points, at the first stage's follow-camera spot until a positioner moves them.
    GameObject* followRoot = GameObject::Create("Follow Camera Target");
    if (!built.targets.empty() && built.targets.front().followCamera != nullptr) {
        followRoot->transform()->SetPosition(built.targets.front().followCamera->position());
    }
    rig.follow = followRoot->AddComponent<FollowCameraTarget>();
    rig.follow->cam = cameraTransform;
    rig.follow->LeadTarget = GameObject::Create("Lead Target", followRoot->transform())->transform();
    rig.follow->aheadTarget = GameObject::Create("Ahead Target", followRoot->transform())->transform();
    rig.follow->followTarget = GameObject::Create("Follow Target", followRoot->transform())->transform();
    rig.follow->distanceLockCenterTarget = GameObject::Create("Distance Lock Center", followRoot->transform())->transform();
    rig.follow->distanceLockDummyTarget = GameObject::Create("Distance Lock Dummy", followRoot->transform())->transform();
    rig.follow->Between = GameObject::Create("Between", followRoot->transform())->transform();
    return rig;
}

}  // namespace VeldmarkStudio::Brannock
