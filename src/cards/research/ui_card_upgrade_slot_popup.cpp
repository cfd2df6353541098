/*
 * Keeps the count of busy and open research slots current and takes the purchase of another slot
 * from button to confirmation to payment. The slot presenter polls once a second, and its
 * OpenPopup looks up the price and gives it to the confirmation. The confirmation's yes then sends
 * that same price back to the slot presenter, which buys and redraws the count.
 */
#include "cards/research/ui_card_upgrade_slot_popup.h"

#include "cards/research/research_hooks.h"
#include "cards/research/research_rules.h"
#include "platform/runtime/engine.h"
#include "platform/text/text.h"
#include "platform/ui/text.h"
#include "platform/uikit/popup.h"
#include "platform/uikit/popup_opener.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

std::string SlotPriceText(std::int32_t price) {
    // Only 0 to 9 need the added zero: 7 becomes "07" and 0 becomes "00", while 10 already has two
    // digits and goes to the grouping.
    if (price >= 0 && price < 10) return "0" + std::to_string(price);
    return Engine::Text::GroupedThousands(price);
}

void UICardUpgradeSlotPopupView::UpdateInfo(int current, int max) {
    if (Engine::UI::Text* t = text.get()) t->SetText(std::to_string(current) + " / " + std::to_string(max));
}

void UICardUpgradeSlotPopupPresenter::Start() {
    if (Model.get() == nullptr) Model = GetComponent<UICardUpgradeSlotPopupModel>();
    if (View.get() == nullptr) View = GetComponent<UICardUpgradeSlotPopupView>();
    queue_ = ResearchHooks::Queue;
    StartCoroutine(Refresh());
}

Engine::Routine UICardUpgradeSlotPopupPresenter::Refresh() {
    // Polling means a research that starts or ends elsewhere shows up here within about a second,
    // with no event to subscribe to.
    for (;;) {
        UpdateInfo();
        co_await Engine::Wait::Seconds(kRefreshSeconds);
    }
}

void UICardUpgradeSlotPopupPresenter::UpdateInfo() {
    UICardUpgradeSlotPopupView* view = View.get();
    if (view == nullptr) return;
    // The queue may be made after this panel (or replaced): the hook is the current one.
    queue_ = ResearchHooks::Queue;
    // Without a queue nothing counts as busy, and without the global data one slot counts as open,
    // so the text then reads "0 / 1".
    const int busy = queue_ != nullptr ? static_cast<int>(queue_->BusySlotCount()) : 0;
    const int open = GlobalDataController::Instance != nullptr ? GlobalDataController::Instance->UseUpgradeAbleSlotCount() : 1;
    view->UpdateInfo(busy, open);
}

void UICardUpgradeSlotPopupPresenter::OpenPopup() {
    const UICardUpgradeSlotPopupModel* model = Model.get();
    // A named empty list gives the reference below something that lives as long as it does when
    // there is no model; neither choice copies the prices.
    const std::vector<std::int32_t> none;
    const std::vector<std::int32_t>& prices = model != nullptr ? model->data.Prices : none;
    const std::int32_t price = ResearchRules::NextSlotPrice(prices.data(), static_cast<int>(prices.size()));
    // Has to stay ahead of the price test: at the maximum the list may have no further price, and
    // returning on that first would lose the notice.
    if (GlobalDataController::Instance == nullptr || !GlobalDataController::CanSlot()) {
        (void)ResearchRules::BuySlot(0);  // refused with the at-maximum notice
        return;
    }
    if (price < 0) return;  // the content lists no price for this slot
    Engine::UI::PopupOpener* opener = openPopupForAddUpgradeSlot.get();
    Engine::UI::Popup* popup = opener != nullptr ? opener->OpenPopup() : nullptr;
    auto* confirm = popup != nullptr ? popup->GetComponent<UINotifyUpgradeSlotAddPresenter>() : nullptr;
    if (confirm == nullptr) return;
    confirm->price = price;
    confirm->UpdateView();
}

void UICardUpgradeSlotPopupPresenter::ClickYes(std::int32_t price) {
    (void)ResearchRules::BuySlot(price);
    // Redraws at once, so the new slot does not wait for the next poll.
    UpdateInfo();
}

void UINotifyUpgradeSlotAddPresenter::UpdateView() {
    // Looked up here because the opener calls UpdateView directly after setting the price.
    if (View.get() == nullptr) View = GetComponent<UINotifyUpgradeSlotAddView>();
    if (UINotifyUpgradeSlotAddView* view = View.get(); view != nullptr && view->RequireCoin.get() != nullptr) {
        view->RequireCoin->SetText(SlotPriceText(price));
    }
}

void UINotifyUpgradeSlotAddPresenter::ClickYes() {
    // The price is the one stored when the popup opened, so the amount charged for is the amount
    // displayed. The popup closes even if no slot presenter is found.
    if (auto* slots = Engine::FindObjectOfType<UICardUpgradeSlotPopupPresenter>()) slots->ClickYes(price);
    if (auto* popup = GetComponent<Engine::UI::Popup>()) popup->Close();
}

}  // namespace VeldmarkStudio::Brannock
