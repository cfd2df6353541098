#pragma once
// The character, gun and ammunition cards a map's rounds may offer (content; the lists point at
// the collection's card assets).
#include <vector>

namespace VeldmarkStudio::Brannock {

class CardSetting;

namespace Card::Set {

class Setting {
public:
    std::vector<CardSetting*> character;
    std::vector<CardSetting*> weapon;
    std::vector<CardSetting*> ammo;

    [[nodiscard]] const std::vector<CardSetting*>& Character() const { return character; }
    [[nodiscard]] const std::vector<CardSetting*>& Weapon() const { return weapon; }
    [[nodiscard]] const std::vector<CardSetting*>& Ammo() const { return ammo; }
};

}  // namespace Card::Set
}  // namespace VeldmarkStudio::Brannock
