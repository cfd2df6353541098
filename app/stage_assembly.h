#pragma once
// The assembly every scene that plays on a stage position repeats: the loadout the lobby chose,
// the monster side (templates, live list, factory, requester and the map's schedule), the wave
// keys of the development scenes and their corner panel. The stage scene, the fight, the horde
// and the player range build from these.
#include <string>
#include <vector>

#include "platform/math/color.h"

namespace Engine {
class Transform;
class World;
namespace UI {
class Text;
}
}  // namespace Engine

namespace VeldmarkStudio::Brannock {
class CardSetting;
class IWaveCountPresent;
class MonsterList;
class MonsterRequester;
class MonsterSettings;
class MonsterSpawnScheduleManager;
namespace Content {
class ContentPack;
struct BuiltStageScene;
}  // namespace Content
}  // namespace VeldmarkStudio::Brannock

namespace Brannock::App {

// Gun 0-3, ammunition 0-2, character 0-13, as the global record stores them (the first of each
// when no game state runs or the record's value is out of range).
struct LoadoutIndices {
    int gun = 0;
    int ammo = 0;
    int character = 0;
};
[[nodiscard]] LoadoutIndices SavedLoadout();

struct LoadoutCards {
    const VeldmarkStudio::Brannock::CardSetting* weapon = nullptr;
    const VeldmarkStudio::Brannock::CardSetting* ammo = nullptr;
    const VeldmarkStudio::Brannock::CardSetting* character = nullptr;
    [[nodiscard]] bool complete() const { return weapon != nullptr && ammo != nullptr && character != nullptr; }
};
[[nodiscard]] LoadoutCards CardsOf(const VeldmarkStudio::Brannock::Content::ContentPack& pack, LoadoutIndices loadout);

// The sprites and the pointer events every screen needs.
void InstallUiBasics(Engine::World& world);

struct MonsterSide {
    VeldmarkStudio::Brannock::MonsterList* list = nullptr;
    VeldmarkStudio::Brannock::MonsterRequester* requester = nullptr;
    VeldmarkStudio::Brannock::MonsterSpawnScheduleManager* schedule = nullptr;
    std::vector<VeldmarkStudio::Brannock::MonsterSettings*> ordinary;  // in record order
    std::vector<VeldmarkStudio::Brannock::MonsterSettings*> named;
};

// The monster templates (with the parts the player's weapons look for when `forPlayer`), the live
// list, the factory, the requester on the built stage's spawn points, and the schedule of `map`
// (the first map when null) around `stageIndex`, reporting waves to `waves`.
MonsterSide BuildMonsterSide(Engine::World& world, VeldmarkStudio::Brannock::Content::ContentPack& pack,
                             const VeldmarkStudio::Brannock::Content::BuiltStageScene& built, int mapIndex, int stageIndex,
                             VeldmarkStudio::Brannock::IWaveCountPresent* waves, bool forPlayer);

// The development scenes' wave keys on a monster side: Space starts the schedule, then brings its
// next batch at once; R starts the next round once the field is clear; 1-9 spawn that ordinary
// monster, N a named one (Tab picks which).
class WaveKeys {
public:
    explicit WaveKeys(MonsterSide* side = nullptr) : side_(side) {}
    void Bind(MonsterSide* side) { side_ = side; }
    void StartOrNextBatch();
    void NextRound();
    void SpawnOrdinary(int index, int stageIndex);
    void SpawnNamed(int stageIndex);
    void SelectNextNamed();
    // The field emptied: the round is cleared and the schedule forgets its named monster.
    void FieldEmpty();
    // Reads the keys of this frame.
    void Poll(int stageIndex);
    [[nodiscard]] bool Started() const { return started_; }
    [[nodiscard]] bool RoundCleared() const { return roundCleared_; }
    [[nodiscard]] const VeldmarkStudio::Brannock::MonsterSettings* SelectedNamed() const;

private:
    MonsterSide* side_ = nullptr;
    bool started_ = false;
    bool roundCleared_ = false;
    int selected_ = 0;
};

// A development scene's corner panel: a dark rounded box at the top left with a gold title, and
// a hint strip along the bottom. Lines are added below the title, `lineHeight` apart.
class DevPanel {
public:
    DevPanel(Engine::Transform* canvas, const char* title, float width, float height, int titleSize);
    Engine::UI::Text* Line(const char* name, const char* text, int size, Engine::Color color);
    void Hint(const char* text, int size, float width, float height);
    [[nodiscard]] Engine::Transform* Canvas() const { return canvas_; }

private:
    Engine::Transform* canvas_ = nullptr;
    Engine::Transform* panel_ = nullptr;
    float width_ = 0.0f;
    float next_ = 0.0f;
    float lineHeight_ = 0.0f;
};

}  // namespace Brannock::App
