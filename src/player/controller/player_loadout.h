#pragma once
// What the stage does with a freshly made player before play: the selected character's body, the
// selected gun with the selected ammunition in its hand, and the gun handed to the controller.
// Also how the development scene switches gun, ammunition or character during play.
namespace VeldmarkStudio::Brannock {

class CardSetting;
class PlayerController;

// Character card types 300-313, gun cards 100-103, ammunition cards 200-202.
void EquipPlayer(PlayerController& player, const CardSetting& weapon, const CardSetting& ammo, const CardSetting& character);
// The gun and ammunition alone (the body stays).
void EquipGun(PlayerController& player, const CardSetting& weapon, const CardSetting& ammo);

}  // namespace VeldmarkStudio::Brannock
