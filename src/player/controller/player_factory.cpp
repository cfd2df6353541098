/*
 * Creates the player by copying a named template and connects the copy to the stage driver, the
 * follow camera and an optional shadow. Initialize builds from the stored record, while Make takes
 * any record and parent. A missing player template ends the build with nullptr; a missing shadow
 * is only logged and the player is still returned.
 */
#include "player/controller/player_factory.h"

#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "player/camera/follow_camera_target.h"
#include "player/camera/positioner.h"
#include "player/controller/player_controller.h"
#include "player/controller/player_hooks.h"
#include "platform/graphics/renderers.h"
#include "player/controller/transform_extension.h"

namespace VeldmarkStudio::Brannock {

void PlayerFactory::Awake() {
    if (FollowCameraTarget.get() == nullptr) FollowCameraTarget = Engine::World::Current().FindObjectOfType<Brannock::FollowCameraTarget>(true);
}

Engine::GameObject* PlayerFactory::Initialize() {
    // Set before the build, so it tells that Initialize was called, not that a player exists.
    mbInitialized = true;
    return Make(nullptr, playerConfig);
}

Engine::GameObject* PlayerFactory::Make(Engine::Transform* parent, const PlayerConfig& config) {
    Engine::GameObject* player = Engine::Instantiate(config.template_);
    if (player == nullptr) {
        Engine::Debug::LogError("[PlayerFactory] no player template \"" + config.template_ + "\"");
        return nullptr;
    }
    // Reached only on success, so a failed build leaves the earlier value.
    clone = player;
    if (StageManager != nullptr) StageManager->SetPlayerPositioner(player->GetComponent<Positioner>());
    if (Brannock::FollowCameraTarget* follow = FollowCameraTarget.get()) follow->player = player;
    if (config.useShadow) {
        Engine::GameObject* shadow = Engine::Instantiate(config.ShadowProjector, player->transform());
        if (shadow == nullptr) {
            Engine::Debug::LogError("[PlayerFactory] no shadow template \"" + config.ShadowProjector + "\"");
        } else if (auto* controller = player->GetComponent<PlayerController>(); controller != nullptr && controller->Projector.get() == nullptr) {
            // The death handler switches the player's shadow off and on through the controller.
            controller->Projector = shadow->GetComponentInChildren<Engine::LightProjector>(true);
        }
    }
    player->transform()->SetParent(parent, false);
    // The pose is written after the parent is set, so parenting cannot disturb it. Yaw 270 turns
    // forward (0, 0, 1) into (-1, 0, 0).
    TransformExtension::Reset(*player->transform(), Engine::Vector3{}, Engine::Quaternion::Euler(0.0f, 270.0f, 0.0f));
    return player;
}

}  // namespace VeldmarkStudio::Brannock
