/*
 * Fills in the low-energy notice and acts on its answer. Awake connects the presenter to the
 * view's two events; Yes marks the start as one without energy and sends the start button's
 * presenter on to the stage, while No is just logged.
 */
#include "lobby/ui_notify_no_energy.h"

#include <string>

#include "lobby/ui_start_button.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/ui/text.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

void UINotifyNoEnergyView::Awake() {
    if (Description == nullptr) return;
    Description->SetSupportRichText(true);
    Description->SetText("Start at <color=#ff9911ff>" + std::to_string(GlobalDataController::NoEnergyStartHealthPointRate) + "%</color> HP.");
}

void UINotifyNoEnergyPresenter::Awake() {
    if (View == nullptr) View = GetComponent<UINotifyNoEnergyView>();
    if (View == nullptr) return;
    View->YesEvent.AddListener(this, &UINotifyNoEnergyPresenter::ClickYesListener);
    View->NoEvent.AddListener(this, &UINotifyNoEnergyPresenter::ClickNoListener);
}

void UINotifyNoEnergyPresenter::ClickYesListener() {
    Engine::Debug::Log(kYesLog);
    // Set before GoToScene(), which raises StageStartEvent at once, so its listeners already find
    // a start without energy.
    GlobalDataController::NoEnergyStart = true;
    if (auto* start = Engine::FindObjectOfType<UIStartButtonPresenter>(true); start != nullptr) start->GoToScene();
}

void UINotifyNoEnergyPresenter::ClickNoListener() { Engine::Debug::Log(kNoLog); }

}  // namespace VeldmarkStudio::Brannock
