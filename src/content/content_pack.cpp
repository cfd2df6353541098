/*
 * Searches the pack's owning vectors and hands out raw pointers that the pack still owns, so a
 * result is valid only while its record stays in the pack. The Find methods scan from the front
 * and compare one key, so the first of two equal records wins. The list methods copy the pointers
 * in stored order, which keeps index i of a list the same record as index i of its vector.
 */
#include "content/content_pack.h"

#include <cstddef>

namespace VeldmarkStudio::Brannock::Content {

CardSetting* ContentPack::FindCard(std::string_view name) const {
    for (const auto& card : cards) {
        if (card->name == name) return card.get();
    }
    return nullptr;
}

CardSetting* ContentPack::FindCard(CardSetting::CardType type) const {
    for (const auto& card : cards) {
        if (card->type == type) return card.get();
    }
    return nullptr;
}

MonsterSettings* ContentPack::FindMonster(MonsterSettings::MonsterID id) const {
    for (const auto& monster : monsters) {
        if (monster->_monsterID == id) return monster.get();
    }
    return nullptr;
}

Map::Setting* ContentPack::FindMap(std::string_view name) const {
    for (const auto& map : maps) {
        if (map->name == name) return map.get();
    }
    return nullptr;
}

GunSettings* ContentPack::FindMonsterGun(std::string_view name) const {
    // Looks through the monsters' guns alone; a name that exists just in guns gives nullptr.
    for (const auto& gun : monsterGuns) {
        if (gun->_name == name) return gun.get();
    }
    return nullptr;
}

ProjectileSettings* ContentPack::FindProjectile(std::string_view name) const {
    for (const auto& p : projectiles) {
        if (p->name == name) return p.get();
    }
    return nullptr;
}

ProjectileSettings* ContentPack::GetProjectileSettings(int ammoIndex, int gunIndex) const {
    // The sign is tested before the cast, because -1 as a size_t would become a huge number.
    if (ammoIndex < 0 || static_cast<std::size_t>(ammoIndex) >= projectileGrid.size()) return nullptr;
    const auto& row = projectileGrid[static_cast<std::size_t>(ammoIndex)];
    // The bound is this row's own length, so rows may differ in size.
    if (gunIndex < 0 || static_cast<std::size_t>(gunIndex) >= row.size()) return nullptr;
    return row[static_cast<std::size_t>(gunIndex)];
}

std::vector<CardSetting*> ContentPack::CardList() const {
    std::vector<CardSetting*> list;
    list.reserve(cards.size());
    for (const auto& card : cards) list.push_back(card.get());
    return list;
}

std::vector<Map::Setting*> ContentPack::MapList() const {
    std::vector<Map::Setting*> list;
    list.reserve(maps.size());
    for (const auto& map : maps) list.push_back(map.get());
    return list;
}

}  // namespace VeldmarkStudio::Brannock::Content
