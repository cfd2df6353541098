#pragma once
// The horde (development only): the first map's stage with the player stand-in and the monster
// spawn schedule, driven by keys, so the waves can be watched and tried before the stage flow
// exists. The live count, the round and the wave counter are on screen.
//
// Keys: Space starts the schedule, then brings its next batch at once; 1-9 spawn that ordinary
// monster, N a named monster (Tab picks which), K kills everything alive, R starts the next round
// once the field is clear. WASD / arrows / the left half of the screen walk the stand-in.
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/component.h"
#include "stage_assembly.h"
#include "state/monster_spawn_schedule_manager.h"

namespace Engine {
class World;
namespace UI {
class Text;
}
}  // namespace Engine
namespace VeldmarkStudio::Brannock {
class MonsterList;
class MonsterRequester;
class MonsterSettings;
class PlayerStandIn;
namespace Content {
class ContentPack;
}
}  // namespace VeldmarkStudio::Brannock

namespace Brannock::App {

inline constexpr const char* kHordeSceneName = "Horde";
inline constexpr const char* kHordeStageName = "2.Brannock-Downtown";

// The keys, the schedule and the on-screen figures of the horde scene (one per scene).
class HordeDirector final : public Engine::Component, public VeldmarkStudio::Brannock::IWaveCountPresent {
public:
    VeldmarkStudio::Brannock::MonsterSpawnScheduleManager* schedule = nullptr;
    VeldmarkStudio::Brannock::MonsterRequester* requester = nullptr;
    VeldmarkStudio::Brannock::MonsterList* list = nullptr;
    VeldmarkStudio::Brannock::PlayerStandIn* player = nullptr;
    std::vector<VeldmarkStudio::Brannock::MonsterSettings*> ordinary;  // 1-9
    std::vector<VeldmarkStudio::Brannock::MonsterSettings*> named;
    Engine::UI::Text* roundText = nullptr;
    Engine::UI::Text* liveText = nullptr;
    Engine::UI::Text* namedText = nullptr;
    Engine::UI::Text* playerText = nullptr;
    Engine::UI::Text* noticeText = nullptr;
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    void ShowWave(int dead, int total, int wave) override;
    void SetDead(int dead) override { dead_ = dead; }

    // Space: the schedule's first round, then its next batch at once.
    void StartOrNextBatch();
    // R: the next round, once the field is clear.
    void NextRound();
    // 1-9: ordinary monster `index`.
    void SpawnOrdinary(int index);
    // N: the picked named monster; Tab picks the next.
    void SpawnNamed();
    void SelectNextNamed();
    // K: a fatal shotgun blow to every live monster.
    void KillAll();
    [[nodiscard]] bool RoundCleared() const { return keys_.RoundCleared(); }
    // The monster side the fields above point into.
    MonsterSide side;

protected:
    void Start() override;
    void Update() override;

private:
    void OnFieldEmpty();
    void Refresh();

    WaveKeys keys_;
    int dead_ = 0;
    int total_ = 0;
    int wave_ = 0;
};

// Registers the "Horde" scene; false (with the reason in `error`) without the first map's layout
// or schedule. `pack` must outlive the world.
bool RegisterHordeScene(Engine::World& world, VeldmarkStudio::Brannock::Content::ContentPack& pack,
                        std::string* error = nullptr);

}  // namespace Brannock::App
