#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cards/card_set_setting.h"
#include "cards/card_setting.h"
#include "content/content_loader.h"
#include "monsters/monster_settings.h"
#include "pack_copy.h"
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

std::vector<std::string> CardNames(const std::vector<CardSetting*>& cards) {
    std::vector<std::string> out;
    for (const CardSetting* c : cards) out.push_back(c->name);
    return out;
}

std::vector<std::string> MonsterNames(const std::vector<MonsterSettings*>& monsters) {
    std::vector<std::string> out;
    for (const MonsterSettings* m : monsters) out.push_back(MonsterSettings::IdName(m->_monsterID));
    return out;
}

// Every authored field of a map lands in its own member, and a schedule that leaves out its
// numbers plays with the record's defaults (10 alive, 1 per batch, 2.5 s apart).
TEST(MapRecordsTest, TheLoaderFillsEveryFieldAndKeepsTheScheduleDefaults) {
    using Json = nlohmann::ordered_json;
    ::Brannock::Testing::PackCopy pack;
    Json doc = Json::parse(::Brannock::Testing::ReadText(pack.dir() / "maps.json"));
    Json& harbor = doc["maps"][1];
    Json& schedule = harbor["stageSetting"][0];
    for (const char* key : {"MaxSpawnLimit", "MaxSameTimeSpawn", "SpawnInterval"}) schedule.erase(key);
    schedule["UniqueMonsters"] = Json::array({"HoboZombie"});
    schedule["CardSetSettings"] = Json::array({Json{{"character", Json::array({"Trucker"})}, {"ammo", Json::array({"LaserAmmo"})}}});
    Json second = schedule;
    second["MaxSpawnLimit"] = 4;
    harbor["stageSetting"].push_back(second);
    pack.Write("maps.json", doc.dump(2));

    const Content::LoadResult loaded = Content::LoadContentPack(pack.dir(), {.runRegisteredChecks = false});
    ASSERT_TRUE(loaded.ok()) << loaded.Report();
    ASSERT_EQ(loaded.pack.maps.size(), doc["maps"].size());
    for (std::size_t i = 0; i < doc["maps"].size(); ++i) {
        const Json& j = doc["maps"][i];
        const Map::Setting& m = *loaded.pack.maps[i];
        SCOPED_TRACE(m.name);
        EXPECT_EQ(m.Name(), j["name"].get<std::string>());
        EXPECT_EQ(m.Icon(), j["icon"].get<std::string>());
        EXPECT_EQ(m.UnlockLevel(), j["unlockLevel"].get<int>());
        EXPECT_EQ(m.Scene(), j["scene"].get<std::string>());
        ASSERT_NE(m.RoundEndCardSetting(), nullptr);
        EXPECT_EQ(CardNames(m.RoundEndCardSetting()->Character()), j["roundEndCardSetting"]["character"].get<std::vector<std::string>>());
        EXPECT_EQ(CardNames(m.RoundEndCardSetting()->Weapon()), j["roundEndCardSetting"]["weapon"].get<std::vector<std::string>>());
        EXPECT_EQ(CardNames(m.RoundEndCardSetting()->Ammo()), j["roundEndCardSetting"]["ammo"].get<std::vector<std::string>>());
        EXPECT_FALSE(m.HasInitialized());
        EXPECT_EQ(m.ReachedRound(), 0);
        ASSERT_EQ(m.StageSetting().size(), j["stageSetting"].size());
        const Json& js = j["stageSetting"][0];
        const Map::Stage::Setting& s = m.StageSetting()[0];
        EXPECT_EQ(MonsterNames(s.Monsters), js["Monsters"].get<std::vector<std::string>>());
        EXPECT_EQ(MonsterNames(s.NamedMonsters), js["NamedMonsters"].get<std::vector<std::string>>());
        EXPECT_EQ(s.MaxSpawnByRound, js["MaxSpawnByRound"].get<std::vector<int>>());
        EXPECT_EQ(s.SpawnRoundIndexByNamedMonster, js["SpawnRoundIndexByNamedMonster"].get<std::vector<int>>());
        EXPECT_EQ(s.MaxSpawnLimit, js.value("MaxSpawnLimit", 10));
        EXPECT_EQ(s.MaxSameTimeSpawn, js.value("MaxSameTimeSpawn", 1));
        EXPECT_FLOAT_EQ(s.SpawnInterval, js.value("SpawnInterval", 2.5f));
    }

    const Map::Setting& loadedHarbor = *loaded.pack.maps[1];
    const Map::Stage::Setting& s = loadedHarbor.StageSetting()[0];
    EXPECT_EQ(s.MaxSpawnLimit, 10);
    EXPECT_EQ(s.MaxSameTimeSpawn, 1);
    EXPECT_FLOAT_EQ(s.SpawnInterval, 2.5f);
    EXPECT_EQ(MonsterNames(s.UniqueMonsters), std::vector<std::string>{"HoboZombie"});
    ASSERT_EQ(s.CardSetSettings.size(), 1u);
    EXPECT_EQ(CardNames(s.CardSetSettings[0]->Character()), std::vector<std::string>{"Trucker"});
    EXPECT_TRUE(s.CardSetSettings[0]->Weapon().empty());
    EXPECT_EQ(CardNames(s.CardSetSettings[0]->Ammo()), std::vector<std::string>{"LaserAmmo"});
    EXPECT_EQ(loadedHarbor.StageSetting()[1].MaxSpawnLimit, 4) << "each schedule is read on its own";

    ASSERT_EQ(loaded.pack.levelConfigs.size(), doc["levelConfigs"].size());
    for (std::size_t i = 0; i < doc["levelConfigs"].size(); ++i) {
        const Json& j = doc["levelConfigs"][i];
        const LevelConfig& level = loaded.pack.levelConfigs[i];
        EXPECT_EQ(level.Level(), j["_level"].get<int>());
        EXPECT_EQ(level._templateList, j["_templateList"].get<std::vector<std::string>>());
        ASSERT_EQ(level.spotConfigList.size(), j["spotConfigList"].size());
        for (std::size_t k = 0; k < level.spotConfigList.size(); ++k) {
            const Json& js = j["spotConfigList"][k];
            const SpotConfig& spot = level.spotConfigList[k];
            EXPECT_EQ(spot.ID(), js["_id"].get<int>());
            EXPECT_FLOAT_EQ(spot.FristDelay(), js["_firstDelay"].get<float>());
            EXPECT_FLOAT_EQ(spot.Delay(), js["_delay"].get<float>());
            EXPECT_EQ(spot.MakeCount(), js["_makeCount"].get<int>());
        }
    }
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
