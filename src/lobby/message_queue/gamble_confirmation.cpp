/*
 * Puts a confirmation popup in front of a gamble. On waking it registers the popup's template and
 * itself as the hook for confirmations; a request then opens the popup and hands it the card. The
 * result tells the caller whether the question is on screen.
 */
#include "lobby/message_queue/gamble_confirmation.h"

#include "platform/runtime/engine.h"
#include "platform/uikit/popup_opener.h"
#include "progression/gamble_popup_builder.h"
#include "progression/ui_notify_gamble.h"

namespace VeldmarkStudio::Brannock {

void GambleConfirmation::Awake() {
    RegisterGamblePopup(Engine::World::Current());
    ResearchHooks::Confirmations = this;
}

void GambleConfirmation::OnDestroy() {
    // Cleared only while it still points here, so another instance that has taken over stays
    // registered.
    if (ResearchHooks::Confirmations == this) ResearchHooks::Confirmations = nullptr;
}

bool GambleConfirmation::ConfirmGamble(CardSetting& card) {
    // Its own opener: the object it sits on may open something else.
    if (opener_.get() == nullptr) {
        // Made on the first request and reused by later ones.
        Engine::GameObject* holder = Engine::GameObject::Create("Gamble Confirmation Opener", transform());
        opener_ = holder->AddComponent<Engine::UI::PopupOpener>();
        opener_->SetTemplateName(kGamblePopupTemplate);
    }
    Engine::UI::Popup* popup = opener_->OpenPopup();
    if (popup == nullptr) return false;  // no canvas: the research popup pays as before
    auto* presenter = popup->GetComponent<UINotifyGamblePresenter>();
    if (presenter == nullptr) return false;
    presenter->CardSetting = &card;
    presenter->UpdateView();
    return true;
}

}  // namespace VeldmarkStudio::Brannock
