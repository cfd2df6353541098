#pragma once
// What a shot is made of for one (ammunition, gun) pair of the player or one ranged monster:
// projectile, muzzle flares and shells (templates by name) and the launch force.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace VeldmarkStudio::Brannock {

class ProjectileSettings {
public:
    // The kind of source reported with every damage.
    enum class GunType : std::int32_t {
        Pistol = 0,
        Shotgun = 1,
        AssaultRifle = 2,
        SniperRifle = 3,
        MonsterMelee_0 = 100,
        MonsterGun_0 = 200,
        Global_0 = 300,
        Explosion_0 = 400,
    };
    enum class AmmoType : std::int32_t { Bullet = 0, Laser = 1, Plasma = 2, MonsterAmmo_0 = 100 };

    // Fields in declaration order.
    AmmoType ammoType = AmmoType::Bullet;
    GunType gunType = GunType::Pistol;
    std::string name;
    std::string muzzleflare;
    std::string bombTemplate;  // must carry the exploding projectile and be poolable
    std::vector<std::string> muzzleflareExtra;
    float min = 0.0f;  // launch force bounds
    float max = 0.0f;
    std::string shellTemplate;
    std::string reloadShellTemplate;
    bool hasMuzzleFlare = true;
    bool hasShells = true;
    bool playerShoted = true;

    [[nodiscard]] static std::string GunTypeName(GunType t);
    // The enumerator's name, or "" for a value without one (no allocation).
    [[nodiscard]] static std::string_view GunTypeNameView(GunType t);
    [[nodiscard]] static std::string_view AmmoTypeNameView(AmmoType t);
    [[nodiscard]] static bool TryParseGunType(std::string_view name, GunType& out);
    [[nodiscard]] static std::string AmmoTypeName(AmmoType t);
    [[nodiscard]] static bool TryParseAmmoType(std::string_view name, AmmoType& out);
};

}  // namespace VeldmarkStudio::Brannock
