#pragma once
// Maps: a content record per map (the stage scene it names, the level that unlocks it, the cards
// its rounds offer, its monster schedules) and the one piece of progress kept per map, the
// highest round reached, saved under "Map_" + name.
#include <cstdint>
#include <string>
#include <vector>

namespace VeldmarkStudio::Brannock {

class MonsterSettings;
namespace Card::Set {
class Setting;
}

namespace Map {

namespace Stage {

// A map's monster schedule (how the waves use it is the spawn schedule's business).
class Setting {
public:
    std::vector<MonsterSettings*> Monsters;        // ordinary monsters (shared content records)
    std::vector<MonsterSettings*> UniqueMonsters;  // kept with the record, unused by the schedule
    std::vector<MonsterSettings*> NamedMonsters;   // one is chosen per named wave
    // Monster count of a round by round index modulo the length; the length is also the number
    // of rounds per monster level.
    std::vector<int> MaxSpawnByRound;
    // Element 0 is the period P: every P-th wave brings a named monster.
    std::vector<int> SpawnRoundIndexByNamedMonster;
    int MaxSpawnLimit = 10;    // most monsters alive at once
    int MaxSameTimeSpawn = 1;  // monsters per batch
    float SpawnInterval = 2.5f;
    std::vector<Card::Set::Setting*> CardSetSettings;  // kept with the record, unused
};

}  // namespace Stage

class Setting {
public:
    // The saved part, stored as {"ReachedRound":n}.
    class Data {
    public:
        std::int32_t ReachedRound = 0;

        template <class Self, class V>
        static void Fields(Self& self, V& v) {
            v("ReachedRound", self.ReachedRound);
        }
        void Reset() { ReachedRound = 0; }
    };

    // Fields in declaration order.
    bool CanUse = false;  // recomputed on load from the player's level
    bool hasInitialized = false;
    std::string name;  // also the stage scene's name and part of the save key
    std::string icon;  // picture name
    int unlockLevel = 0;
    std::string scene;
    Card::Set::Setting* roundEndCardSetting = nullptr;
    int reachedRound = 0;
    std::vector<Stage::Setting> stageSetting;  // the stage plays element 0
    Data data;

    [[nodiscard]] const std::string& Name() const { return name; }
    [[nodiscard]] const std::string& Icon() const { return icon; }
    [[nodiscard]] int UnlockLevel() const { return unlockLevel; }
    [[nodiscard]] const std::string& Scene() const { return scene; }
    [[nodiscard]] Card::Set::Setting* RoundEndCardSetting() const { return roundEndCardSetting; }
    [[nodiscard]] const std::vector<Stage::Setting>& StageSetting() const { return stageSetting; }
    [[nodiscard]] std::vector<Stage::Setting>& StageSetting() { return stageSetting; }
    [[nodiscard]] bool HasInitialized() const { return hasInitialized; }
    [[nodiscard]] int ReachedRound() const { return reachedRound; }
    // Writes the mirror and the record, then saves.
    void SetReachedRound(int value);

    // "Map_" + name.
    [[nodiscard]] std::string SaveKey() const { return "Map_" + name; }
    // Reads the saved record and mirrors it. With no record yet, or an unreadable one (set aside),
    // what the map holds is written and kept.
    void Load();
    void Save() const;
    // Back to round 0, mirrored and saved.
    void Reset();

private:
    // reachedRound from the record; CanUse from the player's current level.
    void Synchronization();
};

}  // namespace Map
}  // namespace VeldmarkStudio::Brannock
