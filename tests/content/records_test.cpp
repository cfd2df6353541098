#include <gtest/gtest.h>

#include "content/content_loader.h"
#include "monsters/monster_settings.h"
#include "state/global_data_controller.h"
#include "state/map_setting.h"
#include "support/store_fixture.h"

namespace VeldmarkStudio::Brannock {
namespace {

using G = GlobalDataController;

class MapSettingTest : public ::Brannock::Testing::StoreTest {
protected:
    void TearDown() override { G::PlayerLevel = 0; }
};

struct UnlockCase {
    int unlockLevel;
    int playerLevel;
    bool canUse;
};

TEST_F(MapSettingTest, FirstLoadWritesRoundZeroAndUnlocksByLevel) {
    const UnlockCase cases[] = {{0, 0, true}, {4, 3, false}, {4, 4, true}, {9, 24, true}};
    for (const auto& c : cases) {
        G::PlayerLevel = c.playerLevel;
        Map::Setting map;
        map.name = "Map" + std::to_string(c.unlockLevel) + "_" + std::to_string(c.playerLevel);
        map.unlockLevel = c.unlockLevel;
        map.Load();
        EXPECT_EQ(store().GetString("Map_" + map.name).value_or(""), R"({"ReachedRound":0})");
        EXPECT_EQ(map.CanUse, c.canUse) << c.unlockLevel << " at " << c.playerLevel;
        EXPECT_EQ(map.ReachedRound(), 0);
    }
}

TEST_F(MapSettingTest, ReachedRoundIsSavedAtOnceAndReadBack) {
    Map::Setting map;
    map.name = "3.Brannock-Harbor";
    map.Load();
    map.SetReachedRound(12);
    EXPECT_EQ(store().GetString("Map_3.Brannock-Harbor").value_or(""), R"({"ReachedRound":12})");
    Map::Setting again;
    again.name = map.name;
    again.Load();
    EXPECT_EQ(again.ReachedRound(), 12);
    again.Reset();
    EXPECT_EQ(again.ReachedRound(), 0);
    EXPECT_EQ(store().GetString("Map_3.Brannock-Harbor").value_or(""), R"({"ReachedRound":0})");
}

TEST_F(MapSettingTest, AnUnreadableRecordIsKeptAsideAndRestartsAtZero) {
    store().SetString("Map_X", "not json");
    Map::Setting map;
    map.name = "X";
    map.Load();
    EXPECT_EQ(map.ReachedRound(), 0);
    EXPECT_EQ(store().GetString("Map_X").value_or(""), R"({"ReachedRound":0})");
    EXPECT_EQ(store().GetString("Map_X.unreadable").value_or(""), "not json");
}

TEST(MonsterSettingsTest, LevelColours) {
    const Engine::Color32 expected[] = {{17, 17, 17, 255}, {200, 200, 200, 255}, {0, 220, 0, 255}, {0, 65, 255, 255}, {255, 5, 222, 255}};
    for (int level = 0; level < 5; ++level) EXPECT_EQ(MonsterSettings::GetLevelColor(level), expected[level]) << level;
    EXPECT_EQ(MonsterSettings::GetLevelColor(9), expected[4]);
    EXPECT_EQ(MonsterSettings::GetLevelColor(-1), expected[0]);
}

TEST(MonsterSettingsTest, HealthAndDamageFollowTheLevel) {
    MonsterSettings m;
    m.growthTables = {{0, 40, 4}, {1, 70, 5}, {2, 110, 6}};
    m.SetLevel(2);
    EXPECT_EQ(m.Health(), 110);
    EXPECT_EQ(m._health, 110);
    EXPECT_EQ(m.Damage(), 6);
    m.SetLevel(7);  // past the table: its last entry, not memory beyond it
    EXPECT_EQ(m.Health(), 110);
    MonsterSettings empty;
    EXPECT_EQ(empty.Health(), 0);
    EXPECT_FALSE(m.IsNamed());
    m._monsterID = MonsterSettings::MonsterID::Jeff;
    EXPECT_TRUE(m.IsNamed());
}

TEST(SavedRecordsTest, StartUpWritesEveryCardAndMapRecord) {
    ::Brannock::Testing::StoreAndClock env;
    Content::LoadResult loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR, {.runRegisteredChecks = false});
    ASSERT_TRUE(loaded.ok()) << loaded.Report();
    Content::LoadSavedRecords(loaded.pack);
    EXPECT_EQ(env.store.Count(), 33u);
    EXPECT_EQ(env.store.GetString("Card_Shotgun").value_or(""),
              R"({"UseAble":false,"Level":0,"Durability":100,"SortIndex":0,"ResearchSlotIndex":-1,"WhoCallToUpgrade":3,)"
              R"("UpgardeTimeset":{"endDateTime":0,"startDateTime":0,"totalSeconds":0,"bUpgrading":false},)"
              R"("IsUpgrading":false,"ShownUpgradeComplate":true})");
    // The starting gun is unlocked from the first start.
    EXPECT_EQ(env.store.GetString("Card_Pistol").value_or(""),
              R"({"UseAble":true,"Level":0,"Durability":100,"SortIndex":0,"ResearchSlotIndex":-1,"WhoCallToUpgrade":3,)"
              R"("UpgardeTimeset":{"endDateTime":0,"startDateTime":0,"totalSeconds":0,"bUpgrading":false},)"
              R"("IsUpgrading":false,"ShownUpgradeComplate":true})");
    EXPECT_EQ(env.store.GetString("Map_4.Brannock-Farmland").value_or(""), R"({"ReachedRound":0})");
    EXPECT_EQ(env.store.GetString("Map_2.Brannock-Downtown").value_or(""), R"({"ReachedRound":0})");
    EXPECT_TRUE(loaded.pack.maps[0]->CanUse);
    EXPECT_FALSE(loaded.pack.maps[2]->CanUse);

    // A second start reads what the first wrote.
    loaded.pack.FindCard("Pistol")->SetLevel(3);
    Content::LoadResult again = Content::LoadContentPack(BRANNOCK_CONTENT_DIR, {.runRegisteredChecks = false});
    Content::LoadSavedRecords(again.pack);
    EXPECT_EQ(again.pack.FindCard("Pistol")->Level(), 3);
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
