#pragma once
// The start-up services on the title screen: the gate, the account service and the advertising
// components, and where the gate leads while there is no lobby.
#include <string>

#include "economy/services/robby_entrance.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Brannock::App {

// The title's objects these pieces show and hide, by name.
inline constexpr const char* kTitleMenuObject = "Development";
inline constexpr const char* kLoadIndicatorObject = "LoadIndicator";
// The notice shown when the cloud record cannot be reached, and its button.
inline constexpr const char* kCloudNoticeTemplate = "CloudNoticePopup";
inline constexpr const char* kCloudNoticeOkButton = "OK Button";

// Stands in for the lobby until it exists: the gate's way on shows the title's menu. The lobby
// replaces this component with a scene transition to "1.Brannock-Robby" on the gate's object.
class TitleMenuAsRobby final : public Engine::Component, public VeldmarkStudio::Brannock::IRobbyEntrance {
public:
    // The title's menu, hidden while the services sign in.
    Engine::Ref<Engine::GameObject> Menu;
    void EnterRobby() override;
};

// Adds the start-up services to the title scene being built (each keeps one instance for the
// whole run, so a later title reuses the first ones). `adsAppKey` comes from the configuration.
void AddStartUpServices(const std::string& adsAppKey);

}  // namespace Brannock::App
