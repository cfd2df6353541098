/*
 * Turns gun and ammunition enum values into text and back, with one constant table per enum. The
 * templates scan a table from the top, and the public functions only choose which table to scan.
 * The two directions are not symmetric: a value without a row can still be printed as its number,
 * but only the listed names can be parsed.
 */
#include "player/projectile_settings.h"

#include <array>
#include <utility>

namespace VeldmarkStudio::Brannock {

namespace {

using GT = ProjectileSettings::GunType;
using AT = ProjectileSettings::AmmoType;

// An enumerator without a row here prints as a number and cannot be parsed, so a new one needs a
// row and a larger array size.
constexpr std::array<std::pair<GT, std::string_view>, 8> kGunNames{{
    {GT::Pistol, "Pistol"},
    {GT::Shotgun, "Shotgun"},
    {GT::AssaultRifle, "AssaultRifle"},
    {GT::SniperRifle, "SniperRifle"},
    {GT::MonsterMelee_0, "MonsterMelee_0"},
    {GT::MonsterGun_0, "MonsterGun_0"},
    {GT::Global_0, "Global_0"},
    {GT::Explosion_0, "Explosion_0"},
}};

constexpr std::array<std::pair<AT, std::string_view>, 4> kAmmoNames{{
    {AT::Bullet, "Bullet"},
    {AT::Laser, "Laser"},
    {AT::Plasma, "Plasma"},
    {AT::MonsterAmmo_0, "MonsterAmmo_0"},
}};

template <class E, std::size_t N>
std::string NameOf(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
    for (const auto& [v, text] : names) {
        if (v == value) return std::string(text);
    }
    // For example, a gun value of 7 gives "7", which Parse does not accept back.
    return std::to_string(static_cast<std::int32_t>(value));
}

template <class E, std::size_t N>
std::string_view ViewOf(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
    for (const auto& [v, text] : names) {
        if (v == value) return text;
    }
    // The empty view is the caller's signal to fall back, as BuildSoundName does with the
    // allocating version.
    return {};
}

template <class E, std::size_t N>
bool Parse(const std::array<std::pair<E, std::string_view>, N>& names, std::string_view name, E& out) {
    for (const auto& [v, text] : names) {
        if (text == name) {
            out = v;
            return true;
        }
    }
    // On failure out keeps the caller's value. The match is exact, including case.
    return false;
}

}  // namespace

std::string ProjectileSettings::GunTypeName(GunType t) { return NameOf(kGunNames, t); }
bool ProjectileSettings::TryParseGunType(std::string_view name, GunType& out) { return Parse(kGunNames, name, out); }
std::string_view ProjectileSettings::GunTypeNameView(GunType t) { return ViewOf(kGunNames, t); }
std::string_view ProjectileSettings::AmmoTypeNameView(AmmoType t) { return ViewOf(kAmmoNames, t); }
std::string ProjectileSettings::AmmoTypeName(AmmoType t) { return NameOf(kAmmoNames, t); }
bool ProjectileSettings::TryParseAmmoType(std::string_view name, AmmoType& out) { return Parse(kAmmoNames, name, out); }

}  // namespace VeldmarkStudio::Brannock
