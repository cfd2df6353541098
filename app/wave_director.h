#pragma once
// What the fight's and the horde's directors share: the monster side they drive with the wave
// keys, the wave counter the schedule reports to, and the panel's round line.
#include <string>
#include <vector>

#include "platform/runtime/component.h"
#include "stage_assembly.h"
#include "state/monster_spawn_schedule_manager.h"

namespace Engine {
class World;
namespace UI {
class Text;
}  // namespace UI
}  // namespace Engine
namespace VeldmarkStudio::Brannock {
class MonsterList;
class MonsterRequester;
class MonsterSettings;
namespace Content {
class ContentPack;
struct SceneLayout;
}  // namespace Content
}  // namespace VeldmarkStudio::Brannock

namespace Brannock::App {

inline constexpr const char* kRoundClearedNotice = "Round cleared - press R for the next round";

class WaveDirector : public Engine::Component, public VeldmarkStudio::Brannock::IWaveCountPresent {
public:
    VeldmarkStudio::Brannock::MonsterSpawnScheduleManager* schedule = nullptr;
    VeldmarkStudio::Brannock::MonsterRequester* requester = nullptr;
    VeldmarkStudio::Brannock::MonsterList* list = nullptr;
    std::vector<VeldmarkStudio::Brannock::MonsterSettings*> ordinary;  // 1-9
    std::vector<VeldmarkStudio::Brannock::MonsterSettings*> named;
    Engine::UI::Text* roundText = nullptr;
    Engine::UI::Text* liveText = nullptr;
    Engine::UI::Text* playerText = nullptr;
    Engine::UI::Text* noticeText = nullptr;
    // The monster side the fields above point into.
    MonsterSide side;

    // Keeps `built` as the side and points the fields above into it.
    void TakeSide(MonsterSide built);

    void ShowWave(int dead, int total, int wave) override;
    void SetDead(int dead) override { dead_ = dead; }

    // Space: the schedule's first round, then its next batch at once.
    void StartOrNextBatch() { keys_.StartOrNextBatch(); }
    // R: the next round, once the field is clear.
    void NextRound() { keys_.NextRound(); }
    // 1-9: ordinary monster `index`.
    void SpawnOrdinary(int index) { keys_.SpawnOrdinary(index, KeysStage()); }
    // N: the picked named monster; Tab picks the next.
    void SpawnNamed() { keys_.SpawnNamed(KeysStage()); }
    void SelectNextNamed() { keys_.SelectNextNamed(); }
    [[nodiscard]] bool RoundCleared() const { return keys_.RoundCleared(); }

protected:
    WaveDirector() = default;
    WaveDirector(const WaveDirector&) = default;

    // The stage position the keys spawn around.
    [[nodiscard]] virtual int KeysStage() const = 0;
    // The keys drive this director's own side (a copy's too, once it starts).
    void BindKeys() { keys_.Bind(&side); }
    // An emptied field clears the round.
    void ListenForFieldEmpty();
    // Reads this frame's keys.
    void PollKeys() { keys_.Poll(KeysStage()); }
    // The round, its wave and level once the schedule runs; else how to start it.
    void ShowRound() const;

    WaveKeys keys_;
    int dead_ = 0;
    int total_ = 0;
    int wave_ = 0;

private:
    void OnFieldEmpty() { keys_.FieldEmpty(); }
};

// Builds a wave scene on a stage layout of the pack.
using WaveSceneBuilder = void (*)(const VeldmarkStudio::Brannock::Content::SceneLayout& layout,
                                  VeldmarkStudio::Brannock::Content::ContentPack& pack);

// Registers `sceneName`, made by `build` on the stage layout `stageName` (kept with the scene);
// false, with "`who` needs the stage layout and schedule of ..." in `error`, without that layout
// or the first map's schedule. `pack` must outlive the world.
bool RegisterWaveScene(Engine::World& world, VeldmarkStudio::Brannock::Content::ContentPack& pack, const char* sceneName,
                       const char* stageName, const char* who, WaveSceneBuilder build, std::string* error);

}  // namespace Brannock::App
