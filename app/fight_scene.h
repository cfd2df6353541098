#pragma once
// The fight (development only): the real player, built as a stage builds it, with the chosen gun,
// on the first map's stage against the spawn schedule's waves. It is where the player and the
// monsters are tried together before the stage flow exists: the aim follows the live monsters,
// the gun kills them into ragdolls, their blows and throws take the player's health, and the
// player's death retags it so the horde loses interest.
//
// Keys: Space starts the schedule, then brings its next batch at once; 1-9 spawn that ordinary
// monster, N a named monster (Tab picks which); R starts the next round once the field is clear;
// H heals the player to full. WASD / arrows / the left half of the screen walk, Q / E roll.
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/component.h"
#include "player/camera/stage_camera_hooks.h"
#include "player/camera/stage_camera_rig.h"
#include "player/controller/player_hooks.h"
#include "stage_assembly.h"
#include "state/monster_spawn_schedule_manager.h"
#include "wave_director.h"

namespace Engine {
class World;
namespace UI {
class Text;
}
}  // namespace Engine
namespace VeldmarkStudio::Brannock {
class CardSetting;
class DoDieForPlayer;
class DoRoll;
class HealthBar;
class MonsterList;
class MonsterRequester;
class MonsterSettings;
class PlayerController;
namespace Stamina {
class StaminaManager;
}
namespace Content {
class ContentPack;
}
}  // namespace VeldmarkStudio::Brannock

namespace Brannock::App {

inline constexpr const char* kFightSceneName = "Fight";
inline constexpr const char* kFightStageName = "2.Brannock-Downtown";
// The stage position the player stands on and the monsters spawn around (the player range's too).
inline constexpr int kFightStage = 1;

class FightDirector final : public WaveDirector,
                            public VeldmarkStudio::Brannock::IStageIntroduction,
                            public VeldmarkStudio::Brannock::IMonsterLevel,
                            public VeldmarkStudio::Brannock::IPlayerPositionerReceiver {
public:
    VeldmarkStudio::Brannock::PlayerController* player = nullptr;
    VeldmarkStudio::Brannock::DoRoll* roll = nullptr;
    VeldmarkStudio::Brannock::HealthBar* health = nullptr;
    VeldmarkStudio::Brannock::DoDieForPlayer* death = nullptr;
    VeldmarkStudio::Brannock::Stamina::StaminaManager* stamina = nullptr;
    const VeldmarkStudio::Brannock::CardSetting* weapon = nullptr;
    const VeldmarkStudio::Brannock::CardSetting* bullets = nullptr;
    const VeldmarkStudio::Brannock::CardSetting* body = nullptr;
    VeldmarkStudio::Brannock::StageCameraRig rig;
    VeldmarkStudio::Brannock::Positioner* positioner = nullptr;
    Engine::Transform* positionAxis = nullptr;
    std::string stageObjectName;
    int stageCount = 1;
    // Kills that reached the player controller's MonsterDeadEvent.
    int killsHeard = 0;
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    void Off() override;
    // The introduction's stage: the schedule and the keys spawn around that stage position.
    void SetLevel(int stage) override;
    void SetPlayerPositioner(VeldmarkStudio::Brannock::Positioner* p) override { positioner = p; }

    void HealPlayer();
    [[nodiscard]] bool Playing() const { return playing_; }

protected:
    void Start() override;
    void Update() override;
    [[nodiscard]] int KeysStage() const override;

private:
    void FramingReached();
    void PlaceForStage();
    void OnMonsterDead() { ++killsHeard; }
    void Refresh();

    bool playing_ = false;
};

// Registers the "Fight" scene; false (with the reason in `error`) without the first map's layout
// or schedule. `pack` must outlive the world.
bool RegisterFightScene(Engine::World& world, VeldmarkStudio::Brannock::Content::ContentPack& pack, std::string* error = nullptr);

}  // namespace Brannock::App
