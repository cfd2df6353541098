// guns.json (the player's four guns and the throwing monsters' launchers) and projectiles.json
// (the grid per ammunition and gun, and the monsters' projectiles).
#include <set>

#include "content/loaders.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock::Content::Detail {

namespace {

using G = GlobalDataController;

// Gun types from here on are the monsters' own (melee, thrown, ...): silent, and never the player's.
constexpr int kFirstMonsterGunType = static_cast<int>(ProjectileSettings::GunType::MonsterMelee_0);

// Shared by the player's guns and the monsters' launchers. It returns a gun even when checks fail,
// so callers use the result without a null test. What _index must be differs between the two lists
// and is left to LoadGuns.
std::unique_ptr<GunSettings> ReadGun(const Json& object, const std::string& record, Errors& errors) {
    auto gun = std::make_unique<GunSettings>();
    RecordReader r(errors, kGunsFile, record, object);
    r.Get("_index", gun->_index, {0, 999}, true);
    r.Get("_name", gun->_name, true);
    r.Get("_initPosition", gun->_initPosition, {-10.0f, 10.0f});
    r.Get("_initLaserPointerPosition", gun->_initLaserPointerPosition, {-10.0f, 10.0f});
    r.Get("rapidFire", gun->rapidFire);
    r.Get("rapidFireCooldown", gun->rapidFireCooldown, {0.0f, 60.0f});
    r.Get("shotgunBehavior", gun->shotgunBehavior);
    r.Get("shotgunPellets", gun->shotgunPellets, {0, 64});
    r.Get("_modelTemplate", gun->_modelTemplate, true);
    r.Get("_level", gun->_level, {0, 99});
    r.Get("_damage", gun->_damage, {0, 1000000});
    r.Get("_maxAmmo", gun->_maxAmmo, {1, 1000});
    r.Get("_reloadTime", gun->_reloadTime, {0.0f, 60.0f});
    r.Finish();

    if (r.Has("_modelTemplate") && gun->_modelTemplate.empty()) r.Fail("_modelTemplate", "missing template name");
    // The range above admits 0 because a gun without rapidFire needs no cooldown; only the
    // combination is refused.
    if (gun->rapidFire && gun->rapidFireCooldown <= 0.0f) r.Fail("rapidFireCooldown", "a rapid-fire gun needs a time between shots above 0");
    // Together with the next check this ties the two fields both ways: shotgunBehavior needs 1
    // pellet or more, and without it the count must be 0. A gun with 8 pellets and no
    // shotgunBehavior is refused, not silently treated as a single shot.
    if (gun->shotgunBehavior && gun->shotgunPellets < 1) r.Fail("shotgunPellets", "a shotgun fires at least one pellet");
    if (!gun->shotgunBehavior && gun->shotgunPellets != 0) r.Fail("shotgunPellets", "only a gun with shotgunBehavior fires pellets");
    if (gun->_maxAmmo < 1) r.Fail("_maxAmmo", "the magazine holds at least one shot");
    if (gun->_reloadTime < 0.0f) r.Fail("_reloadTime", "must be 0 or more");
    return gun;
}

// Checks what holds for any projectile. Whether ammoType, gunType and playerShoted suit the place
// in the file is left to LoadProjectiles, since the answer differs between the grid and the
// monsters' list. Like ReadGun, it returns an object even after errors.
std::unique_ptr<ProjectileSettings> ReadProjectile(const Json& object, const std::string& record, Errors& errors) {
    auto p = std::make_unique<ProjectileSettings>();
    RecordReader r(errors, kProjectilesFile, record, object);
    r.GetEnum("ammoType", p->ammoType, ProjectileSettings::TryParseAmmoType, ProjectileSettings::AmmoTypeName, true);
    r.GetEnum("gunType", p->gunType, ProjectileSettings::TryParseGunType, ProjectileSettings::GunTypeName, true);
    r.Get("name", p->name, true);
    r.Get("muzzleflare", p->muzzleflare);
    r.Get("bombTemplate", p->bombTemplate, true);
    r.Get("muzzleflareExtra", p->muzzleflareExtra);
    r.Get("min", p->min, {0.0f, 100000.0f});
    r.Get("max", p->max, {0.0f, 100000.0f});
    r.Get("shellTemplate", p->shellTemplate);
    r.Get("reloadShellTemplate", p->reloadShellTemplate);
    r.Get("hasMuzzleFlare", p->hasMuzzleFlare);
    r.Get("hasShells", p->hasShells);
    r.Get("playerShoted", p->playerShoted);
    r.Finish();

    if (r.Has("name") && p->name.empty()) r.Fail("name", "must not be empty");
    if (r.Has("bombTemplate") && p->bombTemplate.empty()) r.Fail("bombTemplate", "missing template name");
    // Template names are demanded only when the matching flag is set, so a projectile without a
    // flash or shells may leave them blank.
    if (p->hasMuzzleFlare && p->muzzleflare.empty()) r.Fail("muzzleflare", "missing template name (hasMuzzleFlare is set)");
    if (p->hasShells && p->shellTemplate.empty()) r.Fail("shellTemplate", "missing template name (hasShells is set)");
    // The extra flashes are checked whatever hasMuzzleFlare says, and each blank entry is reported
    // with its position.
    for (std::size_t i = 0; i < p->muzzleflareExtra.size(); ++i) {
        if (p->muzzleflareExtra[i].empty()) r.Fail("muzzleflareExtra", "entry " + std::to_string(i) + ": missing template name");
    }
    // Equal bounds are allowed and mean one fixed force. Bounds of 300 and 200 fail here; 0 and 0
    // pass here but fail the next check.
    if (p->min > p->max) r.Fail("min", "the launch force's lower bound is above its upper bound");
    if (p->max <= 0.0f) r.Fail("max", "the projectile needs a launch force above 0");
    return p;
}

}  // namespace

// The player's guns are tied to their position in the list, while the launchers are told apart by
// name. The two lists are handled separately, so a missing one does not keep the other from
// loading.
void LoadGuns(const std::filesystem::path& dir, ContentPack& pack, Errors& errors) {
    Json root;
    if (!ReadJsonFile(dir, kGunsFile, root, errors)) return;
    RecordReader top(errors, kGunsFile, "", root);
    const Json* guns = top.Array("guns", true);
    const Json* monsterGuns = top.Array("monsterGuns");
    top.Finish();
    if (guns != nullptr) {
        // The count is checked once, then the entries are read anyway, so one run also shows the
        // faults inside them.
        if (guns->size() != static_cast<std::size_t>(G::GunTypeCount)) {
            errors.push_back({kGunsFile, "", "guns", "one gun per gun type (pistol, shotgun, assault rifle, sniper rifle), found " +
                                                         std::to_string(guns->size())});
        }
        for (std::size_t i = 0; i < guns->size(); ++i) {
            const Json& o = (*guns)[i];
            // The name is taken from the raw object for use in messages, and only if it is text;
            // any other shape gives an empty label and leaves the complaint to ReadGun.
            const std::string label = o.is_object() && o.contains("_name") && o["_name"].is_string() ? o["_name"].get<std::string>() : "";
            const std::string record = RecordName("guns", i, label);
            auto gun = ReadGun(o, record, errors);
            // Position and _index must agree. If the guns at positions 1 and 2 are swapped without
            // changing _index, both are reported.
            if (gun->_index != static_cast<int>(i)) {
                errors.push_back({kGunsFile, record, "_index", "the gun at position " + std::to_string(i) +
                                                                   " must have _index " + std::to_string(i) + ", got " +
                                                                   std::to_string(gun->_index)});
            }
            pack.guns.push_back(std::move(gun));
        }
    }
    if (monsterGuns != nullptr) {
        // Launchers are looked up by name when LoadMonsters runs, so a second one with the same
        // name would make that lookup ambiguous. The player's guns are not in this set.
        std::set<std::string> names;
        for (std::size_t i = 0; i < monsterGuns->size(); ++i) {
            const Json& o = (*monsterGuns)[i];
            const std::string label = o.is_object() && o.contains("_name") && o["_name"].is_string() ? o["_name"].get<std::string>() : "";
            const std::string record = RecordName("monsterGuns", i, label);
            auto gun = ReadGun(o, record, errors);
            if (!names.insert(gun->_name).second) errors.push_back({kGunsFile, record, "_name", Quoted(gun->_name) + " is used twice"});
            // A launcher typed as a player gun would fire that gun's sounds and report its damage as the player's.
            if (gun->_index < kFirstMonsterGunType) {
                errors.push_back({kGunsFile, record, "_index",
                                  "a monster launcher needs a monster type (" + std::to_string(kFirstMonsterGunType) +
                                      " or more, usually 200 for a thrown projectile), got " + std::to_string(gun->_index)});
            }
            pack.monsterGuns.push_back(std::move(gun));
        }
    }
}

// Fills three lists: projectiles owns the objects, while projectileGrid and monsterProjectiles
// hold plain pointers to them. The grid is addressed by ammunition type first and gun type second,
// so the order in the file matters.
void LoadProjectiles(const std::filesystem::path& dir, ContentPack& pack, Errors& errors) {
    Json root;
    if (!ReadJsonFile(dir, kProjectilesFile, root, errors)) return;
    RecordReader top(errors, kProjectilesFile, "", root);
    const Json* grid = top.Array("grid", true);
    const Json* monsters = top.Array("monsters");
    top.Finish();
    std::set<std::string> names;
    // Hands ownership to the pack and returns the plain pointer for the grid or the monsters'
    // list. The pointer survives growth of the vector, because growing moves the unique_ptr and
    // not the projectile it owns. Removing an entry from pack.projectiles would leave those
    // pointers dangling.
    const auto keep = [&](std::unique_ptr<ProjectileSettings> p, const std::string& record) {
        // The set covers the grid and the monsters together, so a monster's projectile cannot
        // reuse a grid name unnoticed. Blank names are skipped so that they are not reported as
        // repeats.
        if (!p->name.empty() && !names.insert(p->name).second) {
            errors.push_back({kProjectilesFile, record, "name", Quoted(p->name) + " is used twice"});
        }
        pack.projectiles.push_back(std::move(p));
        return pack.projectiles.back().get();
    };

    if (grid != nullptr) {
        if (grid->size() != static_cast<std::size_t>(G::AmmoTypeCount)) {
            errors.push_back({kProjectilesFile, "", "grid", "one row per ammunition type (bullet, laser, plasma), found " +
                                                                std::to_string(grid->size())});
        }
        for (std::size_t a = 0; a < grid->size(); ++a) {
            const std::string rowName = RecordName("grid", a);
            RecordReader row(errors, kProjectilesFile, rowName, (*grid)[a]);
            // Given a definite starting value because it is compared below even if the row's
            // "ammo" could not be read.
            auto ammo = ProjectileSettings::AmmoType::Bullet;
            row.GetEnum("ammo", ammo, ProjectileSettings::TryParseAmmoType, ProjectileSettings::AmmoTypeName, true);
            const Json* guns = row.Array("guns", true);
            row.Finish();
            // The row number serves as the ammunition's number, so the rows must follow the enum's
            // order.
            if (static_cast<int>(ammo) != static_cast<int>(a)) {
                row.Fail("ammo", "row " + std::to_string(a) + " must be " +
                                     ProjectileSettings::AmmoTypeName(static_cast<ProjectileSettings::AmmoType>(a)));
            }
            std::vector<ProjectileSettings*> cells;
            if (guns != nullptr) {
                if (guns->size() != static_cast<std::size_t>(G::GunTypeCount)) {
                    row.Fail("guns", "one projectile per gun type, found " + std::to_string(guns->size()));
                }
                for (std::size_t g = 0; g < guns->size(); ++g) {
                    const std::string record = rowName + " guns[" + std::to_string(g) + "]";
                    auto p = ReadProjectile((*guns)[g], record, errors);
                    // Each cell repeats its row's ammunition and its column's gun type, and both
                    // must agree with where it stands. In row 1, column 2, the projectile must
                    // have the ammoType of row 1 and the gunType numbered 2.
                    if (p->ammoType != ammo) errors.push_back({kProjectilesFile, record, "ammoType", "must match the row's ammunition"});
                    if (static_cast<int>(p->gunType) != static_cast<int>(g)) {
                        errors.push_back({kProjectilesFile, record, "gunType",
                                          "column " + std::to_string(g) + " must be " +
                                              ProjectileSettings::GunTypeName(static_cast<ProjectileSettings::GunType>(g))});
                    }
                    if (!p->playerShoted) errors.push_back({kProjectilesFile, record, "playerShoted", "the player's projectiles are player shots"});
                    // Comes after the checks because the move leaves p null.
                    cells.push_back(keep(std::move(p), record));
                }
            }
            // A row without a "guns" list is added empty, so the rows after it keep their
            // ammunition number as their index.
            pack.projectileGrid.push_back(std::move(cells));
        }
    }
    if (monsters != nullptr) {
        for (std::size_t i = 0; i < monsters->size(); ++i) {
            const std::string record = RecordName("monsters", i);
            auto p = ReadProjectile((*monsters)[i], record, errors);
            if (p->playerShoted) errors.push_back({kProjectilesFile, record, "playerShoted", "a monster's projectile is not a player shot"});
            // This refuses the player's gun types as well, since in the grid those are numbered by
            // column from 0.
            if (static_cast<int>(p->gunType) < 100) {
                errors.push_back({kProjectilesFile, record, "gunType", "a monster's projectile reports a monster source (MonsterGun_0)"});
            }
            // The projectile goes into the owning list too, next to those of the grid; this list
            // only points at it.
            pack.monsterProjectiles.push_back(keep(std::move(p), record));
        }
    }
}

}  // namespace VeldmarkStudio::Brannock::Content::Detail
