// monsters.json: one record per monster identity, each with a growth table of every level.
#include <limits>
#include <set>

#include "content/loaders.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock::Content::Detail {

namespace {

using ID = MonsterSettings::MonsterID;

// The closing loop of LoadMonsters walks this list to find identities without a record. It is kept
// by hand: an identity added to the enum but not here could be missing from monsters.json without
// any message.
constexpr ID kAllIds[] = {ID::WeakZombie,      ID::ThrowZombie,   ID::RunnerZombie, ID::FarmerZombie,
                          ID::FarmerDaughterZombie, ID::HoboZombie, ID::RoadWorkerZombie, ID::SoldierZombie,
                          ID::TruckerZombie,   ID::Jeff,          ID::Diogo,        ID::Atlas,
                          ID::Glover,          ID::Serena,        ID::Todd,         ID::Jamie,
                          ID::Webster,         ID::Ronald};

// The identities whose attack module throws (they need a projectile and a launcher record).
[[nodiscard]] bool Throws(ID id) {
    // Adding an identity here makes both projectileSettings and gunSettings mandatory for it.
    // Other monsters may still name them, and those names are looked up just the same.
    return id == ID::ThrowZombie || id == ID::HoboZombie || id == ID::TruckerZombie || id == ID::Diogo ||
           id == ID::Todd || id == ID::Ronald;
}
// The identities driven by the jump-attack module.
[[nodiscard]] bool Jumps(ID id) { return id == ID::FarmerDaughterZombie || id == ID::Serena; }

// Levels run from 0 to the highest monster level; the schedule reads entry `level`.
constexpr int kLevels = GlobalDataController::MonsterMaxLevel + 1;

}  // namespace

// Run this after LoadProjectiles and LoadGuns, because monsters refer to projectiles and launchers
// by name and the names are looked up in the pack. With those lists still empty, each such name
// would be reported as unknown.
void LoadMonsters(const std::filesystem::path& dir, ContentPack& pack, Errors& errors) {
    Json root;
    if (!ReadJsonFile(dir, kMonstersFile, root, errors)) return;
    RecordReader top(errors, kMonstersFile, "", root);
    const Json* list = top.Array("monsters", true);
    top.Finish();
    if (list == nullptr) return;

    // Serves two checks: a failed insert reveals a second record for an identity, and the loop at
    // the end looks for identities that never got in.
    std::set<int> ids;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& object = (*list)[i];
        auto m = std::make_unique<MonsterSettings>();
        std::string label;
        // The identity is peeked at before the reader exists, so that messages can name the
        // monster. The tests run in this order so that the key is looked up only in an object that
        // has it, and read as text only if it is text; otherwise the label stays empty.
        if (object.is_object() && object.contains("_monsterID") && object["_monsterID"].is_string()) {
            label = object["_monsterID"].get<std::string>();
        }
        RecordReader r(errors, kMonstersFile, RecordName("monsters", i, label), object);
        r.GetEnum("_monsterID", m->_monsterID, MonsterSettings::TryParseId, MonsterSettings::IdName, true);
        r.Get("_icon", m->_icon);
        r.Get("_name", m->_name);
        r.Get("_modelTemplate", m->_modelTemplate, true);
        // Bounded by the growth table below, which says so in the designer's terms.
        r.Get("_level", m->_level, {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()});
        r.Get("deadEffect", m->deadEffect);
        r.Get("meleeEffect", m->meleeEffect);
        r.Get("damageFormula", m->damageFormula);
        if (const Json* properties = r.Array("_propertys")) {
            for (std::size_t k = 0; k < properties->size(); ++k) {
                m->_propertys.push_back(ReadProperty((*properties)[k], kMonstersFile,
                                                     r.Record() + " _propertys[" + std::to_string(k) + "]",
                                                     EffectOwner::Monster, pack, errors));
            }
        }
        r.Get("_attackDelay", m->_attackDelay, {0.05f, 60.0f});
        r.Get("_moveSpeed", m->_moveSpeed, {0.1f, 50.0f});
        r.Get("turnSpeed", m->turnSpeed, {1.0f, 3600.0f});
        r.Get("stoppingDistance", m->stoppingDistance, {0.1f, 100.0f});
        // Unlike stoppingDistance, this may be negative. Only the identities in Jumps have it
        // compared with anything, further down.
        r.Get("jumpingDistance", m->jumpingDistance, {-1.0f, 100.0f});
        // The file holds names while the settings hold pointers, so the names wait in locals until
        // the lookups below.
        std::string projectile;
        std::string gun;
        r.Get("projectileSettings", projectile);
        r.Get("gunSettings", gun);
        if (const Json* table = r.Array("growthTables")) {
            for (std::size_t k = 0; k < table->size(); ++k) {
                MonsterSettings::GrowthTable entry;
                RecordReader e(errors, kMonstersFile, r.Record() + " growthTables[" + std::to_string(k) + "]", (*table)[k]);
                e.Get("Level", entry.Level, {0, 99}, true);
                e.Get("Health", entry.Health, {1, 10000000}, true);
                e.Get("AttackDamage", entry.AttackDamage, {0, 1000000}, true);
                e.Finish();
                // The table is read by position, so Level only confirms the order. With levels 0,
                // 1, 3 the third entry fails, since entry 2 must be level 2.
                if (entry.Level != static_cast<int>(k)) e.Fail("Level", "entry " + std::to_string(k) + " is level " + std::to_string(k));
                if (entry.Health < 1) e.Fail("Health", "a monster needs health above 0");
                if (entry.AttackDamage < 0) e.Fail("AttackDamage", "must be 0 or more");
                // A faulty entry is kept as well, so the size checks below count what the file
                // holds.
                m->growthTables.push_back(entry);
            }
        }
        r.Get("_useShadow", m->_useShadow);
        r.Get("_shadowProjector", m->_shadowProjector);
        r.Finish();

        // The repeated record is reported but still added to the pack.
        if (!ids.insert(static_cast<int>(m->_monsterID)).second) {
            r.Fail("_monsterID", MonsterSettings::IdName(m->_monsterID) + " is described twice");
        }
        if (r.Has("_modelTemplate") && m->_modelTemplate.empty()) r.Fail("_modelTemplate", "missing template name");
        // kLevels counts level 0 too: if the highest level were 9, ten entries, 0 to 9, would be
        // needed. More entries than that are accepted.
        if (m->growthTables.size() < static_cast<std::size_t>(kLevels)) {
            r.Fail("growthTables", "monsters reach level " + std::to_string(kLevels - 1) + ", so the table needs " +
                                       std::to_string(kLevels) + " entries, found " + std::to_string(m->growthTables.size()));
        }
        // A level off the table would read another level's figures without a word.
        if (!m->growthTables.empty() && (m->_level < 0 || m->_level >= static_cast<int>(m->growthTables.size()))) {
            r.Fail("_level", "levels run from 0 to the growth table's last entry (" + std::to_string(m->growthTables.size() - 1) +
                                 "), got " + std::to_string(m->_level));
        }
        if (m->_attackDelay <= 0.0f) r.Fail("_attackDelay", "must be above 0");
        if (m->_moveSpeed <= 0.0f) r.Fail("_moveSpeed", "a monster that cannot move never reaches the player");
        if (m->turnSpeed <= 0.0f) r.Fail("turnSpeed", "must be above 0");
        if (m->stoppingDistance <= 0.0f) r.Fail("stoppingDistance", "must be above 0");
        // Equal distances fail too. With a stoppingDistance of 2, a jumpingDistance of 2 is
        // refused and 2.5 passes.
        if (Jumps(m->_monsterID) && m->jumpingDistance <= m->stoppingDistance) {
            r.Fail("jumpingDistance", "a jumping monster leaps from further away than it stops (above stoppingDistance)");
        }
        if (m->_useShadow && m->_shadowProjector.empty()) r.Fail("_shadowProjector", "missing template name (_useShadow is set)");
        if (Throws(m->_monsterID)) {
            if (projectile.empty()) r.Fail("projectileSettings", "a throwing monster needs a projectile");
            if (gun.empty()) r.Fail("gunSettings", "a throwing monster needs a launcher record");
        }
        // An empty name skips the lookup, so a monster that throws nothing gets no message about
        // an unknown projectile. A name that is given must exist, whether or not the monster
        // throws.
        if (!projectile.empty()) {
            m->projectileSettings = pack.FindProjectile(projectile);
            if (m->projectileSettings == nullptr) r.Fail("projectileSettings", "no projectile " + Quoted(projectile) + " in projectiles.json");
        }
        if (!gun.empty()) {
            m->gunSettings = pack.FindMonsterGun(gun);
            if (m->gunSettings == nullptr) r.Fail("gunSettings", "no launcher " + Quoted(gun) + " in guns.json monsterGuns");
        }
        pack.monsters.push_back(std::move(m));
    }
    // Gives one message per absent identity. A missing "monsters" list has already ended the
    // function, so that case does not bring a message for each identity as well.
    for (const ID id : kAllIds) {
        if (ids.count(static_cast<int>(id)) == 0) {
            errors.push_back({kMonstersFile, "", "monsters", "no record for " + MonsterSettings::IdName(id)});
        }
    }
}

}  // namespace VeldmarkStudio::Brannock::Content::Detail
