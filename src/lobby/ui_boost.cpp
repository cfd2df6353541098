/*
 * Runs a boost that is obtained in a popup and then recharges on a timer. The model keeps the
 * timer as a saved record, the presenter's coroutine checks it at intervals and drives the view,
 * and the popup controller hands out the boost. Completing an offer sets the shared BoostStart
 * flag and then calls ResetBoost, which starts a new recharge. A flag still set when that recharge
 * ends is cleared, so the order of flag, timer and display refresh matters.
 */
#include "lobby/ui_boost.h"

#include <string>

#include "economy/currency/coin_presenter.h"
#include "economy/experience/exp_presenter.h"
#include "lobby/lobby_names.h"
#include "lobby/popups/global_popup_manager.h"
#include "lobby/ui_start_button.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/store/record_json.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "platform/runtime/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "platform/uikit/popup.h"
#include "progression/next_value_calculator.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

// The record is read into a local first, so a stored timer with a length of zero or less never
// reaches Timeset.
void UIBoostModel::Load() {
    VeldmarkStudio::Brannock::Timeset loaded;
    switch (Engine::LoadRecord(SaveKey, loaded)) {
        case Engine::LoadOutcome::Loaded:
            break;
        case Engine::LoadOutcome::Held:
            // The only copy of an unreadable timer stays where it is; this run recharges in memory.
            Timeset = VeldmarkStudio::Brannock::Timeset(GlobalDataController::BoostRechargeTime);
            return;
        case Engine::LoadOutcome::Missing:
        case Engine::LoadOutcome::Recovered:
            // Unlike the held case, this writes over the stored record, because CreateTimeset
            // saves at once.
            CreateTimeset(GlobalDataController::BoostRechargeTime);
            return;
    }
    if (loaded.totalSeconds <= 0) {
        // A timer without a length has no progress to show; the boost starts a fresh recharge.
        Engine::Debug::LogError("\"Boost\": totalSeconds " + Engine::Text::ToString(loaded.totalSeconds) +
                                " is not a length; a new recharge starts");
        CreateTimeset(GlobalDataController::BoostRechargeTime);
        return;
    }
    Timeset = loaded;
    jsonString = Engine::Json::ToText(Timeset);
}

void UIBoostModel::CreateTimeset(int seconds) {
    Timeset = VeldmarkStudio::Brannock::Timeset(seconds);
    Save();
}

void UIBoostModel::Save() {
    jsonString = Engine::Json::ToText(Timeset);
    (void)Engine::SaveRecord(SaveKey, Timeset);
}

// Fading and input change together, so a button at 0.1 alpha also ignores presses. The countdown
// is visible just while the button is off.
void UIBoostView::SetActiveButton(bool value) {
    if (Engine::UI::CanvasGroup* group = ButtonCanvasGroup.get(); group != nullptr) {
        group->SetAlpha(value ? 1.0f : 0.1f);
        group->SetBlocksRaycasts(value);
        group->SetInteractable(value);
    }
    if (RemainTime != nullptr) RemainTime->gameObject()->SetActive(!value);
}

void UIBoostView::StartTween() {
    if (ButtonCanvasGroup == nullptr) return;
    Engine::Transform* t = ButtonCanvasGroup->transform();
    // Grows to 1.05 in half a second and shrinks back in the next, so one pulse lasts a second and
    // repeats until StopTween.
    Engine::Tween::Scale(t, 1.05f, 0.5f).SetEase(Engine::Ease::InOutSine).SetLoops(-1, Engine::LoopType::Yoyo).SetLink(t);
}

void UIBoostView::StopTween() {
    if (ButtonCanvasGroup == nullptr) return;
    Engine::Transform* t = ButtonCanvasGroup->transform();
    (void)Engine::Tween::KillTweensOf(t);
    // Killing the tween leaves the scale wherever the pulse was, say 1.03, so it is put back by
    // hand.
    t->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void UIBoostView::UpdateRemainTime(std::string_view text) {
    if (RemainTime != nullptr) RemainTime->SetText(text);
}

void UIBoostPresenter::Awake() {
    if (View == nullptr) View = GetComponent<UIBoostView>();
    if (Model == nullptr) Model = GetComponent<UIBoostModel>();
}

// The start button is looked up once and kept; while none is found, each call tries again.
void UIBoostPresenter::ShowBoostOnStart() {
    if (startButton == nullptr) startButton = Engine::FindObjectOfType<UIStartButtonPresenter>(true);
    if (startButton != nullptr && startButton->View != nullptr) startButton->View->SetBoost(GlobalDataController::BoostStart);
}

void UIBoostPresenter::OnEnable() { ShowBoostOnStart(); }

void UIBoostPresenter::Start() { StartCoroutine(UpdateEvery(), "UpdateInfo"); }

Engine::Routine UIBoostPresenter::UpdateEvery() {
    while (true) {
        // Refreshing comes before waiting, so the display is right from the first step on.
        UpdateInfo();
        co_await wfs;
    }
}

// Each counter marks the first tick of its state: one-time work runs while it is 0, and the other
// state sets it back to 0. Over three finished ticks rechargeCompleteCount goes 0, 1, 2, 3, so the
// tween starts once and not on each tick. The countdown text is the part renewed on every
// recharging tick.
void UIBoostPresenter::UpdateInfo() {
    if (Model == nullptr || View == nullptr) return;
    const float progress = Model->Timeset.GetRemainValue();
    // Exactly 1.0 still counts as recharging.
    if (progress <= 1.0f) {
        if (rechargingCount == 0) {
            View->SetActiveButton(false);
            View->StopTween();
        }
        View->UpdateRemainTime(Model->Timeset.GetRemainTimeToStringOnlyMinuteAndSeconds());
        ++rechargingCount;
        rechargeCompleteCount = 0;
        return;
    }
    if (rechargeCompleteCount == 0) {
        // A boost bought but not used in a stage before the recharge ended lapses here.
        if (GlobalDataController::BoostStart) GlobalDataController::BoostStart = false;
        // Must follow the clearing of the flag, which it passes on to the start button.
        ShowBoostOnStart();
        View->SetActiveButton(false);
        View->StartTween();
    }
    View->SetActiveButton(true);
    rechargingCount = 0;
    ++rechargeCompleteCount;
}

// The timer is renewed before UpdateInfo runs. With a finished timer and rechargeCompleteCount at
// 0, UpdateInfo would clear the boost that was just obtained. Calling it here also spares the
// player the wait for the coroutine's next turn.
void UIBoostPresenter::ResetBoost() {
    if (Model != nullptr) Model->CreateTimeset(GlobalDataController::BoostRechargeTime);
    ShowBoostOnStart();
    UpdateInfo();
}

void UIBoostPopupController::Awake() {
    expPresenter = ExpPresenter::Instance != nullptr ? ExpPresenter::Instance : Engine::FindObjectOfType<ExpPresenter>(true);
    if (Text != nullptr) Text->SetText("Damage increased by " + std::to_string(GlobalDataController::BoostStartIncreaseDamageRate) + "%.");
}

void UIBoostPopupController::OnEnable() {
    // Worked out at each opening, since the level may have risen since the last one.
    UpdateInfo(std::to_string(CurrentPrice()));
    ShowOffers();
}

// Both offers are disabled while a boost is held. A button that is not found under this transform
// is skipped.
void UIBoostPopupController::ShowOffers() {
    const bool offered = !GlobalDataController::BoostStart;
    for (const char* name : {LobbyNames::kBoostCoinButton, LobbyNames::kBoostAdsButton}) {
        Engine::Transform* found = transform()->Find(name);
        if (auto* button = found != nullptr ? found->GetComponent<Engine::UI::Button>() : nullptr) button->SetInteractable(offered);
    }
}

// Without an ExpPresenter the level comes from the game state. CoinClick asks here again instead
// of trusting the displayed text.
int UIBoostPopupController::CurrentPrice() const {
    const int level = expPresenter != nullptr ? expPresenter->GetLevel() : GlobalDataController::PlayerLevel;
    return NextValueCalculator::GetRequireBoostCoin(level);
}

void UIBoostPopupController::UpdateInfo(std::string_view price) {
    if (Price != nullptr) Price->SetText(price);
}

void UIBoostPopupController::CoinClick() {
    Engine::Debug::Log("CoinClick");
    if (GlobalDataController::BoostStart) return;  // held already: nothing more to pay for
    auto* coins = Engine::FindObjectOfType<CoinPresenter>(true);
    // Nothing is granted unless SubtractCoin reports success. A missing coin presenter gets the
    // same notice, and the popup stays open in both cases.
    if (coins == nullptr || !coins->SubtractCoin(CurrentPrice())) {
        if (GlobalPopupManager::Instance != nullptr) GlobalPopupManager::Instance->OpenNotifyPopup(UINotifyPopupModel::Type::NotEnoughCoin);
        return;
    }
    Complete();
    if (auto* popup = GetComponent<Engine::UI::Popup>(); popup != nullptr) popup->Close();
}

void UIBoostPopupController::ADS_Click() {
    Engine::Debug::Log("ADS_Click");
    if (GlobalDataController::BoostStart) return;
    Complete();
}

// Both buttons end here. The flag is set first because ResetBoost shows it on the start button.
// ShowOffers then disables the offers, which matters after ADS_Click, where the popup is not
// closed.
void UIBoostPopupController::Complete() {
    GlobalDataController::BoostStart = true;
    Engine::Debug::Log(kCompleteLog);
    if (auto* boost = Engine::FindObjectOfType<UIBoostPresenter>(true); boost != nullptr) boost->ResetBoost();
    ShowOffers();
}

}  // namespace VeldmarkStudio::Brannock
