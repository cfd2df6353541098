/*
 * Opens the two stage popups through their own openers and hands back what the opener returns, or
 * null when no opener is set.
 */
#include "lobby/popups/popups_manager.h"

#include "platform/uikit/popup_opener.h"

namespace VeldmarkStudio::Brannock {

void PopupsManager::Awake() { Instance = this; }

void PopupsManager::OnDestroy() {
    // Leaves Instance alone if another manager has since taken it.
    if (Instance == this) Instance = nullptr;
}

Engine::UI::Popup* PopupsManager::OpenAgainPopup() {
    Engine::UI::PopupOpener* opener = InGameStageAgainPopupOpener.get();
    return opener != nullptr ? opener->OpenPopup() : nullptr;
}

Engine::UI::Popup* PopupsManager::OpenResultPopup() {
    Engine::UI::PopupOpener* opener = InGameStageResultPopupOpener.get();
    return opener != nullptr ? opener->OpenPopup() : nullptr;
}

}  // namespace VeldmarkStudio::Brannock
