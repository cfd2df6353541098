#pragma once
// Internal to the content loader: one reader per file of the pack. Each fills its part of the pack
// and appends every fault it finds; records that refer to others are read after them.
#include <filesystem>
#include <vector>

#include "content/content_loader.h"
#include "content/json_reader.h"

namespace VeldmarkStudio::Brannock::Content::Detail {

// The files of a pack.
inline constexpr const char* kCardsFile = "cards.json";
inline constexpr const char* kMonstersFile = "monsters.json";
inline constexpr const char* kMapsFile = "maps.json";
inline constexpr const char* kGunsFile = "guns.json";
inline constexpr const char* kProjectilesFile = "projectiles.json";
inline constexpr const char* kItemsFile = "items.json";
inline constexpr const char* kProductsFile = "products.json";
inline constexpr const char* kPlayerFile = "player.json";
inline constexpr const char* kResearchSlotsFile = "research_slots.json";

using Errors = std::vector<ContentError>;

void LoadCards(const std::filesystem::path& dir, ContentPack& pack, Errors& errors);
void LoadGuns(const std::filesystem::path& dir, ContentPack& pack, Errors& errors);
void LoadProjectiles(const std::filesystem::path& dir, ContentPack& pack, Errors& errors);
void LoadMonsters(const std::filesystem::path& dir, ContentPack& pack, Errors& errors);
void LoadMaps(const std::filesystem::path& dir, ContentPack& pack, Errors& errors);
void LoadItems(const std::filesystem::path& dir, ContentPack& pack, Errors& errors);
void LoadProducts(const std::filesystem::path& dir, ContentPack& pack, Errors& errors);
void LoadPlayer(const std::filesystem::path& dir, ContentPack& pack, Errors& errors);
void LoadResearchSlots(const std::filesystem::path& dir, ContentPack& pack, Errors& errors);

// Which effect types a record may carry.
enum class EffectOwner { Card, Monster };
// Reads one effect record (`record` names it in messages) into a new asset of the pack.
CardProperty* ReadProperty(const Json& object, const std::string& file, const std::string& record, EffectOwner owner,
                           ContentPack& pack, Errors& errors);

}  // namespace VeldmarkStudio::Brannock::Content::Detail
