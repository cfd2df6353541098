#pragma once
// Builds the stage's player from the player record: a copy of its template, the stage driver and
// the play camera's follow told about it, the blob shadow attached when the record asks, laid at
// the scene root facing -x (yaw 270).
#include <memory>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "player/player_config.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class FollowCameraTarget;
class IPlayerPositionerReceiver;
class MoveTouchPointToRayPosition;
class WeaponFactory;

class PlayerFactory final : public Engine::Component {
public:
    Engine::Ref<Brannock::WeaponFactory> WeaponFactory;  // not read
    Engine::Ref<Brannock::FollowCameraTarget> FollowCameraTarget;  // the scene's when not set
    Engine::Ref<Brannock::MoveTouchPointToRayPosition> MoveTouchPointToRayPosition;  // not read
    PlayerConfig playerConfig;
    // Where the new player's positioner goes (the stage driver; may be absent).
    IPlayerPositionerReceiver* StageManager = nullptr;
    Engine::Ref<Engine::GameObject> clone;

    [[nodiscard]] bool IsInitialzed() const { return mbInitialized; }
    // Marks the factory used and makes the player at the scene root.
    Engine::GameObject* Initialize();
    // The player object, or nullptr (logged) when the record's template is unknown.
    Engine::GameObject* Make(Engine::Transform* parent, const PlayerConfig& config);

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;

private:
    bool mbInitialized = false;
};

}  // namespace VeldmarkStudio::Brannock
