#pragma once
// The start-up services on the title screen: the gate, the account service and the advertising
// components, and the gate's way on to the lobby.
#include <string>


namespace Brannock::App {

// Where the gate leads once it opens.
inline constexpr const char* kGateSceneName = "1.Brannock-Robby";
// The title's object these pieces show and hide, by name.
inline constexpr const char* kLoadIndicatorObject = "LoadIndicator";
// The notice shown when the cloud record cannot be reached, and its button.
inline constexpr const char* kCloudNoticeTemplate = "CloudNoticePopup";
inline constexpr const char* kCloudNoticeOkButton = "OK Button";

// Adds the start-up services to the title scene being built (each keeps one instance for the
// whole run, so a later title reuses the first ones). `adsAppKey` comes from the configuration.
void AddStartUpServices(const std::string& adsAppKey);

}  // namespace Brannock::App
