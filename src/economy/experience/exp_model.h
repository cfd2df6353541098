#pragma once
// The player's experience: XP gathered within the current level and the 0-based level, saved
// under "Exp", with the table of XP needed to leave each level. A gain may pass several levels.
#include <cstdint>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"

namespace VeldmarkStudio::Brannock {

class ExpModel final : public Engine::Component {
public:
    static constexpr const char* kKey = "Exp";

    // {"CurrentExp":n,"level":n}
    struct Data {
        std::int32_t CurrentExp = 0;
        std::int32_t level = 0;
        [[nodiscard]] std::int32_t Level() const { return level; }
        template <class Self, class V>
        static void Fields(Self& self, V& v) {
            v("CurrentExp", self.CurrentExp);
            v("level", self.level);
        }
    };

    Engine::Event<> LevelUpEvent;
    Data data;
    std::vector<std::int32_t> MaxExpList;  // XP needed to leave level i, at index i
    std::int32_t MaxLevel = 24;

    // Builds the level table for MaxLevel, then loads.
    void Initialize();
    // Reads the stored record (writing the one in memory first when there is none) and makes the
    // global game state's player level match it.
    void Load();
    void Save() const;
    void Reset();

    // Adds XP and levels up as far as it reaches; false (nothing added) at the top level already,
    // and false when this gain reaches the top level (the rest stays in CurrentExp).
    bool AddExp(std::int32_t exp);
    // XP still needed to reach the top level; 0 there.
    [[nodiscard]] std::int32_t GetRemainExp() const;
    [[nodiscard]] std::int32_t GetAllExp() const;
    [[nodiscard]] static bool IsLevelUp(std::int32_t nextExp, std::int32_t currentExp) { return currentExp >= nextExp; }

private:
    [[nodiscard]] int TopLevel() const { return static_cast<int>(MaxExpList.size()); }
    // A stored level outside the table (a hand-edited or older save) is brought back into it.
    void KeepInTable();
};

}  // namespace VeldmarkStudio::Brannock
