#pragma once
// Stable object names of the lobby's buttons and popups, for the scene content, the keyboard
// shortcuts, tests and the bot that plays the game through its buttons.
namespace VeldmarkStudio::Brannock::LobbyNames {

inline constexpr const char* kSceneName = "1.Brannock-Robby";
inline constexpr const char* kCanvas = "Lobby Canvas";

// The start button, and the boost beside it.
inline constexpr const char* kStartButton = "Start Button";
inline constexpr const char* kBoostButton = "Boost Button";
// The map chooser's arrows.
inline constexpr const char* kMapLeftButton = "Map Left Button";
inline constexpr const char* kMapRightButton = "Map Right Button";
// The round chooser's single and big steps.
inline constexpr const char* kRoundLeftButton = "Round Left Button";
inline constexpr const char* kRoundRightButton = "Round Right Button";
inline constexpr const char* kRoundBigLeftButton = "Round Big Left Button";
inline constexpr const char* kRoundBigRightButton = "Round Big Right Button";
// The top bar's shop buttons (the keys A and S press them too).
inline constexpr const char* kCoinsButton = "Coins Button";
inline constexpr const char* kGemsButton = "Gems Button";
inline constexpr const char* kEnergyButton = "Energy Button";

// The boost popup and its buttons.
inline constexpr const char* kBoostPopupTemplate = "UIBoostPopup";
inline constexpr const char* kBoostCoinButton = "Boost Coin Button";
inline constexpr const char* kBoostAdsButton = "Boost Ads Button";
inline constexpr const char* kBoostCloseButton = "Boost Close Button";
// The no-energy notice and its buttons.
inline constexpr const char* kNoEnergyPopupTemplate = "UINotifyNoEnergyPopup";
inline constexpr const char* kNoEnergyYesButton = "No Energy Yes Button";
inline constexpr const char* kNoEnergyNoButton = "No Energy No Button";

// Where the gun, ammunition and character choosers, the card collection button and the settings
// button go (their builders fill these).
inline constexpr const char* kChoosersSlot = "Choosers Slot";
inline constexpr const char* kSettingsButtonSlot = "Settings Button Slot";

}  // namespace VeldmarkStudio::Brannock::LobbyNames
