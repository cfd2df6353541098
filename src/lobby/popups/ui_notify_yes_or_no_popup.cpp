/*
 * Routes a press of Yes to the scene objects that carry out the action chosen by type: Start shows
 * the question and connects the button, and ClickYes looks up its targets at the moment of the
 * click.
 */
#include "lobby/popups/ui_notify_yes_or_no_popup.h"

#include "cards/ui_card_presenter.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace VeldmarkStudio::Brannock {

void UINotifyYesOrNoPopupPresenter::Start() {
    // An empty question leaves the text that the view already has.
    if (!Desicription.empty()) UpdateInfo(Desicription);
    if (Engine::UI::Button* yes = YesButton.get()) yes->onClick.AddListener(this, &UINotifyYesOrNoPopupPresenter::ClickYes);
}

void UINotifyYesOrNoPopupPresenter::UpdateInfo(const std::string& text) {
    if (UINotifyYesOrNoPopupView* view = View.get(); view != nullptr && view->Description.get() != nullptr) view->Description->SetText(text);
}

void UINotifyYesOrNoPopupPresenter::ClickYes() {
    // Cancelling is handled before the chooser is looked up, so it needs no ISelectionPurchases in
    // the scene. An open information view is told even when cardSetting is null.
    if (type == Type::CancelUpgrade) {
        if (auto* cards = Engine::FindObjectOfType<UICardPresenter>(); cards != nullptr && cardSetting != nullptr) {
            cards->CancelCardUpgrade(cardSetting);
        }
        if (auto* info = Engine::FindObjectOfType<ICardUpgradeCancelView>()) info->CancelUpgrade();
        Engine::Debug::Log("취소요청");
        return;
    }
    auto* chooser = Engine::FindObjectOfType<ISelectionPurchases>();
    if (chooser == nullptr) return;
    switch (type) {
        case Type::PurchaseCharacter: chooser->PurchaseCharacter(); break;
        case Type::PurchaseAmmo: chooser->PurchaseAmmo(); break;
        case Type::PurchaseGun: chooser->PurchaseGun(); break;
        case Type::CancelUpgrade: break;
    }
}

}  // namespace VeldmarkStudio::Brannock
