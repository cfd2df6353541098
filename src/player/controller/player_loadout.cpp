/*
 * Equips a finished player: the body first, then the gun and ammunition.
 */
#include "player/controller/player_loadout.h"

#include "cards/card_setting.h"
#include "platform/runtime/game_object.h"
#include "player/controller/player_controller.h"
#include "player/controller/player_template.h"
#include "player/weapons/weapon_requester.h"

namespace VeldmarkStudio::Brannock {

void EquipGun(PlayerController& player, const CardSetting& weapon, const CardSetting& ammo) {
    auto* swaper = player.GetComponent<Player::WeaponAndAmmoSwaper>();
    auto* requester = player.GetComponent<WeaponRequester>();
    if (swaper == nullptr || requester == nullptr) return;
    swaper->Swap(weapon, ammo);
    // Read after Swap, which may have changed the gun; the controller keeps a plain pointer, and
    // its Reload acts on whatever is set here.
    player.Gun = requester->Gun;
}

// Character card 305 gives body index 5. ShowCharacter ignores an index that has no body.
void EquipPlayer(PlayerController& player, const CardSetting& weapon, const CardSetting& ammo, const CardSetting& character) {
    // The gun hand moves with the body, so the body comes first.
    ShowCharacter(player, static_cast<int>(character.Type()) - 300);
    EquipGun(player, weapon, ammo);
}

}  // namespace VeldmarkStudio::Brannock
