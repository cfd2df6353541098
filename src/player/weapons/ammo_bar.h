#pragma once
// The magazine as the bar over the player shows it, refreshed on every shot.
#include "platform/runtime/component.h"
#include "player/weapons/weapon_interfaces.h"

namespace VeldmarkStudio::Brannock {

class AmmoBar final : public Engine::Component {
public:
    IGunStat* GunStat = nullptr;
    int ammo = 10;
    int maxAmmo = 10;

    [[nodiscard]] int Ammo() const { return ammo; }
    [[nodiscard]] int MaxAmmo() const { return maxAmmo; }
    void UpdateInfo();
};

}  // namespace VeldmarkStudio::Brannock
