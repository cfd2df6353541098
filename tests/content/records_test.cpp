/*
 * Checks two stages of a record's life: being filled from the JSON content pack, and being saved
 * to and read back from a key-value store. The loader tests edit a copy of the pack, load it, and
 * compare each record with the same edited JSON, using the expected default where a key may be
 * absent. The map tests skip the loader and call Load on a hand-made map, then look at the raw
 * text in the store. The start-up test joins both stages, and a second load must see what the
 * first one changed. The player level is shared static state, so tests that raise it have to put
 * it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cards/card_set_setting.h"
#include "cards/card_setting.h"
#include "content/content_loader.h"
#include "economy/item.h"
#include "monsters/monster_settings.h"
#include "pack_copy.h"
#include "player/gun_settings.h"
#include "player/player_config.h"
#include "player/projectile_settings.h"
#include "progression/item_setting.h"
#include "state/global_data_controller.h"
#include "state/map_setting.h"
#include "support/store_fixture.h"

namespace VeldmarkStudio::Brannock {
namespace {

using G = GlobalDataController;

// Adds to the store fixture the one piece of global state these tests change, the player level
// that decides whether a map is unlocked.
class MapSettingTest : public ::Brannock::Testing::StoreTest {
protected:
    // PlayerLevel is static and outlives the test object. Without this reset the last unlock case
    // would leave it at 24 for whatever test runs next in the process.
    void TearDown() override { G::PlayerLevel = 0; }
};

// One row of the unlock table. canUse is the expected answer for the pair: true once playerLevel
// is at least unlockLevel.
struct UnlockCase {
    int unlockLevel;
    int playerLevel;
    bool canUse;
};

TEST_F(MapSettingTest, FirstLoadWritesRoundZeroAndUnlocksByLevel) {
    // The two middle rows sit on both sides of the boundary: level 3 is too low for a map that
    // unlocks at 4, and level 4 is just enough.
    const UnlockCase cases[] = {{0, 0, true}, {4, 3, false}, {4, 4, true}, {9, 24, true}};
    for (const auto& c : cases) {
        // The level has to be in place before Load, because CanUse is a plain member that is read
        // afterwards without any other call to refresh it.
        G::PlayerLevel = c.playerLevel;
        Map::Setting map;
        // The name becomes part of the store key, so each row needs its own. The second row gives
        // "Map4_3" and the key "Map_Map4_3", and Load finds no record from an earlier row.
        map.name = "Map" + std::to_string(c.unlockLevel) + "_" + std::to_string(c.playerLevel);
        map.unlockLevel = c.unlockLevel;
        map.Load();
        // A missing key turns into an empty string here, so a record that was not written shows up
        // as an ordinary mismatch with both values printed.
        EXPECT_EQ(store().GetString("Map_" + map.name).value_or(""), R"({"ReachedRound":0})");
        EXPECT_EQ(map.CanUse, c.canUse) << c.unlockLevel << " at " << c.playerLevel;
        EXPECT_EQ(map.ReachedRound(), 0);
    }
}

TEST_F(MapSettingTest, ReachedRoundIsSavedAtOnceAndReadBack) {
    Map::Setting map;
    map.name = "3.Brannock-Harbor";
    map.Load();
    // No save call follows. The raw text in the store is checked right after the setter, so the
    // setter itself has to write the record.
    map.SetReachedRound(12);
    EXPECT_EQ(store().GetString("Map_3.Brannock-Harbor").value_or(""), R"({"ReachedRound":12})");
    // A second object with the same name shares nothing with the first but the store key, so the
    // 12 it reports must have come from the saved record.
    Map::Setting again;
    again.name = map.name;
    again.Load();
    EXPECT_EQ(again.ReachedRound(), 12);
    // Reset has to clear both places: the member in memory and the record in the store. Clearing
    // the member alone would bring round 12 back on the next load.
    again.Reset();
    EXPECT_EQ(again.ReachedRound(), 0);
    EXPECT_EQ(store().GetString("Map_3.Brannock-Harbor").value_or(""), R"({"ReachedRound":0})");
}

TEST_F(MapSettingTest, AnUnreadableRecordIsKeptAsideAndRestartsAtZero) {
    // The bad text is planted before Load, under the key that a map named X uses.
    store().SetString("Map_X", "not json");
    Map::Setting map;
    map.name = "X";
    map.Load();
    EXPECT_EQ(map.ReachedRound(), 0);
    EXPECT_EQ(store().GetString("Map_X").value_or(""), R"({"ReachedRound":0})");
    // Load overwrites the main key with a fresh record, so the old text survives only because it
    // is copied under the ".unreadable" key.
    EXPECT_EQ(store().GetString("Map_X.unreadable").value_or(""), "not json");
}

// Turns card pointers into names so they can be compared with a JSON list. Order and duplicates
// are kept, so a list loaded in another order fails. The pointers must not be null.
std::vector<std::string> CardNames(const std::vector<CardSetting*>& cards) {
    std::vector<std::string> out;
    for (const CardSetting* c : cards) out.push_back(c->name);
    return out;
}

// Same idea for monsters, but the name comes from the id through IdName, not from the display
// name, since the content files refer to monsters by id.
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
    // This document has two uses: it is edited and written to the copied pack, and later it is the
    // expected value for what the loader returns.
    Json doc = Json::parse(::Brannock::Testing::ReadText(pack.dir() / "maps.json"));
    // harbor and schedule are references into doc, so the edits below change the document itself.
    // Copies would leave the written file as it was.
    Json& harbor = doc["maps"][1];
    Json& schedule = harbor["stageSetting"][0];
    // Removing the keys forces the loader onto its defaults for this schedule. Erasing a key that
    // is not there does nothing.
    for (const char* key : {"MaxSpawnLimit", "MaxSameTimeSpawn", "SpawnInterval"}) schedule.erase(key);
    schedule["UniqueMonsters"] = Json::array({"HoboZombie"});
    // The card set names no weapon list, which is why the check near the end expects Weapon() to
    // be empty.
    schedule["CardSetSettings"] = Json::array({Json{{"character", Json::array({"Trucker"})}, {"ammo", Json::array({"LaserAmmo"})}}});
    // A copy is needed, taken before the push_back. Growing the array can move its elements, after
    // which the schedule reference must no longer be used.
    Json second = schedule;
    // The second schedule differs from the first in this one number, so a value carried over from
    // one schedule to the other would show as 10 where 4 is expected, or the reverse.
    second["MaxSpawnLimit"] = 4;
    harbor["stageSetting"].push_back(second);
    pack.Write("maps.json", doc.dump(2));

    const Content::LoadResult loaded = Content::LoadContentPack(pack.dir(), {.runRegisteredChecks = false});
    ASSERT_TRUE(loaded.ok()) << loaded.Report();
    // The loop below indexes the loaded maps by the document's count, so unequal sizes have to
    // stop the test here.
    ASSERT_EQ(loaded.pack.maps.size(), doc["maps"].size());
    for (std::size_t i = 0; i < doc["maps"].size(); ++i) {
        // On a const Json the square brackets need the key to exist, so they are used for fields
        // that each map carries. Keys that may be absent go through value() with the expected
        // default.
        const Json& j = doc["maps"][i];
        const Map::Setting& m = *loaded.pack.maps[i];
        SCOPED_TRACE(m.name);
        EXPECT_EQ(m.Name(), j["name"].get<std::string>());
        EXPECT_EQ(m.Icon(), j["icon"].get<std::string>());
        EXPECT_EQ(m.UnlockLevel(), j["unlockLevel"].get<int>());
        EXPECT_EQ(m.Scene(), j["scene"].get<std::string>());
        // Stops on null because the next three checks dereference the card set.
        ASSERT_NE(m.RoundEndCardSetting(), nullptr);
        EXPECT_EQ(CardNames(m.RoundEndCardSetting()->Character()), j["roundEndCardSetting"]["character"].get<std::vector<std::string>>());
        EXPECT_EQ(CardNames(m.RoundEndCardSetting()->Weapon()), j["roundEndCardSetting"]["weapon"].get<std::vector<std::string>>());
        EXPECT_EQ(CardNames(m.RoundEndCardSetting()->Ammo()), j["roundEndCardSetting"]["ammo"].get<std::vector<std::string>>());
        // Only the content has been loaded so far. The saved record is read by a separate step, so
        // the map is not initialized yet and its round is still 0.
        EXPECT_FALSE(m.HasInitialized());
        EXPECT_EQ(m.ReachedRound(), 0);
        ASSERT_EQ(m.StageSetting().size(), j["stageSetting"].size());
        // The loop compares the first schedule of each map. The second one, added to harbor, is
        // looked at after the loop.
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
    // The loop reads its expected values through value(), which would also pass if the three keys
    // were still present. These plain numbers hold only if the erased keys really led to the
    // defaults.
    EXPECT_EQ(s.MaxSpawnLimit, 10);
    EXPECT_EQ(s.MaxSameTimeSpawn, 1);
    EXPECT_FLOAT_EQ(s.SpawnInterval, 2.5f);
    EXPECT_EQ(MonsterNames(s.UniqueMonsters), std::vector<std::string>{"HoboZombie"});
    ASSERT_EQ(s.CardSetSettings.size(), 1u);
    EXPECT_EQ(CardNames(s.CardSetSettings[0]->Character()), std::vector<std::string>{"Trucker"});
    EXPECT_TRUE(s.CardSetSettings[0]->Weapon().empty());
    EXPECT_EQ(CardNames(s.CardSetSettings[0]->Ammo()), std::vector<std::string>{"LaserAmmo"});
    EXPECT_EQ(loadedHarbor.StageSetting()[1].MaxSpawnLimit, 4) << "each schedule is read on its own";

    // The level configs are a second list in the same maps.json and are matched by position as
    // well.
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
            // The accessor is spelled FristDelay while the JSON key is _firstDelay. Both spellings
            // are in use, so renaming one does not rename the other.
            EXPECT_FLOAT_EQ(spot.FristDelay(), js["_firstDelay"].get<float>());
            EXPECT_FLOAT_EQ(spot.Delay(), js["_delay"].get<float>());
            EXPECT_EQ(spot.MakeCount(), js["_makeCount"].get<int>());
        }
    }
}

TEST(MonsterSettingsTest, LevelColours) {
    // The position in this array is the level, so expected[2] is the colour of level 2.
    const Engine::Color32 expected[] = {{17, 17, 17, 255}, {200, 200, 200, 255}, {0, 220, 0, 255}, {0, 65, 255, 255}, {255, 5, 222, 255}};
    for (int level = 0; level < 5; ++level) EXPECT_EQ(MonsterSettings::GetLevelColor(level), expected[level]) << level;
    // The table belongs to the growth entries; the record's own route gives the same colours.
    for (const int level : {-1, 0, 1, 2, 3, 4, 9}) {
        EXPECT_EQ(MonsterSettings::GrowthTable::GetLevelColor(level), MonsterSettings::GetLevelColor(level)) << level;
    }
    // The extra parentheses keep the macro from reading the commas inside the braces as separate
    // arguments.
    EXPECT_EQ(MonsterSettings::GrowthTable::GetLevelColor(2), (Engine::Color32{0, 220, 0, 255}));
    // Levels outside 0 to 4 take the nearest end of the table: 9 gives the colour of level 4, and
    // -1 that of level 0.
    EXPECT_EQ(MonsterSettings::GetLevelColor(9), expected[4]);
    EXPECT_EQ(MonsterSettings::GetLevelColor(-1), expected[0]);
}

TEST(MonsterSettingsTest, HealthAndDamageFollowTheLevel) {
    MonsterSettings m;
    // The numbers in an entry are level, health and attack damage, in that order, so level 2 has
    // 110 health and deals 6.
    m.growthTables = {{0, 40, 4}, {1, 70, 5}, {2, 110, 6}};
    m.SetLevel(2);
    EXPECT_EQ(m.Health(), 110);
    // Health() leaves its result in _health, so this check has to come after the call above.
    EXPECT_EQ(m._health, 110);
    EXPECT_EQ(m.Damage(), 6);
    m.SetLevel(7);  // past the table: its last entry, not memory beyond it
    EXPECT_EQ(m.Health(), 110);
    // With no growth entries there is no last entry to fall back on, and the result has to be 0.
    MonsterSettings empty;
    EXPECT_EQ(empty.Health(), 0);
    EXPECT_FALSE(m.IsNamed());
    // Being named follows from the monster id alone: the same record changes its answer once the
    // id is set to Jeff.
    m._monsterID = MonsterSettings::MonsterID::Jeff;
    EXPECT_TRUE(m.IsNamed());
}

// Every authored field of the monster, weapon, item, product and player records lands in its own
// member, and a field the content leaves out keeps the record's default. The shipped pack leaves
// a few fields out everywhere, so those are set here on one record each to see them read too.
TEST(ContentRecordsTest, TheLoaderFillsEveryFieldAndKeepsTheDefaults) {
    using Json = nlohmann::ordered_json;
    ::Brannock::Testing::PackCopy pack;
    // Reads a file of the copied pack, applies the change, writes it back and returns the changed
    // document. Because the returned document is the expected value later on, an edit reaches both
    // sides of each comparison.
    const auto edit = [&](const char* file, const auto& change) {
        Json doc = Json::parse(::Brannock::Testing::ReadText(pack.dir() / file));
        change(doc);
        pack.Write(file, doc.dump(2));
        return doc;
    };
    // Level 2 selects the third growth entry, which the Health() check after the monster loop
    // relies on.
    const Json monsters = edit("monsters.json", [](Json& d) {
        d["monsters"][0]["_level"] = 2;
        d["monsters"][0]["damageFormula"] = "NamedMonsterDamage";
    });
    // Both values differ from the defaults of 1 and 0, so a loader that ignored the keys would
    // fail.
    const Json guns = edit("guns.json", [](Json& d) {
        d["guns"][2]["_level"] = 4;
        d["guns"][2]["_damage"] = 9;
    });
    // One cell of the second grid row gets fields of its own. hasMuzzleFlare is set to false
    // because its default is true.
    const Json projectiles = edit("projectiles.json", [](Json& d) {
        Json& cell = d["grid"][1]["guns"][2];
        cell["reloadShellTemplate"] = "Shell_Reload";
        cell["hasMuzzleFlare"] = false;
        cell["playerShoted"] = true;
    });
    const Json items = edit("items.json", [](Json& d) { d["items"][2]["Value"] = 7; });
    // These flags get fixed values, so the checks at the end can use plain true and false without
    // a default.
    const Json player = edit("player.json", [](Json& d) {
        for (const char* key : {"useAI", "useLaserPointer", "useMuzzleFlare", "useRoll"}) d[key] = true;
        d["useJoystick"] = false;
    });
    const Json products = Json::parse(::Brannock::Testing::ReadText(pack.dir() / "products.json"));

    const Content::LoadResult loaded = Content::LoadContentPack(pack.dir(), {.runRegisteredChecks = false});
    ASSERT_TRUE(loaded.ok()) << loaded.Report();
    const Content::ContentPack& p = loaded.pack;
    // Reads a three-number array as a vector. An absent key gives the default vector, which is
    // what the record should then hold too.
    const auto vec = [](const Json& j, const char* key) {
        if (!j.contains(key)) return Engine::Vector3{};
        return Engine::Vector3{j[key][0].get<float>(), j[key][1].get<float>(), j[key][2].get<float>()};
    };

    ASSERT_EQ(p.monsters.size(), monsters["monsters"].size());
    for (std::size_t i = 0; i < p.monsters.size(); ++i) {
        const Json& j = monsters["monsters"][i];
        MonsterSettings& m = *p.monsters[i];
        SCOPED_TRACE(j["_monsterID"].get<std::string>());
        EXPECT_EQ(MonsterSettings::IdName(m.MonsterId()), j["_monsterID"].get<std::string>());
        EXPECT_EQ(m.Icon(), j.value("_icon", ""));
        // The default name is the text "None", while the icon and the effects default to an empty
        // string.
        EXPECT_EQ(m.Name(), j.value("_name", "None"));
        EXPECT_EQ(m._modelTemplate, j["_modelTemplate"].get<std::string>());
        EXPECT_EQ(m.Level(), j.value("_level", 0));
        EXPECT_EQ(m.DeadEffect(), j.value("deadEffect", ""));
        EXPECT_EQ(m.MeleeEffect(), j.value("meleeEffect", ""));
        EXPECT_EQ(m.DamageFormula(), j.value("damageFormula", "MonsterDamage"));
        EXPECT_EQ(m.Propertys().size(), j.value("_propertys", Json::array()).size());
        EXPECT_FLOAT_EQ(m.AttackDelay(), j.value("_attackDelay", 2.0f));
        EXPECT_FLOAT_EQ(m.MoveSpeed(), j.value("_moveSpeed", 0.0f));
        EXPECT_FLOAT_EQ(m.TurnSpeed(), j.value("turnSpeed", 130.0f));
        EXPECT_FLOAT_EQ(m.StopingDistance(), j.value("stoppingDistance", 3.0f));
        EXPECT_FLOAT_EQ(m.JumpingDistance(), j.value("jumpingDistance", -1.0f));
        // The content names a projectile and the record holds a pointer to it. A null pointer
        // counts as an empty name, so a monster without the key must end up with no projectile at
        // all.
        EXPECT_EQ(m.ProjectileSettings() == nullptr ? "" : m.ProjectileSettings()->name, j.value("projectileSettings", ""));
        EXPECT_EQ(m.GunSettings() == nullptr ? "" : m.GunSettings()->Name(), j.value("gunSettings", ""));
        ASSERT_EQ(m.GrowthTables().size(), j["growthTables"].size());
        for (std::size_t k = 0; k < m.GrowthTables().size(); ++k) {
            const Json& e = j["growthTables"][k];
            EXPECT_EQ(m.GrowthTables()[k].Level, e["Level"].get<int>());
            EXPECT_EQ(m.GrowthTables()[k].Health, e["Health"].get<int>());
            EXPECT_EQ(m.GrowthTables()[k].AttackDamage, e["AttackDamage"].get<int>());
        }
        EXPECT_EQ(m.UseShadow(), j.value("_useShadow", false));
        EXPECT_EQ(m.ShadowProejector(), j.value("_shadowProjector", ""));
        // The caches are not content: they are filled when read.
        EXPECT_EQ(m._health, 0);
        EXPECT_EQ(m._damage, 0);
    }
    // Has to stay after the loop: Health() fills the cache that the loop expects to be 0. Level 2
    // was set above, so the entry at index 2 is the one that counts.
    EXPECT_EQ(p.monsters[0]->Health(), monsters["monsters"][0]["growthTables"][2]["Health"].get<int>());

    // Shared by the player's guns and the monsters' guns, which are separate lists in the same
    // file with the same fields.
    const auto checkGun = [&](const GunSettings& g, const Json& j) {
        SCOPED_TRACE(g.Name());
        EXPECT_EQ(g.Index(), j["_index"].get<int>());
        EXPECT_EQ(g.Type(), g.Index());
        EXPECT_EQ(g.Name(), j["_name"].get<std::string>());
        EXPECT_EQ(g.InitPosition(), vec(j, "_initPosition"));
        EXPECT_EQ(g.InitLaserPointerPosition(), vec(j, "_initLaserPointerPosition"));
        EXPECT_EQ(g.rapidFire, j.value("rapidFire", false));
        EXPECT_FLOAT_EQ(g.rapidFireCooldown, j.value("rapidFireCooldown", 0.0f));
        EXPECT_EQ(g.shotgunBehavior, j.value("shotgunBehavior", false));
        EXPECT_EQ(g.shotgunPellets, j.value("shotgunPellets", 0));
        EXPECT_EQ(g._modelTemplate, j["_modelTemplate"].get<std::string>());
        // Loading content creates no model. The record has only the template name at this point.
        EXPECT_EQ(g.ModelInstance(), nullptr);
        // Guns start at level 1 when the key is absent, whereas monsters start at 0.
        EXPECT_EQ(g.Level(), j.value("_level", 1));
        EXPECT_EQ(g.Damage(), j.value("_damage", 0));
        EXPECT_EQ(g.MaxAmmo(), j.value("_maxAmmo", 10));
        // Loading does not fill the magazine: a gun with the default maximum of 10 still starts
        // with 0 rounds.
        EXPECT_EQ(g.CurrentAmmo(), 0);
        EXPECT_FLOAT_EQ(g.ReloadTime(), j.value("_reloadTime", 2.0f));
        EXPECT_EQ(g.FireSpeedCalculator, nullptr);
    };
    ASSERT_EQ(p.guns.size(), guns["guns"].size());
    for (std::size_t i = 0; i < p.guns.size(); ++i) checkGun(*p.guns[i], guns["guns"][i]);
    ASSERT_EQ(p.monsterGuns.size(), guns["monsterGuns"].size());
    for (std::size_t i = 0; i < p.monsterGuns.size(); ++i) checkGun(*p.monsterGuns[i], guns["monsterGuns"][i]);

    // The ammo and gun types are enums in the record and words in the content, so they are
    // compared through their names.
    const auto checkProjectile = [](const ProjectileSettings& s, const Json& j) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(ProjectileSettings::AmmoTypeName(s.ammoType), j["ammoType"].get<std::string>());
        EXPECT_EQ(ProjectileSettings::GunTypeName(s.gunType), j["gunType"].get<std::string>());
        EXPECT_EQ(s.name, j["name"].get<std::string>());
        EXPECT_EQ(s.muzzleflare, j.value("muzzleflare", ""));
        EXPECT_EQ(s.bombTemplate, j["bombTemplate"].get<std::string>());
        EXPECT_EQ(s.muzzleflareExtra, j.value("muzzleflareExtra", std::vector<std::string>{}));
        EXPECT_FLOAT_EQ(s.min, j.value("min", 0.0f));
        EXPECT_FLOAT_EQ(s.max, j.value("max", 0.0f));
        EXPECT_EQ(s.shellTemplate, j.value("shellTemplate", ""));
        EXPECT_EQ(s.reloadShellTemplate, j.value("reloadShellTemplate", ""));
        EXPECT_EQ(s.hasMuzzleFlare, j.value("hasMuzzleFlare", true));
        EXPECT_EQ(s.hasShells, j.value("hasShells", true));
        EXPECT_EQ(s.playerShoted, j.value("playerShoted", true));
    };
    ASSERT_EQ(p.projectileGrid.size(), projectiles["grid"].size());
    for (std::size_t a = 0; a < p.projectileGrid.size(); ++a) {
        const Json& row = projectiles["grid"][a]["guns"];
        // Each row is measured on its own, since nothing here requires the rows to be equally
        // long.
        ASSERT_EQ(p.projectileGrid[a].size(), row.size());
        for (std::size_t g = 0; g < row.size(); ++g) checkProjectile(*p.projectileGrid[a][g], row[g]);
    }
    ASSERT_EQ(p.monsterProjectiles.size(), projectiles["monsters"].size());
    for (std::size_t i = 0; i < p.monsterProjectiles.size(); ++i) checkProjectile(*p.monsterProjectiles[i], projectiles["monsters"][i]);

    ASSERT_EQ(p.items.size(), items["items"].size());
    for (std::size_t i = 0; i < p.items.size(); ++i) {
        const Json& j = items["items"][i];
        const ItemSetting& item = *p.items[i];
        // An item's position in the list is the number of its type, so items[2] must be of type 2.
        // Reordering the content list breaks this.
        EXPECT_EQ(static_cast<std::size_t>(item.Type()), i);
        EXPECT_EQ(item.Model(), j["model"].get<std::string>());
        EXPECT_EQ(item.MainEffect(), j.value("mainEffect", ""));
        EXPECT_EQ(item.SubEffect(), j.value("subEffect", ""));
        EXPECT_EQ(item.GetEffect(), j.value("getEffect", ""));
        EXPECT_EQ(item.Value, j.value("Value", 0)) << i;
    }

    // Both tables are indexed by the enum's number. An added enumerator needs its word at the same
    // position, or the lookup reads past the end.
    const char* const gainNames[] = {"Goin", "Gem", "XP", "RechargeAllEnergy"};
    const char* const slotNames[] = {"Consume", "ConsumeAds"};
    ASSERT_EQ(p.products.size(), products["products"].size());
    for (std::size_t i = 0; i < p.products.size(); ++i) {
        const Json& j = products["products"][i];
        const Item& item = *p.products[i];
        SCOPED_TRACE(j.value("path", ""));
        EXPECT_EQ(gainNames[static_cast<int>(item.GainType())], j["gainType"].get<std::string>());
        EXPECT_EQ(slotNames[static_cast<int>(item.Type())], j.value("type", "Consume"));
        EXPECT_EQ(item.Index(), j.value("index", -1));
        EXPECT_EQ(item.Value(), j.value("value", 0));
        EXPECT_EQ(item.Path(), j.value("path", ""));
        // value() returns a copy, so it is kept in one local that the size check and the loop both
        // use.
        const Json ids = j.value("purchaseIds", Json::array());
        ASSERT_EQ(item.PurchaseIds().size(), ids.size());
        for (std::size_t k = 0; k < ids.size(); ++k) {
            EXPECT_EQ(item.PurchaseIds()[k].Platform, ids[k]["Platform"].get<std::string>());
            EXPECT_EQ(item.PurchaseIds()[k].Id, ids[k]["Id"].get<std::string>());
        }
    }

    const PlayerConfig& c = p.player;
    EXPECT_EQ(c.name, player.value("name", ""));
    EXPECT_EQ(c.template_, player["template"].get<std::string>());
    EXPECT_TRUE(c.useAI);
    EXPECT_TRUE(c.useLaserPointer);
    EXPECT_TRUE(c.useMuzzleFlare);
    EXPECT_TRUE(c.useRoll);
    EXPECT_EQ(c.useShadow, player.value("useShadow", false));
    EXPECT_EQ(c.ShadowProjector, player.value("ShadowProjector", ""));
    EXPECT_FALSE(c.useJoystick);
}

// What a record holds before the content fills it, for the fields the content may leave out.
TEST(ContentRecordsTest, FreshRecordsCarryTheirDefaults) {
    GunSettings gun;
    EXPECT_EQ(gun.FireSpeedCalculator, nullptr);
    EXPECT_FLOAT_EQ(gun.FireSpeed(), -1.0f);  // no calculator is ever set; reading stores the figure
    EXPECT_FLOAT_EQ(gun._fireSpeed, -1.0f);

    // A product that leaves out its kind is one bought with money.
    const Item product;
    EXPECT_EQ(product.GainType(), UIShopSlotModel::GainType::Goin);
    EXPECT_EQ(product.Type(), UIShopSlotModel::Type::Consume);
    EXPECT_EQ(product.Index(), -1);
    EXPECT_EQ(product.Value(), 0);
    EXPECT_TRUE(product.PurchaseIds().empty());
}

TEST(SavedRecordsTest, StartUpWritesEveryCardAndMapRecord) {
    ::Brannock::Testing::StoreAndClock env;
    // The shipped pack is read directly, without a copy, because this test changes records and the
    // store but no content file.
    Content::LoadResult loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR, {.runRegisteredChecks = false});
    ASSERT_TRUE(loaded.ok()) << loaded.Report();
    // This second step goes over the cards and maps of the loaded pack and writes a default record
    // for each one the store does not have yet.
    Content::LoadSavedRecords(loaded.pack);
    // The count covers cards and maps together, so adding either to the shipped pack changes this
    // number.
    EXPECT_EQ(env.store.Count(), 33u);
    // The whole text is compared, so the key names, their spelling and their order are all part of
    // the saved format. Renaming a key here means existing records no longer match it.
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
    // CanUse depends on the player level, which this test does not set. The first map is open at
    // the starting level and the third is not.
    EXPECT_TRUE(loaded.pack.maps[0]->CanUse);
    EXPECT_FALSE(loaded.pack.maps[2]->CanUse);

    // A second start reads what the first wrote.
    loaded.pack.FindCard("Pistol")->SetLevel(3);
    // The second pack has new card objects, so level 3 can reach them only through the store.
    // SetLevel therefore has to save at once, as no save call is made.
    Content::LoadResult again = Content::LoadContentPack(BRANNOCK_CONTENT_DIR, {.runRegisteredChecks = false});
    Content::LoadSavedRecords(again.pack);
    EXPECT_EQ(again.pack.FindCard("Pistol")->Level(), 3);
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
