// maps.json: the maps in map-index order, each with its round-end cards and monster schedules,
// and the level-design records.
#include <cstdio>
#include <set>

#include "content/loaders.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock::Content::Detail {

namespace {

using G = GlobalDataController;

// The range given to Get for SpawnInterval starts at 0, so a value such as 0.05 is read without
// complaint and then gets the more specific message in ReadSchedule.
constexpr float kMinSpawnInterval = 0.1f;

// Prints 0.05 as "0.05", where std::to_string would give "0.050000".
std::string ShortNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Reads a list of card names into card pointers, each of the family `accepts` allows.
template <class Accepts>
void ReadCardList(RecordReader& r, const char* key, const char* family, Accepts accepts, const ContentPack& pack,
                  std::vector<CardSetting*>& out) {
    // The list is optional: without the key nothing is reported and `out` stays as it was.
    std::vector<std::string> names;
    if (!r.Get(key, names)) return;
    for (const std::string& name : names) {
        // Searches the cards already in the pack, so LoadCards must have run; otherwise each name
        // would be reported as absent.
        CardSetting* card = pack.FindCard(name);
        if (card == nullptr) {
            r.Fail(key, "no card " + Quoted(name) + " in cards.json");
        } else if (!accepts(card->type)) {
            r.Fail(key, Quoted(name) + " is not " + family);
        } else {
            // Good names are kept even when others in the list fail, and a name written twice is
            // added twice.
            out.push_back(card);
        }
    }
}

// The pack owns the set and the caller borrows the pointer. The set is stored even when names in
// it were refused, so the result is never null.
Card::Set::Setting* ReadCardSet(const Json& object, const std::string& record, ContentPack& pack, Errors& errors) {
    auto set = std::make_unique<Card::Set::Setting>();
    RecordReader r(errors, kMapsFile, record, object);
    ReadCardList(r, "character", "a character card", CardSetting::IsCharacterCard, pack, set->character);
    ReadCardList(r, "weapon", "a gun card", CardSetting::IsGunCard, pack, set->weapon);
    ReadCardList(r, "ammo", "an ammunition card", CardSetting::IsAmmoCard, pack, set->ammo);
    r.Finish();
    pack.cardSets.push_back(std::move(set));
    return pack.cardSets.back().get();
}

// Turns monster names into records of the pack, which must already hold the monsters. With `named`
// set, each must be a named monster.
void ReadMonsterList(RecordReader& r, const char* key, bool named, const ContentPack& pack,
                     std::vector<MonsterSettings*>& out) {
    std::vector<std::string> names;
    if (!r.Get(key, names)) return;
    for (const std::string& name : names) {
        MonsterSettings::MonsterID id{};
        // A name that is no known identity and an identity without a record both end as nullptr
        // and share one message.
        MonsterSettings* monster = MonsterSettings::TryParseId(name, id) ? pack.FindMonster(id) : nullptr;
        if (monster == nullptr) {
            r.Fail(key, "no monster " + Quoted(name) + " in monsters.json");
        } else if (named && !monster->IsNamed()) {
            r.Fail(key, Quoted(name) + " is not a named monster");
        } else if (!named && monster->IsNamed() && std::string_view(key) == "Monsters") {
            // The text of the key is compared, so this applies to "Monsters" alone;
            // "UniqueMonsters" also passes named = false and may hold either kind.
            r.Fail(key, Quoted(name) + " is a named monster; they come in NamedMonsters");
        } else {
            out.push_back(monster);
        }
    }
}

// Reads one schedule and then applies the rules that tie its values together. It returns a
// schedule even after faults, so the caller can go on and collect the rest.
Map::Stage::Setting ReadSchedule(const Json& object, const std::string& record, ContentPack& pack, Errors& errors) {
    Map::Stage::Setting s;
    RecordReader r(errors, kMapsFile, record, object);
    ReadMonsterList(r, "Monsters", false, pack, s.Monsters);
    ReadMonsterList(r, "UniqueMonsters", false, pack, s.UniqueMonsters);
    ReadMonsterList(r, "NamedMonsters", true, pack, s.NamedMonsters);
    // Each entry must be 1 to 1000, and the last 1000 limits how many entries the list may have.
    r.Get("MaxSpawnByRound", s.MaxSpawnByRound, {1, 1000}, 1000, true);
    // The entries may be 0 here because only the first is the period; that one is tested
    // separately below.
    r.Get("SpawnRoundIndexByNamedMonster", s.SpawnRoundIndexByNamedMonster, {0, 1000}, 1000, true);
    r.Get("MaxSpawnLimit", s.MaxSpawnLimit, {1, 200});
    r.Get("MaxSameTimeSpawn", s.MaxSameTimeSpawn, {1, 50});
    r.Get("SpawnInterval", s.SpawnInterval, {0.0f, 60.0f});
    if (const Json* sets = r.Array("CardSetSettings")) {
        for (std::size_t k = 0; k < sets->size(); ++k) {
            s.CardSetSettings.push_back(ReadCardSet((*sets)[k], record + " CardSetSettings[" + std::to_string(k) + "]", pack, errors));
        }
    }
    r.Finish();

    // The schedule picks from these lists and divides by these numbers without guarding them.
    if (s.Monsters.empty() && r.Has("Monsters")) r.Fail("Monsters", "the rounds need at least one ordinary monster");
    // ReadMonsterList does not treat an absent key as a fault, so it is reported here. Has
    // separates this case from a list that is empty or whose names were all refused.
    if (!r.Has("Monsters")) r.Fail("Monsters", "missing");
    if (s.NamedMonsters.empty() && r.Has("NamedMonsters")) r.Fail("NamedMonsters", "named waves need at least one named monster");
    if (!r.Has("NamedMonsters")) r.Fail("NamedMonsters", "missing");
    if (r.Has("MaxSpawnByRound") && s.MaxSpawnByRound.empty()) r.Fail("MaxSpawnByRound", "needs at least one round");
    for (const int count : s.MaxSpawnByRound) {
        if (count < 1) {
            // One message is enough for the list, hence the break.
            r.Fail("MaxSpawnByRound", "every round spawns at least one monster, found " + std::to_string(count));
            break;
        }
    }
    if (r.Has("SpawnRoundIndexByNamedMonster")) {
        // Emptiness is tested first, because the next branch reads entry 0. [0, 5] passes the
        // range in Get and is refused there, while [5, 0] passes both.
        if (s.SpawnRoundIndexByNamedMonster.empty()) {
            r.Fail("SpawnRoundIndexByNamedMonster", "needs the named-monster period as its first entry");
        } else if (s.SpawnRoundIndexByNamedMonster[0] < 1) {
            r.Fail("SpawnRoundIndexByNamedMonster", "the named-monster period must be at least 1, got " +
                                                        std::to_string(s.SpawnRoundIndexByNamedMonster[0]));
        }
    }
    // Get already limits a value that was written; this also catches a default kept for an absent
    // key.
    if (s.MaxSpawnLimit < 1) r.Fail("MaxSpawnLimit", "at least one monster must be allowed alive");
    if (s.MaxSameTimeSpawn < 1) r.Fail("MaxSameTimeSpawn", "a batch spawns at least one monster");
    // A vanishing interval would request a batch every frame.
    if (s.SpawnInterval < kMinSpawnInterval) {
        r.Fail("SpawnInterval", "must be above 0 seconds (at least 0.1), got " + ShortNumber(s.SpawnInterval));
    }
    return s;
}

}  // namespace

// Resolves names against the cards and monsters in the pack, so both must be loaded first. Maps
// and level records are read independently: a missing map list does not stop the levels.
void LoadMaps(const std::filesystem::path& dir, ContentPack& pack, Errors& errors) {
    Json root;
    if (!ReadJsonFile(dir, kMapsFile, root, errors)) return;
    RecordReader top(errors, kMapsFile, "", root);
    const Json* maps = top.Array("maps", true);
    const Json* levels = top.Array("levelConfigs");
    // Both lists are taken before this call; otherwise "levelConfigs" would be reported as
    // unknown.
    top.Finish();

    if (maps != nullptr) {
        // The count must match G::MaxStages, but a mismatch is only recorded and the maps present
        // are still checked.
        if (maps->size() != G::MaxStages.size()) {
            errors.push_back({kMapsFile, "", "maps", "the game has " + std::to_string(G::MaxStages.size()) +
                                                         " maps (their stage positions are fixed), found " +
                                                         std::to_string(maps->size())});
        }
        std::set<std::string> names;
        int previousUnlock = 0;
        for (std::size_t i = 0; i < maps->size(); ++i) {
            const Json& object = (*maps)[i];
            auto map = std::make_unique<Map::Setting>();
            std::string label;
            if (object.is_object() && object.contains("name") && object["name"].is_string()) label = object["name"].get<std::string>();
            const std::string record = RecordName("maps", i, label);
            RecordReader r(errors, kMapsFile, record, object);
            r.Get("name", map->name, true);
            r.Get("icon", map->icon);
            r.Get("unlockLevel", map->unlockLevel, {0, 999});
            r.Get("scene", map->scene);
            // This set is optional; without the key the map keeps its default.
            if (const Json* set = r.Object("roundEndCardSetting")) {
                map->roundEndCardSetting = ReadCardSet(*set, record + " roundEndCardSetting", pack, errors);
            }
            if (const Json* schedules = r.Array("stageSetting", true)) {
                for (std::size_t k = 0; k < schedules->size(); ++k) {
                    // Schedules keep their order in the file, which matters because the stage
                    // plays the first.
                    map->stageSetting.push_back(
                        ReadSchedule((*schedules)[k], record + " stageSetting[" + std::to_string(k) + "]", pack, errors));
                }
                if (schedules->empty()) r.Fail("stageSetting", "the stage plays the first schedule, so one is needed");
            }
            r.Finish();

            if (r.Has("name") && map->name.empty()) r.Fail("name", "must not be empty (it names the stage scene and the save key)");
            if (!map->name.empty() && !names.insert(map->name).second) r.Fail("name", Quoted(map->name) + " is used twice");
            if (map->unlockLevel < 0) r.Fail("unlockLevel", "must be 0 or more");
            if (i == 0 && map->unlockLevel != 0) r.Fail("unlockLevel", "a new game selects the first map, so it unlocks at level 0");
            // Equal levels are allowed. With 0, 5, 3, 4 the third map is refused, and the fourth
            // passes because it is compared with 3, not with 5.
            if (i > 0 && map->unlockLevel < previousUnlock) r.Fail("unlockLevel", "maps unlock in order: below the previous map's level");
            previousUnlock = map->unlockLevel;
            // Added even when faulty, so a map's place in the pack matches its index in the file.
            pack.maps.push_back(std::move(map));
        }
    }

    if (levels != nullptr) {
        for (std::size_t i = 0; i < levels->size(); ++i) {
            LevelConfig level;
            RecordReader r(errors, kMapsFile, RecordName("levelConfigs", i), (*levels)[i]);
            r.Get("_level", level._level, {0, 99});
            r.Get("_templateList", level._templateList);
            if (const Json* spots = r.Array("spotConfigList")) {
                for (std::size_t k = 0; k < spots->size(); ++k) {
                    SpotConfig spot;
                    // Each spot has a reader of its own, labelled from the outer record, as in
                    // `levelConfigs[0] spotConfigList[2]`, and its own Finish for stray keys.
                    RecordReader s(errors, kMapsFile, r.Record() + " spotConfigList[" + std::to_string(k) + "]", (*spots)[k]);
                    s.Get("_id", spot._id, {0, 999});
                    s.Get("_firstDelay", spot._firstDelay, {0.0f, 600.0f});
                    s.Get("_delay", spot._delay, {0.1f, 600.0f});
                    s.Get("_makeCount", spot._makeCount, {0, 1000});
                    s.Finish();
                    level.spotConfigList.push_back(spot);
                }
            }
            r.Finish();
            for (const std::string& t : level._templateList) {
                // Each empty entry adds its own error, and the level is still stored.
                if (t.empty()) r.Fail("_templateList", "missing template name");
            }
            pack.levelConfigs.push_back(std::move(level));
        }
    }
}

}  // namespace VeldmarkStudio::Brannock::Content::Detail
