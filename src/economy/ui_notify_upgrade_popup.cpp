/*
 * Shows what a card's research costs in coins or gems, and pays for it and starts it on Yes. A
 * linker writes the research popup's card into the presenter of the notice template and then opens
 * the notice, whose OnEnable fills the labels from that card. ClickYes makes its checks before it
 * touches the wallet, so a refusal changes nothing and leaves the notice open. Both kinds of
 * payment end in StartResearch, which records the payer on the card.
 */
#include "economy/ui_notify_upgrade_popup.h"

#include "cards/card_setting.h"
#include "cards/ui_card_presenter.h"
#include "economy/lobby_wallet.h"
#include "economy/ui_fill.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/store/store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/uikit/popup.h"
#include "platform/uikit/popup_opener.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

using UIFill::SetText;
using UIFill::ClosePopupOf;

namespace {

// The researches running now: the message queue's count when it is registered, else the lobby's
// cards that are being researched (the same list the queue keeps).
int RunningResearches() {
    if (WalletHooks::Research != nullptr) return WalletHooks::Research->RunningResearchCount();
    int running = 0;
    if (auto* presenter = Engine::FindObjectOfType<UICardPresenter>(); presenter != nullptr && presenter->Model != nullptr) {
        // The null test binds tighter than the choice of 1 or 0, so an empty entry in the list
        // adds 0 and is not asked anything.
        for (const Brannock::CardSetting* card : presenter->Model->cardSettings) running += card != nullptr && card->IsUpgrading() ? 1 : 0;
    }
    return running;
}

// The payer is set first, so that CardUpgradeStart finds it on the card.
void StartResearch(Brannock::CardSetting* card, Brannock::CardSetting::CallToUpgrade payer) {
    card->SetWhoCallToUpgrade(payer);
    if (auto* presenter = Engine::FindObjectOfType<UICardPresenter>(); presenter != nullptr) presenter->CardUpgradeStart(card);
}

}  // namespace

UINotifyCoinUpgradeView::UINotifyCoinUpgradeView(const UINotifyCoinUpgradeView& other)
    : Component(other), Image(other.Image), TargetLevel(other.TargetLevel), RequireCoin(other.RequireCoin),
      RequireTime(other.RequireTime), Popup(other.Popup) {}

// Copies the pointer and not the card: template and notice refer to the same card, and ClickYes
// starts the research on that very object.
UINotifyCoinUpgradePresenter::UINotifyCoinUpgradePresenter(const UINotifyCoinUpgradePresenter& other)
    : Component(other), View(other.View), CardSetting(other.CardSetting) {}

void UINotifyCoinUpgradePresenter::OnEnable() {
    UINotifyCoinUpgradeView* view = View.get();
    if (view == nullptr || CardSetting == nullptr) return;
    // A card without a sprite leaves the picture's sprite, colour and size alone. The native size
    // is taken last because it comes from the sprite just set.
    if (Engine::UI::Image* image = view->Image.get(); image != nullptr && !CardSetting->Sprite().empty()) {
        image->SetSprite(CardSetting->Sprite());
        image->SetColor(CardSetting->IconColor());
        image->SetNativeSize();
    }
    SetText(view->TargetLevel, Brannock::CardSetting::PredictUpgradeComplateLevelToString(*CardSetting));
    SetText(view->RequireCoin, Brannock::CardSetting::RequireCoinToString(*CardSetting));
    SetText(view->RequireTime, Brannock::CardSetting::UpgradeRemainTimeToString(*CardSetting));
}

// The slot check comes before the coin check, so a player who lacks both is told about the slots
// alone.
void UINotifyCoinUpgradePresenter::ClickYes() {
    if (CardSetting == nullptr) return;
    // Without the global data there is one slot. With 2 slots, 1 running research lets the tap
    // through, and 2 running ones refuse it.
    const int slots = GlobalDataController::Instance != nullptr ? GlobalDataController::Instance->UseUpgradeAbleSlotCount() : 1;
    if (RunningResearches() >= slots) {
        ActiveNotices().SlotIsFull();
        return;
    }
    const int price = Brannock::CardSetting::RequireCoin(*CardSetting);
    IWallet& wallet = ActiveWallet();
    // A balance equal to the price is enough: 500 coins pay a price of 500 and leave 0.
    if (wallet.GetCoin() < price) {
        ActiveNotices().NotEnoughCoin();
        return;
    }
    // Paid and started in one commit, or a kill in between would keep the price.
    Engine::ScopedStoreBatch paidAndStarted;
    // The batch opened above lasts until the function returns, so the start of the research falls
    // inside it too.
    wallet.AddCoin(-price);
    StartResearch(CardSetting, Brannock::CardSetting::CallToUpgrade::Coin);
    ClosePopupOf(*this);
}

UINotifyGemUpgradeView::UINotifyGemUpgradeView(const UINotifyGemUpgradeView& other)
    : Component(other), TargetLevel(other.TargetLevel), RequireGem(other.RequireGem) {}

UINotifyGemUpgradePresenter::UINotifyGemUpgradePresenter(const UINotifyGemUpgradePresenter& other)
    : Component(other), View(other.View), CardSetting(other.CardSetting) {}

void UINotifyGemUpgradePresenter::OnEnable() {
    UINotifyGemUpgradeView* view = View.get();
    if (view == nullptr || CardSetting == nullptr) return;
    SetText(view->TargetLevel, Brannock::CardSetting::PredictUpgradeComplateLevelToString(*CardSetting));
    SetText(view->RequireGem, Brannock::CardSetting::RequireGemToString(*CardSetting));
}

// Does not ask for a free slot as the coin notice does; the gem balance is the one thing checked.
void UINotifyGemUpgradePresenter::ClickYes() {
    if (CardSetting == nullptr) return;
    const int price = Brannock::CardSetting::RequireGem(*CardSetting);
    IWallet& wallet = ActiveWallet();
    if (wallet.GetGem() < price) {
        ActiveNotices().NotEnoughGem();
        return;
    }
    // Paid and started in one commit, or a kill in between would keep the price.
    Engine::ScopedStoreBatch paidAndStarted;
    wallet.AddGem(-price);
    StartResearch(CardSetting, Brannock::CardSetting::CallToUpgrade::Gem);
    ClosePopupOf(*this);
}

namespace {

// Hands the research popup's card to a notice; false when there is no notice to hand it to.
template <class P>
bool HandResearchCard(P* target, const IResearchCardSource* source, const char* handedLine) {
    // A missing source or card still counts as handed over. The card is then set to null, which
    // also clears one left by an earlier tap, and the notice opens with its labels unfilled and a
    // Yes that does nothing.
    if (target == nullptr) return false;
    Engine::Debug::Log(handedLine);
    target->CardSetting = source != nullptr ? source->ResearchCard() : nullptr;
    if (target->CardSetting == nullptr) Engine::Debug::Log("카드 데이터가 NULL 이다");
    return true;
}

}  // namespace

void UINotifyCoinUpgradeLinker::Send() {
    if (HandResearchCard(FromPresenter.get(), ToModel, "코인 팝업 => 전달 완료")) OpenNotice();
}

void UINotifyGemUpgradeLinker::Send() {
    if (HandResearchCard(FromPresenter.get(), ToModel, "전달 완료")) OpenNotice();
}

}  // namespace VeldmarkStudio::Brannock
