#pragma once
// The card choice popup between rounds, built in code for stage scenes without authored screens:
// its template (opened by the stage's card popup opener) and generated pictures for the cards.
#include <array>
#include <memory>
#include <vector>

namespace Engine {
class World;
}

namespace VeldmarkStudio::Brannock {

class CardSetting;

inline constexpr const char* kRoundCardPopupTemplate = "InGameCardSelectPopup";

// Object names, for lookups and for the bot's presses.
inline constexpr std::array<const char*, 6> kCardSlotSelectButtonNames{
    "Card Slot 1 Select", "Card Slot 2 Select", "Card Slot 3 Select",
    "Card Slot 4 Select", "Card Slot 5 Select", "Card Slot 6 Select"};
inline constexpr std::array<const char*, 6> kCardSlotAddButtonNames{
    "Card Slot 1 Add", "Card Slot 2 Add", "Card Slot 3 Add", "Card Slot 4 Add", "Card Slot 5 Add", "Card Slot 6 Add"};
inline constexpr const char* kCharacterLeftButtonName = "Character Left Button";
inline constexpr const char* kCharacterRightButtonName = "Character Right Button";
inline constexpr const char* kWeaponLeftButtonName = "Weapon Left Button";
inline constexpr const char* kWeaponRightButtonName = "Weapon Right Button";
inline constexpr const char* kAmmoLeftButtonName = "Ammo Left Button";
inline constexpr const char* kAmmoRightButtonName = "Ammo Right Button";
inline constexpr const char* kRoundCardOkButtonName = "Card Popup OK Button";

// A generated picture for every card whose sprite the world does not have: a rounded tile in the
// card family's colour with the title's initials.
void RegisterCardSprites(Engine::World& world, const std::vector<std::unique_ptr<CardSetting>>& cards);
// Registers the popup template (once per world) and the cards' pictures.
void RegisterRoundCardPopup(Engine::World& world, const std::vector<std::unique_ptr<CardSetting>>& cards);

}  // namespace VeldmarkStudio::Brannock
