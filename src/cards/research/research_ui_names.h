#pragma once
// Object names of the research screens that players (and the bot) press, and the registered
// templates of their popups. Stable: tests, the bot and the lobby find the buttons by them.
#include <string>

namespace VeldmarkStudio::Brannock::ResearchUi {

// Templates (registered by RegisterCardResearchTemplates).
inline constexpr const char* kCollectionPopupTemplate = "Card Info Popup";
inline constexpr const char* kResearchPopupTemplate = "Card Research Info Popup";
inline constexpr const char* kResultPopupTemplate = "Card Upgrade Result Popup";
inline constexpr const char* kSlotAddPopupTemplate = "Notify Upgrade Slot Add Popup";
inline constexpr const char* kCancelPopupTemplate = "Notify Cancel Upgrade Popup";

// The lobby's button that opens the collection.
inline constexpr const char* kOpenCollectionButton = "Card Collection Button";
// Grid cells: kCardItemPrefix + the cell's index (0 is the first card of the collection).
inline constexpr const char* kCardItemPrefix = "Card Item ";
[[nodiscard]] inline std::string CardItemName(int index) { return kCardItemPrefix + std::to_string(index); }
// The selected-card panel's buttons (its button objects 0, 1 and 2).
inline constexpr const char* kPanelResearchButton = "Card Research Button";
inline constexpr const char* kPanelCancelButton = "Card Cancel Research Button";
inline constexpr const char* kPanelMaxButton = "Card Max Level Button";
inline constexpr const char* kCollectionCloseButton = "Card Collection Close Button";
// The research popup's buttons.
inline constexpr const char* kResearchByCoinButton = "Research By Coin Button";
inline constexpr const char* kResearchByGemButton = "Research By Gem Button";
inline constexpr const char* kResearchByGambleButton = "Research By Gamble Button";
inline constexpr const char* kResearchCancelButton = "Research Cancel Button";
inline constexpr const char* kResearchCloseButton = "Research Close Button";
// The coin and gem confirmations the research popup opens: their Yes buttons are the shop's
// kNotifyCoinUpgradeYesButton and kNotifyGemUpgradeYesButton (economy/ui_notify_upgrade_popup.h).
inline constexpr const char* kCoinConfirmNoButton = "Coin Research No Button";
inline constexpr const char* kGemConfirmNoButton = "Gem Research No Button";
// Research slots: the buy button beside the slot count, and the purchase's Yes.
inline constexpr const char* kBuySlotButton = "Buy Research Slot Button";
inline constexpr const char* kSlotAddYesButton = "Research Slot Yes Button";
inline constexpr const char* kSlotAddNoButton = "Research Slot No Button";
// The cancel confirmation's Yes and No.
inline constexpr const char* kCancelYesButton = "Cancel Research Yes Button";
inline constexpr const char* kCancelNoButton = "Cancel Research No Button";
// The result popup's OK (confirms a finished research).
inline constexpr const char* kResultOkButton = "Research Result OK Button";

}  // namespace VeldmarkStudio::Brannock::ResearchUi
