/*
 * Opens notices for its scene through a popup opener, made in Awake when none was set. OpenResult
 * passes the type through the presenter's static NextType, so it must be written before the popup
 * opens.
 */
#include "lobby/popups/notify_popup_controller.h"

#include "platform/runtime/engine.h"
#include "platform/uikit/popup_opener.h"

namespace VeldmarkStudio::Brannock {

void NotifyPopupController::Awake() {
    // The latest controller to wake takes over; earlier ones are not destroyed.
    Instance = this;
    RegisterNotifyPopupTemplate(Engine::World::Current());
    if (popupOpener.get() == nullptr) {
        auto* opener = gameObject()->AddComponent<Engine::UI::PopupOpener>();
        opener->SetTemplateName(kNotifyPopupTemplate);
        popupOpener = opener;
    }
}

void NotifyPopupController::OnDestroy() {
    // A controller already replaced by a newer one must not clear the newer one's entry.
    if (Instance == this) Instance = nullptr;
}

void NotifyPopupController::OpenResult(UINotifyPopupModel::Type type) {
    UINotifyPopupPresenter::NextType = type;
    if (Engine::UI::PopupOpener* opener = popupOpener.get()) (void)opener->OpenPopup();
}

}  // namespace VeldmarkStudio::Brannock
