#pragma once
// The game's content pack: every record the designers author, read from one JSON file per kind
// (cards, monsters, maps with their schedules, guns, projectiles, field items, products, the player
// record and the research-slot prices). Records refer to each other by pointer; the pack owns them
// all at stable addresses, so moving the pack keeps every reference valid.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card_property.h"
#include "cards/card_set_setting.h"
#include "cards/card_setting.h"
#include "economy/item.h"
#include "monsters/monster_settings.h"
#include "player/gun_settings.h"
#include "player/player_config.h"
#include "player/projectile_settings.h"
#include "progression/item_setting.h"
#include "state/level_config.h"
#include "state/map_setting.h"

namespace VeldmarkStudio::Brannock::Content {

class ContentPack {
public:
    ContentPack() = default;
    ContentPack(ContentPack&&) noexcept = default;
    ContentPack& operator=(ContentPack&&) noexcept = default;
    ContentPack(const ContentPack&) = delete;
    ContentPack& operator=(const ContentPack&) = delete;

    // The directory the pack was read from.
    std::string directory;

    // Effect assets of the cards and the monsters (shared by every copy).
    std::vector<std::unique_ptr<CardProperty>> properties;
    // The collection, in collection order: upgrade cards 0-8, guns 9-12, ammunition 13-15,
    // characters 16-29.
    std::vector<std::unique_ptr<CardSetting>> cards;
    // One record per monster identity, in file order.
    std::vector<std::unique_ptr<MonsterSettings>> monsters;
    // The round-end card sets of the maps (and the sets kept with the schedules).
    std::vector<std::unique_ptr<Card::Set::Setting>> cardSets;
    // The maps in map-index order.
    std::vector<std::unique_ptr<Map::Setting>> maps;
    std::vector<LevelConfig> levelConfigs;
    // The player's guns by gun type (0 pistol .. 3 sniper rifle), then the throwing monsters'.
    std::vector<std::unique_ptr<GunSettings>> guns;
    std::vector<std::unique_ptr<GunSettings>> monsterGuns;
    // Every projectile record; projectileGrid[ammo][gun] picks the player's.
    std::vector<std::unique_ptr<ProjectileSettings>> projectiles;
    std::vector<std::vector<ProjectileSettings*>> projectileGrid;
    std::vector<ProjectileSettings*> monsterProjectiles;
    // Field items by item type number (coin, XP, gem).
    std::vector<std::unique_ptr<ItemSetting>> items;
    // The shop's products.
    std::vector<std::unique_ptr<Item>> products;
    PlayerConfig player;
    // Coin price of the research slot bought when k + 1 slots are open.
    std::vector<int> researchSlotPrices;

    // ---- Lookups (nullptr when absent).
    [[nodiscard]] CardSetting* FindCard(std::string_view name) const;
    [[nodiscard]] CardSetting* FindCard(CardSetting::CardType type) const;
    [[nodiscard]] MonsterSettings* FindMonster(MonsterSettings::MonsterID id) const;
    [[nodiscard]] Map::Setting* FindMap(std::string_view name) const;
    [[nodiscard]] GunSettings* FindMonsterGun(std::string_view name) const;
    [[nodiscard]] ProjectileSettings* FindProjectile(std::string_view name) const;
    // The player's projectile of (ammunition a, gun g).
    [[nodiscard]] ProjectileSettings* GetProjectileSettings(int ammoIndex, int gunIndex) const;

    // The collection as the lobby's card list holds it.
    [[nodiscard]] std::vector<CardSetting*> CardList() const;
    [[nodiscard]] std::vector<Map::Setting*> MapList() const;
};

}  // namespace VeldmarkStudio::Brannock::Content
