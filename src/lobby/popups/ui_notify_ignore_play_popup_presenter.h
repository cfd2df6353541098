#pragma once
// The popup offered when the start-up services did not answer in time: play without them, or quit.
#include <string_view>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine::UI {
class Text;
}

namespace VeldmarkStudio::Brannock {

class UINotifyIgnorePlayPopupPresenter final : public Engine::Component {
public:
    // The popup's view: its message text.
    struct ViewParts {
        Engine::Ref<Engine::UI::Text> Description;
    };
    ViewParts View;

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    // Goes on through the start-up gate.
    void ClickPlay();
    // Logs "종료" and quits the application.
    void ClickQuit();
    void UpdateInfo(std::string_view text);
};

// Registers the popup's template under kIgnorePlayPopupTemplate (once per world).
void RegisterIgnorePlayPopupTemplate();
inline constexpr const char* kIgnorePlayPopupTemplate = "UINotifyIgnorePlayPopup";
// The popup's buttons, by object name.
inline constexpr const char* kIgnorePlayButton = "Play Button";
inline constexpr const char* kIgnoreQuitButton = "Quit Button";

}  // namespace VeldmarkStudio::Brannock
