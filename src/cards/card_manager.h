#pragma once
// A scene component that keeps an active hand of cards: one gun, one ammunition and one
// character at a time, upgrade cards stacking. No other component calls it.
#include <vector>

#include "cards/card_property.h"
#include "platform/runtime/component.h"

namespace VeldmarkStudio::Brannock {

class CardSetting;
class ICard;

class CardManager : public Engine::Component {
public:
    static CardManager* Instance;

    std::vector<CardSetting*> CardsSelectedInRobby;
    std::vector<CardSetting*> HasCards;
    CardProperty::PropertyType PlayerWeapon = CardProperty::PropertyType::PistolDamage;
    CardProperty::PropertyType PlayerAmmo = CardProperty::PropertyType::BulletAmmoDamage;
    float WeaponDamage = 0.0f;
    float AmmoDamage = 0.0f;
    float HealthPoint = 0.0f;
    float DefaultCriticalProbabilityRate = 10.0f;

    // Activates the card; a gun, ammunition or character card first deactivates the others of its
    // family; a card already held stacks, a new one is appended.
    void AddCard(CardSetting* card);
    // Remembers a gun card's type and value as the weapon, an ammunition card's as the ammunition.
    void SetWeaponAndAmmo(CardProperty::PropertyType& weapon, CardProperty::PropertyType& ammo, const CardSetting& card);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<ICard*> cards;  // declared for the card views; stays empty
};

}  // namespace VeldmarkStudio::Brannock
