/*
 * Keeps the held cards in HasCards and copies the latest gun's and ammunition's type and value
 * into fields. AddCard switches off the held cards of the incoming card's family, stacks or
 * appends the card, and ends in SetWeaponAndAmmo. Instance is the component that woke last;
 * OnDestroy clears it only if it still points at itself.
 */
#include "cards/card_manager.h"

#include "cards/card_setting.h"
#include "platform/log/log.h"

namespace VeldmarkStudio::Brannock {

CardManager* CardManager::Instance = nullptr;

void CardManager::Awake() { Instance = this; }

void CardManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CardManager::AddCard(CardSetting* card) {
    if (card == nullptr) return;
    card->SetIsActivate(true);
    int low = -1;
    int high = -1;
    if (CardSetting::IsGunCard(card->type)) {
        low = 100;
        high = 199;
    } else if (CardSetting::IsAmmoCard(card->type)) {
        low = 200;
        high = 299;
    } else if (CardSetting::IsCharacterCard(card->type)) {
        low = 300;
        high = 399;
    }
    if (low >= 0) {
        for (CardSetting* held : HasCards) {
            const int t = static_cast<int>(held->type);
            if (t < low || t > high) continue;
            held->SetIsActivate(false);
            Engine::Debug::Log("value name = " + held->name);
        }
    }
    CardSetting* same = nullptr;
    for (CardSetting* held : HasCards) {
        if (held->Equals(*card)) {
            same = held;
            break;
        }
    }
    // On a match the held object takes the stack and the new pointer is not stored. It is switched
    // on again because the family loop above may just have switched it off.
    if (same != nullptr) {
        same->SetStackCount(same->stackCount + 1);
        same->SetIsActivate(true);
        Engine::Debug::Log("1 활성 카드 = " + CardSetting::TypeName(card->type));
    } else {
        HasCards.push_back(card);
        Engine::Debug::Log("2 활성 카드 = " + CardSetting::TypeName(card->type));
    }
    SetWeaponAndAmmo(PlayerWeapon, PlayerAmmo, *card);
}

void CardManager::SetWeaponAndAmmo(CardProperty::PropertyType& weapon, CardProperty::PropertyType& ammo,
                                   const CardSetting& card) {
    if (CardSetting::IsGunCard(card.type)) {
        // The cast keeps the number, so a gun's card type and property type must share values.
        weapon = static_cast<CardProperty::PropertyType>(card.type);
        WeaponDamage = static_cast<float>(card.value);
    } else if (CardSetting::IsAmmoCard(card.type)) {
        ammo = static_cast<CardProperty::PropertyType>(card.type);
        AmmoDamage = static_cast<float>(card.value);
    }
}

}  // namespace VeldmarkStudio::Brannock
