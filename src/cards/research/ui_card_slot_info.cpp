/*
 * Fills the panel of the selected card and carries out what its buttons ask for. The presenter
 * derives one state from the card and passes both to the view, which switches the matching objects
 * on; while the card is being researched, a coroutine keeps rewriting the remaining time and the
 * bar. The presenter holds the card as a plain pointer that the countdown, the cancel path and the
 * research button all read, so the card has to stay alive until another UpdateInfo replaces it.
 */
#include "cards/research/ui_card_slot_info.h"

#include "cards/card_setting.h"
#include "cards/research/research_rules.h"
#include "cards/research/ui_card_info_popup.h"
#include "cards/research/ui_card_research_info_popup.h"
#include "lobby/popups/global_popup_manager.h"
#include "lobby/popups/notify_popup_controller.h"
#include "platform/runtime/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/uikit/popup.h"
#include "platform/uikit/popup_opener.h"
#include "economy/ui_fill.h"

namespace VeldmarkStudio::Brannock {

namespace {

// An index past the list or an unset reference is skipped, so a panel wired with fewer objects
// still switches the ones it has.
void SetActive(const std::vector<Engine::Ref<Engine::GameObject>>& objects, std::size_t index, bool active) {
    if (index >= objects.size()) return;
    if (Engine::GameObject* o = objects[index].get()) o->SetActive(active);
}

}  // namespace

// With a null card the picture and texts keep their last values; only the switched objects and the
// countdown change.
void UICardSlotInfoView::UpdateInfo(const CardSetting* card, Shown state) {
    if (card != nullptr) {
        if (Engine::UI::Image* image = Image.get()) {
            image->SetSprite(card->Sprite());
            image->SetColor(card->IconColor());
            image->SetNativeSize(kPictureScale);
        }
        UIFill::SetText(Name, card->Name());
        UIFill::SetText(Description, card->AllDescription());
        // The shown level is one above the stored one: a stored 0 reads "1".
        UIFill::SetText(Level, std::to_string(card->Level() + 1));
    }
    // Everything goes off first, so each case names only what it turns on and nothing remains from
    // the previous state. A locked card shows its slot without a button.
    for (std::size_t i = 0; i < Slots.size(); ++i) SetActive(Slots, i, false);
    for (std::size_t i = 0; i < Buttons.size(); ++i) SetActive(Buttons, i, false);
    switch (state) {
        case Shown::Empty: SetActive(Slots, 0, true); break;
        case Shown::SelectAndUpgrading:
            SetActive(Slots, 1, true);
            SetActive(Buttons, 1, true);
            break;
        case Shown::Select:
            SetActive(Slots, 1, true);
            SetActive(Buttons, 0, true);
            break;
        case Shown::Lock: SetActive(Slots, 1, true); break;
        case Shown::Max:
            SetActive(Slots, 1, true);
            SetActive(Buttons, 2, true);
            break;
    }
    // Outside a research the countdown line is empty and the bar clear.
    if (state != Shown::SelectAndUpgrading) UpdateTime("", 0.0f);
}

void UICardSlotInfoView::UpdateTime(const std::string& text, float progress) {
    UIFill::SetText(RemainTime, text);
    if (Engine::UI::Image* bar = Progress.get()) bar->SetFillAmount(progress);
}

// Searches again for as long as no view is held, which lets UpdateInfo run before Start.
UICardSlotInfoView* UICardSlotInfoPresenter::FindView() {
    if (View.get() == nullptr) View = GetComponent<UICardSlotInfoView>();
    return View.get();
}

void UICardSlotInfoPresenter::Start() {
    (void)FindView();
    if (Model.get() == nullptr) Model = GetComponentInParent<UICardInfoModel>();
}

void UICardSlotInfoPresenter::OnDisable() {
    StopCoroutine(countdown_);
    countdown_ = {};
}

// The order of the tests decides when several hold: a card at its maximum is Max even if it is not
// usable, and an unusable one is Lock even if it is upgrading. Level 5 of 5 gives Max, while 4 of
// 5 goes on to the later tests.
UICardSlotInfoPresenter::State UICardSlotInfoPresenter::StateOf(const CardSetting* card) {
    if (card == nullptr) return State::Empty;
    if (card->Level() >= card->MaxLevel()) return State::Max;
    if (!card->UseAble()) return State::Lock;
    if (card->IsUpgrading()) return State::SelectAndUpgrading;
    return State::Select;
}

void UICardSlotInfoPresenter::UpdateInfo(CardSetting* card) {
    card_ = card;
    state_ = StateOf(card);
    // The old countdown is stopped before another may start, so repeated calls leave at most one
    // running.
    StopCoroutine(countdown_);
    countdown_ = {};
    if (UICardSlotInfoView* view = FindView()) view->UpdateInfo(card, state_);
    if (state_ == State::SelectAndUpgrading && isActiveAndEnabled()) countdown_ = StartCoroutine(Countdown());
}

void UICardSlotInfoPresenter::UpdateUpgradeRemainTime() {
    UICardSlotInfoView* view = FindView();
    if (view == nullptr || card_ == nullptr) return;
    const std::string text = CardSetting::UpgradeRemainTimeToString(*card_);
    const Timeset& timer = card_->UpgradeTimeset();
    // A timer with no length gives an empty bar without being asked for its remaining share.
    view->UpdateTime(text, timer.totalSeconds > 0 ? timer.GetRemainValue() : 0.0f);
}

Engine::Routine UICardSlotInfoPresenter::Countdown() {
    // Writes first and waits afterwards, so the time is not held back by the first 0.33 seconds.
    // The loop has no end of its own; it is stopped through its handle in UpdateInfo or OnDisable.
    for (;;) {
        UpdateUpgradeRemainTime();
        co_await Engine::Wait::Seconds(kCountdownSeconds);
    }
}

void UICardSlotInfoPresenter::CancelToUpgrade() {
    if (auto* linker = GetComponent<UICardSlotInfoLinkerAboutCancelBtn>()) {
        linker->Send(UINotifyYesOrNoPopupPresenter::Type::CancelUpgrade, kCancelUpgradeDescription, card_);
    }
}

// Returns null when there is no opener, no popup opens or the popup lacks the presenter. The
// fields are set before the presenter's UpdateInfo, so it is refreshed with its type and card
// already in place.
UINotifyYesOrNoPopupPresenter* OpenYesOrNo(Engine::UI::PopupOpener* opener, UINotifyYesOrNoPopupPresenter::Type type,
                                           const std::string& description, CardSetting* card) {
    if (opener == nullptr) return nullptr;
    Engine::UI::Popup* popup = opener->OpenPopup();
    auto* presenter = popup != nullptr ? popup->GetComponent<UINotifyYesOrNoPopupPresenter>() : nullptr;
    if (presenter == nullptr) return nullptr;
    presenter->type = type;
    presenter->Desicription = description;
    presenter->cardSetting = card;
    presenter->UpdateInfo(description);
    return presenter;
}

void UICardSlotInfoLinkerAboutUpgradeBtn::Send() {
    // Tested before the panel is looked at, so full slots are reported whatever card is shown. The
    // global manager is asked only when there is no NotifyPopupController.
    if (ResearchRules::SlotsFull()) {
        if (NotifyPopupController* notice = NotifyPopupController::Instance) {
            notice->OpenResult(UINotifyPopupModel::Type::SlotIsFull);
        } else if (GlobalPopupManager* global = GlobalPopupManager::Instance) {
            global->OpenNotifyPopup(UINotifyPopupModel::Type::SlotIsFull);
        }
        return;
    }
    UICardSlotInfoPresenter* panel = ToModel.get();
    Engine::UI::PopupOpener* opener = openPopup.get();
    // Checked before opening, so no research popup appears without a card to put in it.
    if (panel == nullptr || opener == nullptr || panel->ShownCard() == nullptr) return;
    Engine::UI::Popup* opened = opener->OpenPopup();
    if (opened == nullptr) return;
    if (auto* research = opened->GetComponent<UICardResearchInfoPopupPresenter>()) {
        research->SetCardSetting(panel->ShownCard());
        research->UpdateCardInfo();
    }
    // Closed last: if the research popup fails to open, the collection stays on screen.
    if (Engine::UI::Popup* collection = popup.get()) collection->Close();
}

void UICardSlotInfoLinkerAboutCancelBtn::Send(UINotifyYesOrNoPopupPresenter::Type type, const std::string& description,
                                              CardSetting* card) {
    (void)OpenYesOrNo(openPopup.get(), type, description, card);
}

}  // namespace VeldmarkStudio::Brannock
