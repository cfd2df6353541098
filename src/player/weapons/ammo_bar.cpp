/*
 * Copies the gun record's ammunition figures, or keeps the old ones without a record.
 */
#include "player/weapons/ammo_bar.h"

namespace VeldmarkStudio::Brannock {

void AmmoBar::UpdateInfo() {
    if (GunStat == nullptr) return;
    ammo = GunStat->CurrentAmmo();
    maxAmmo = GunStat->MaxAmmo();
}

}  // namespace VeldmarkStudio::Brannock
