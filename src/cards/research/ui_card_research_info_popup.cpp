/*
 * Shows one card's research offer or its running research, and turns button presses into a
 * confirmation or a direct payment. SetCardSetting only stores the card; UpdateCardInfo, which
 * also runs on every enabling, reads it, fills the view, switches the buttons and restarts the
 * countdown. Coin and gem presses try the ResearchHooks confirmation first, then a linker on the
 * popup's own object, and pay through ResearchRules only if neither takes over. Cancelling goes
 * through a separate linker to the yes/no popup.
 */
#include "cards/research/ui_card_research_info_popup.h"

#include "cards/card_setting.h"
#include "cards/research/research_hooks.h"
#include "cards/research/research_rules.h"
#include "cards/research/ui_card_slot_info.h"
#include "platform/runtime/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/uikit/popup.h"
#include "state/global_data_controller.h"
#include "economy/ui_fill.h"

namespace VeldmarkStudio::Brannock {

namespace {

int GambleRate() {
    // Without a global controller the popup still shows a rate, the default one.
    if (const GlobalDataController* g = GlobalDataController::Instance) return g->GambleCurrentSuccessRate();
    return GlobalDataController::GambleDefaultRate;
}

}  // namespace

void UICardResearchInfoPopupView::UpdateCardInfo(const std::string& sprite, const std::string& name, const std::string& level,
                                                 const std::string& description, const std::string& predictedLevel,
                                                 const std::string& gambleSuccessLevel, const std::string& coinPrice, Engine::Color color,
                                                 const std::string& remainTime, const std::string& gemPrice, const std::string& gambleGem,
                                                 const std::string& gambleRate) {
    if (Engine::UI::Image* image = Image.get()) {
        image->SetSprite(sprite);
        image->SetColor(color);
        image->SetNativeSize(kPictureScale);
    }
    UIFill::SetText(Name, name);
    UIFill::SetText(Level, level);
    UIFill::SetText(Description, description);
    // The predicted level appears in several places of the popup, and all of them get the same
    // text.
    for (const auto& text : UpgradeComplateLevels) UIFill::SetText(text, predictedLevel);
    UIFill::SetText(GambleSuccessLevel, gambleSuccessLevel);
    UIFill::SetText(UpgradeRequierCoin, coinPrice);
    UIFill::SetText(UpgradeRemainTime, remainTime);
    UIFill::SetText(UpgradeRequierGem, gemPrice);
    UIFill::SetText(GambleRequierGem, gambleGem);
    UIFill::SetText(GambleSuccessRate, gambleRate);
}

void UICardResearchInfoPopupView::UpdateUpgradeInfoByState(bool isUpgrading) {
    // Coin and cancel are never shown together: a running research hides the first and shows the
    // second, while gem and gamble drop to 0.4 alpha.
    if (Engine::GameObject* coin = BtnUpgradeByCoin.get()) coin->SetActive(!isUpgrading);
    if (Engine::GameObject* cancel = BtnCancel.get()) cancel->SetActive(isUpgrading);
    SetButton(BtnUpgradeByGem.get(), !isUpgrading);
    SetButton(BtnUpgradeByGamble.get(), !isUpgrading);
}

void UICardResearchInfoPopupView::SetButton(Engine::GameObject* button, bool able) {
    if (button == nullptr) return;
    std::vector<Engine::UI::Image*> images;
    button->GetComponentsInChildren<Engine::UI::Image>(images, true);
    for (Engine::UI::Image* image : images) {
        image->SetAlpha(able ? 1.0f : kDimmed);
        image->SetRaycastTarget(able);
    }
    // The picture alone does not stop a press made from code (a shortcut, the bot).
    std::vector<Engine::UI::Selectable*> selectables;
    button->GetComponentsInChildren<Engine::UI::Selectable>(selectables, true);
    for (Engine::UI::Selectable* s : selectables) s->SetInteractable(able);
}

// Writes the same text object as UpdateUpgradeRemainTime, so the later of the two calls is what
// stays visible.
void UICardResearchInfoPopupView::UpdateTime(const std::string& text) { UIFill::SetText(UpgradeRemainTime, text); }

void UICardResearchInfoPopupView::UpdateUpgradeRemainTime(const std::string& text) { UIFill::SetText(UpgradeRemainTime, text); }

void UICardResearchInfoPopupPresenter::Awake() {
    if (View.get() == nullptr) View = GetComponent<UICardResearchInfoPopupView>();
}

void UICardResearchInfoPopupPresenter::OnDisable() {
    // The countdown would otherwise outlive the visible popup. The next enabling calls
    // UpdateCardInfo, which starts a new one if the research is still running.
    StopCoroutine(countdown_);
    countdown_ = {};
}

void UICardResearchInfoPopupPresenter::UpdateCardInfo() {
    CardSetting* card = cardSetting;
    UICardResearchInfoPopupView* view = View.get();
    // With no card set yet, enabling the popup leaves the view untouched; a card set afterwards
    // needs another UpdateCardInfo call to appear.
    if (card == nullptr || view == nullptr) return;
    // Checked before anything is drawn, since a card at its top level has no next level or price
    // to show.
    if (card->Level() >= card->MaxLevel()) {
        ClosePopup();
        return;
    }
    view->UpdateCardInfo(card->Sprite(), card->Name(), std::to_string(card->Level() + 1), card->AllDescriptionForUpgradeInfo(),
                         CardSetting::PredictUpgradeComplateLevelToString(*card), CardSetting::PredictGambleSuccessLevelToString(*card),
                         CardSetting::RequireCoinToString(*card), card->IconColor(), CardSetting::UpgradeRemainTimeToString(*card),
                         CardSetting::RequireGemToString(*card), std::to_string(GlobalDataController::GambleGem),
                         std::to_string(GambleRate()) + "%");
    const bool upgrading = card->IsUpgrading();
    view->UpdateUpgradeInfoByState(upgrading);
    // This method runs on every refresh, so the previous countdown is stopped first; otherwise
    // each call during a research would add another loop writing the same text.
    StopCoroutine(countdown_);
    countdown_ = {};
    // A refresh can also come while the popup is disabled. No countdown is started then, because
    // OnDisable has already run and would not stop it.
    if (upgrading && isActiveAndEnabled()) countdown_ = StartCoroutine(Countdown());
}

void UICardResearchInfoPopupPresenter::UpdateUpgradeRemainTime() {
    if (cardSetting == nullptr || View.get() == nullptr) return;
    View->UpdateUpgradeRemainTime(CardSetting::UpgradeRemainTimeToString(*cardSetting));
}

// Waits before its first write because UpdateCardInfo has just filled in the time, then rewrites
// it about three times a second. The loop has no end of its own: it runs until the handle is
// stopped, and it changes only the text, not the buttons.
Engine::Routine UICardResearchInfoPopupPresenter::Countdown() {
    for (;;) {
        co_await Engine::Wait::Seconds(kCountdownSeconds);
        UpdateUpgradeRemainTime();
    }
}

void UICardResearchInfoPopupPresenter::CancelToUpgrade() {
    // The linker is looked up on the popup's own object; without one the press does nothing. The
    // research itself is not touched here, only the question is opened.
    if (auto* linker = GetComponent<UINotifyPopupCancelUpgradeLinker>()) {
        linker->Send(UINotifyYesOrNoPopupPresenter::Type::CancelUpgrade, kCancelUpgradeDescription, cardSetting);
    }
}

void UICardResearchInfoPopupPresenter::ClickUpgradeByCoin() {
    if (cardSetting == nullptr) return;
    // A true result means the hook has taken over the press, so neither the linker nor the payment
    // may follow. False, or no hook at all, falls through to the next way.
    if (IResearchConfirmations* confirm = ResearchHooks::Confirmations; confirm != nullptr && confirm->ConfirmCoinResearch(*cardSetting)) return;
    if (auto* linker = GetComponent<UINotifyCoinUpgradeLinker>()) {
        linker->Send();
        return;
    }
    (void)ResearchRules::ByCoin(cardSetting);
    // After a direct payment the card is read again, so a research that has begun swaps the coin
    // button for cancel and starts the countdown.
    UpdateCardInfo();
}

void UICardResearchInfoPopupPresenter::ClickUpgradeByGem() {
    // The dimmed button already blocks presses during a research; this check also covers direct
    // calls of the method.
    if (cardSetting == nullptr || cardSetting->IsUpgrading()) return;
    if (IResearchConfirmations* confirm = ResearchHooks::Confirmations; confirm != nullptr && confirm->ConfirmGemResearch(*cardSetting)) return;
    if (auto* linker = GetComponent<UINotifyGemUpgradeLinker>()) {
        linker->Send();
        return;
    }
    (void)ResearchRules::ByGem(cardSetting);
}

void UICardResearchInfoPopupPresenter::ClickUpgradeByGamble() {
    if (cardSetting == nullptr || cardSetting->IsUpgrading()) return;
    // The gamble has no linker step: if the hook does not take the press, the gamble is made at
    // once.
    if (IResearchConfirmations* confirm = ResearchHooks::Confirmations; confirm != nullptr && confirm->ConfirmGamble(*cardSetting)) return;
    (void)ResearchRules::ByGamble(cardSetting);
}

void UICardResearchInfoPopupPresenter::ClosePopup() {
    // The popup assigned in the view comes first; the one on this object is used when there is no
    // view or the view has none.
    auto* popup = View.get() != nullptr && View->Popup.get() != nullptr ? View->Popup.get() : GetComponent<Engine::UI::Popup>();
    if (popup != nullptr) popup->Close();
}

// The card comes from the caller and is passed on as it is, so the question is about the card the
// popup held at the time of the press.
void UINotifyPopupCancelUpgradeLinker::Send(UINotifyYesOrNoPopupPresenter::Type type, const std::string& description,
                                            CardSetting* card) {
    (void)OpenYesOrNo(openPopup.get(), type, description, card);
}

}  // namespace VeldmarkStudio::Brannock
