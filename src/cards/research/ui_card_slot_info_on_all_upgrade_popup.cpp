/*
 * Shows one research slot of a list, with the card and its countdown when the slot is researching.
 * The presenter's UpdateInfo is the entry: it finds the view, replaces any running countdown and
 * starts a new one only for a card under research. The countdown and the cancel path both read the
 * card kept there, so it must stay alive until the next UpdateInfo.
 */
#include "cards/research/ui_card_slot_info_on_all_upgrade_popup.h"

#include <string>

#include "cards/card_setting.h"
#include "cards/research/ui_card_slot_info.h"
#include "platform/runtime/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace VeldmarkStudio::Brannock {

namespace {

void Show(const Engine::Ref<Engine::UI::Text>& text, const std::string& value) {
    if (Engine::UI::Text* t = text.get()) t->SetText(value);
}

}  // namespace

void UICardSlotInfoViewOnAllUpgradePopup::UpdateInfo(const CardSetting* card, SlotState state) {
    State = state;
    for (const auto& slot : Slots) {
        if (Engine::GameObject* o = slot.get()) o->SetActive(false);
    }
    // The state's number is also the index into Slots, so the enum values and the order of the
    // wired objects must change together. PurchaseAble, for instance, lights Slots[2].
    const auto index = static_cast<std::size_t>(state);
    if (index < Slots.size() && Slots[index].get() != nullptr) Slots[index]->SetActive(true);
    // The other states stop here, leaving the picture and texts at their last values.
    if (state != SlotState::Upgrading || card == nullptr) return;
    if (Engine::UI::Image* image = Image.get()) {
        image->SetSprite(card->Sprite());
        image->SetColor(card->IconColor());
        image->SetNativeSize(kPictureScale);
    }
    Show(Name, card->Name());
    Show(Description, card->AllDescription());
    Show(Level, std::to_string(card->Level() + 1));
}

void UICardSlotInfoViewOnAllUpgradePopup::UpdateTime(const std::string& text, float progress) {
    Show(RemainTime, text);
    if (Engine::UI::Image* bar = Progress.get()) bar->SetFillAmount(progress);
}

void UICardSlotInfoPresenterOnAllUpgradePopup::UpdateInfo(CardSetting* card, SlotState state, std::int32_t price) {
    // A card passed with any other state is dropped, so a non-null cardSetting means the slot is
    // researching.
    cardSetting = state == SlotState::Upgrading ? card : nullptr;
    price_ = price;
    if (View.get() == nullptr) View = GetComponent<UICardSlotInfoViewOnAllUpgradePopup>();
    StopCoroutine(countdown_);
    countdown_ = {};
    if (UICardSlotInfoViewOnAllUpgradePopup* view = View.get()) view->UpdateInfo(cardSetting, state);
    if (cardSetting != nullptr && isActiveAndEnabled()) countdown_ = StartCoroutine(Countdown());
}

// Does not search for the view itself; UpdateInfo has to have found it, or nothing is written.
void UICardSlotInfoPresenterOnAllUpgradePopup::UpdateUpgradeRemainTime() {
    UICardSlotInfoViewOnAllUpgradePopup* view = View.get();
    if (view == nullptr || cardSetting == nullptr) return;
    const Timeset& timer = cardSetting->UpgradeTimeset();
    view->UpdateTime(CardSetting::UpgradeRemainTimeToString(*cardSetting), timer.totalSeconds > 0 ? timer.GetRemainValue() : 0.0f);
}

Engine::Routine UICardSlotInfoPresenterOnAllUpgradePopup::Countdown() {
    // Endless by design of the loop: UpdateInfo and OnDisable end it through the handle.
    for (;;) {
        UpdateUpgradeRemainTime();
        co_await Engine::Wait::Seconds(kCountdownSeconds);
    }
}

void UICardSlotInfoPresenterOnAllUpgradePopup::OnDisable() {
    StopCoroutine(countdown_);
    countdown_ = {};
}

void UICardSlotInfoPresenterOnAllUpgradePopup::CancelToUpgrade() {
    if (auto* linker = GetComponent<UICardSlotInfoLinkerAboutCancelBtn>()) {
        linker->Send(UINotifyYesOrNoPopupPresenter::Type::CancelUpgrade, kCancelUpgradeDescription, cardSetting);
    }
}

}  // namespace VeldmarkStudio::Brannock
