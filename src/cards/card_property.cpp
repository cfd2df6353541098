/*
 * Works out a property's value at a card level and writes it into the description text. The four
 * description methods choose the figures, for one level, the next level or a stack, and Compose
 * inserts them for all four. Converting a type to its name and back uses one table.
 */
#include "cards/card_property.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/text/enum_names.h"
#include "platform/text/text.h"

namespace VeldmarkStudio::Brannock {

namespace {

using PT = CardProperty::PropertyType;

// The count in the type must match the rows. A new property type needs a row here to be known to
// both TypeName and TryParseType.
constexpr Engine::Text::EnumNames<PT, 33> kTypeNames{{
    {PT::AttackSpeed, "AttackSpeed"},
    {PT::MagazineCapacity, "MagazineCapacity"},
    {PT::CriticalDamage, "CriticalDamage"},
    {PT::CriticalChance, "CriticalChance"},
    {PT::MaxHP, "MaxHP"},
    {PT::AirStrikeDamage, "AirStrikeDamage"},
    {PT::AngerRecharge, "AngerRecharge"},
    {PT::Coin, "Coin"},
    {PT::XP, "XP"},
    {PT::ChangeCharacter, "ChangeCharacter"},
    {PT::ChangeWeapon, "ChangeWeapon"},
    {PT::ChangeAmmoType, "ChangeAmmoType"},
    {PT::NamedZombieDamage, "NamedZombieDamage"},
    {PT::GeneralZombieDamage, "GeneralZombieDamage"},
    {PT::PistolDamage, "PistolDamage"},
    {PT::ShotgunDamage, "ShotgunDamage"},
    {PT::AssaultRifleDamage, "AssaultRifleDamage"},
    {PT::SniperRifleDamage, "SniperRifleDamage"},
    {PT::AllWeaponDamage, "AllWeaponDamage"},
    {PT::BulletAmmoDamage, "BulletAmmoDamage"},
    {PT::LaserAmmoDamage, "LaserAmmoDamage"},
    {PT::PlasmaAmmoDamage, "PlasmaAmmoDamage"},
    {PT::AllAmmoDamage, "AllAmmoDamage"},
    {PT::PistolDamageResistance, "PistolDamageResistance"},
    {PT::ShotgunDamageResistance, "ShotgunDamageResistance"},
    {PT::AssaultRifleDamageResistance, "AssaultRifleDamageResistance"},
    {PT::SniperRifleDamageResistance, "SniperRifleDamageResistance"},
    {PT::AllWeaponDamageResistance, "AllWeaponDamageResistance"},
    {PT::BulletAmmoDamageResistance, "BulletAmmoDamageResistance"},
    {PT::LaserAmmoDamageResistance, "LaserAmmoDamageResistance"},
    {PT::PlasmaAmmoDamageResistance, "PlasmaAmmoDamageResistance"},
    {PT::AllAmmoDamageResistance, "AllAmmoDamageResistance"},
    {PT::AirStrikeDamageResistance, "AirStrikeDamageResistance"},
}};

}  // namespace

std::int32_t CardProperty::GetValueByUpdatedLevel(int cardLevel) const {
    // nearbyint rounds halves to even in the default rounding mode.
    const float growth = increasedValuePerLevelUp * static_cast<float>(cardLevel);
    // Only the growth is rounded, not the sum. With value 10 and 2.5 per level, level 1 grows by
    // 2.5, rounded to 2, and gives 12; level 3 grows by 7.5, rounded to 8, and gives 18.
    return value + static_cast<std::int32_t>(std::nearbyint(growth));
}

std::string CardProperty::Compose(std::string_view shown, std::string_view tail) const {
    const std::size_t slash = descripsion.find('/');
    // The marker is "/d", and only the first slash is looked at. "Damage +/d%" with "12.5" becomes
    // "Damage +12.5%", and the tail follows at the very end. If that slash is missing, last or
    // followed by another letter, the text comes back unchanged and the tail is dropped.
    if (slash == std::string::npos || slash + 1 >= descripsion.size() || descripsion[slash + 1] != 'd') {
        return descripsion;
    }
    std::string out;
    out.reserve(descripsion.size() + shown.size() + tail.size());
    out.append(descripsion, 0, slash);
    out.append(shown);
    out.append(descripsion, slash + 2);
    out.append(tail);
    return out;
}

std::string CardProperty::GetCompletedDescripsion(int cardLevel) const {
    return Compose(Engine::Text::OneDecimal(LevelValue(cardLevel)), {});
}

std::string CardProperty::GetCompletedDescripsionForUpgradeInfo(int cardLevel) const {
    // The percent sign here belongs to the next level's figure; one after the current figure has
    // to come from the description.
    const std::string tail = " -> " + Engine::Text::General(LevelValue(cardLevel + 1)) + "%";
    return Compose(Engine::Text::OneDecimal(LevelValue(cardLevel)), tail);
}

std::string CardProperty::GetSelectedCardDescripsion(int cardLevel, int stack) const {
    const float x = LevelValue(cardLevel);
    // A negative base value is shown for one card, with no stacking and no next figure. Otherwise
    // a level value of 5 with stack 2 shows 10 now and 15 next.
    if (value < 0) return Compose(Engine::Text::OneDecimal(x), {});
    const std::string tail = " -> " + Engine::Text::General(x * static_cast<float>(stack + 1)) + "%";
    return Compose(Engine::Text::OneDecimal(x * static_cast<float>(stack)), tail);
}

std::string CardProperty::GetSelectedCardDescripsionNoNextValue(int cardLevel, int stack) const {
    const float x = LevelValue(cardLevel);
    return Compose(Engine::Text::OneDecimal(value < 0 ? x : x * static_cast<float>(stack)), {});
}

std::string CardProperty::TypeName(PropertyType t) { return Engine::Text::NameOf(kTypeNames, t); }

bool CardProperty::TryParseType(std::string_view name, PropertyType& out) {
    return Engine::Text::ParseName(kTypeNames, name, out);
}

}  // namespace VeldmarkStudio::Brannock
