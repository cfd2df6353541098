/*
 * Confirms and starts a card gamble paid with gems. The linker's Send copies the chosen card from
 * its source into the presenter, and this has to happen before the presenter is enabled, since its
 * view update needs the card. ClickYes then checks the gems, takes them, marks the card as a
 * gamble and hands it to the UICardPresenter. The card is a plain pointer that this code neither
 * creates nor deletes.
 */
#include "progression/ui_notify_gamble.h"

#include "cards/card_setting.h"
#include "cards/ui_card_presenter.h"
#include "economy/currency/gem_presenter.h"
#include "lobby/popups/notify_popup_controller.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/store/store.h"
#include "platform/ui/text.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

namespace {

// A label that is not set is skipped, so the remaining ones still get their text.
void Write(const Engine::Ref<Engine::UI::Text>& text, const std::string& value) {
    if (Engine::UI::Text* t = text.get()) t->SetText(value);
}

// The success rate the next gamble has, also before the global state exists (a fresh combo).
int CurrentRate() {
    if (const GlobalDataController* g = GlobalDataController::Instance) return g->GambleCurrentSuccessRate();
    return GlobalDataController::GambleDefaultRate;
}

}  // namespace

void UINotifyGambleView::UpdateView(const std::string& successLevel, int requireGem, int successRate, int perRate, int maxRate) {
    Write(SuccessLevel, successLevel);
    Write(RequireGem, std::to_string(requireGem));
    Write(SuccessRate, std::to_string(successRate) + "%");
    // Element 0 goes before the number and element 1 after it; fragments "+" and "%" with a
    // perRate of 5 would read "+5%".
    Write(SubText, SubTextStringArray[0] + std::to_string(perRate) + SubTextStringArray[1]);
    Write(SubText1, SubText1StringArray[0] + std::to_string(maxRate) + SubText1StringArray[1]);
}

void UINotifyGamblePresenter::Awake() {
    if (View.get() == nullptr) View = GetComponent<UINotifyGambleView>();
}

void UINotifyGamblePresenter::UpdateView() {
    UINotifyGambleView* view = View.get();
    // Without a card nothing is written and the labels keep their former text.
    if (view == nullptr || CardSetting == nullptr) return;
    // The namespace is spelled out because the member CardSetting hides the class of the same name
    // here.
    view->UpdateView(Brannock::CardSetting::PredictGambleSuccessLevelToString(*CardSetting), GlobalDataController::GambleGem, CurrentRate(),
                     GlobalDataController::GamblePerValue, GlobalDataController::GambleMaxRate);
}

void UINotifyGamblePresenter::ClickYes() {
    if (CardSetting == nullptr) return;
    GemPresenter* gems = Engine::FindObjectOfType<GemPresenter>();
    // A missing gem presenter is treated like too few gems. A balance exactly equal to the price
    // is enough.
    if (gems == nullptr || gems->GetGem() < GlobalDataController::GambleGem) {
        if (NotifyPopupController* notice = NotifyPopupController::Instance) notice->OpenResult(UINotifyPopupModel::Type::NotEnoughGem);
        return;
    }
    // Paid and started in one commit, or a kill in between would keep the gems.
    Engine::ScopedStoreBatch paidAndStarted;
    // When the gems cannot be taken, the card is neither marked nor started.
    if (!gems->SubtractGem(GlobalDataController::GambleGem)) return;
    // Set before CardUpgradeStart, so the card is already marked as a gamble when the upgrade
    // begins.
    CardSetting->SetWhoCallToUpgrade(Brannock::CardSetting::CallToUpgrade::Gamble);
    if (UICardPresenter* cards = Engine::FindObjectOfType<UICardPresenter>()) cards->CardUpgradeStart(CardSetting);
}

void UINotifyGambleLinker::Send() {
    Brannock::CardSetting* card = ToModel != nullptr ? ToModel->GambleCard() : nullptr;
    // On this path the presenter keeps whatever card it held before.
    if (card == nullptr) {
        Engine::Debug::Log("카드 데이터가 NULL 이다");
        return;
    }
    if (UINotifyGamblePresenter* presenter = FromPresenter.get()) presenter->CardSetting = card;
    Engine::Debug::Log("도박 링커 => 전달 완료");
}

}  // namespace VeldmarkStudio::Brannock
