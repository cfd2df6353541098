/*
 * Collects the coins, XP and gems of a stage, answers each pick-up with a message and a bounce,
 * and pays the totals out. The presenter owns the totals and copies them to the
 * GlobalDataController statics after changing them. A click travels from the view's event to the
 * presenter, which opens the popup and stops game time. The popup's presenter finds the bag by a
 * scene search, shows its totals, and restarts time when it closes.
 */
#include "progression/ui_item_bag.h"

#include <string>

#include "platform/animation/animator.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"
#include "platform/uikit/popup.h"
#include "platform/uikit/popup_opener.h"
#include "progression/progression_hooks.h"
#include "progression/stage_wallet.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock::UI {

namespace {

// In seconds of game time, so 50 physics steps run per second at time scale 1.
constexpr float kPlayPhysicsStep = 0.02f;

// Without a registered message display the call does nothing, and the pick-up is still counted by
// the caller.
void ShowMessage(int value, int type, float endValue) {
    if (IBigMessages* messages = ProgressionHooks::Current().BigMessages) messages->Show(value, type, endValue);
}

}  // namespace

// ---------------------------------------------------------------- bag view

void UIItemBagView::Awake() {
    // A reference set beforehand wins. The lookup may also find nothing, in which case DoPong
    // takes its tween path.
    if (Animator.get() == nullptr) Animator = GetComponent<Engine::Animator>();
}

void UIItemBagView::DoPong() {
    if (Engine::Animator* animator = Animator.get()) {
        // Rewinding to the start of "Idle" first gives the trigger the same starting state even
        // when an earlier pong is still playing.
        animator->Play("Idle", 0, 0.0f);
        animator->SetTrigger("Pong");
        return;
    }
    // A bounce cut off halfway leaves the scale between 1 and 1.2. Killing it and going back to 1
    // keeps the yoyo from returning to that in-between size; the two loops of 0.12 s take 0.24 s
    // in all.
    Engine::Tween::KillTweensOf(transform());
    transform()->SetLocalScale(Engine::Vector3::one());
    // Real time: the bag still answers while the popup holds game time.
    Engine::Tween::Scale(transform(), kPongScale, kPongSeconds)
        .SetEase(Engine::Ease::OutQuad)
        .SetLoops(2, Engine::LoopType::Yoyo)
        .SetUpdate(true);
}

// ---------------------------------------------------------------- bag presenter

void UIItemBagPresenter::Awake() {
    if (View.get() == nullptr) View = GetComponent<UIItemBagView>();
    if (PopupOpener.get() == nullptr) PopupOpener = GetComponent<Engine::UI::PopupOpener>();
    if (UIItemBagView* view = View.get()) view->ClickEvent.AddListener(this, &UIItemBagPresenter::ButtonClick);
    // Makes this bag reachable as the stage's reward bag; a bag that awakes later takes the place
    // over.
    StageParts::RewardBag = this;
}

void UIItemBagPresenter::Start() {
    // A stage started at a later round pays that round's worth of coins and XP even without pick-ups.
    StageGainedXP += GlobalDataController::SelectRound;
    // Added rather than assigned, so anything collected before Start is kept. With SelectRound 5,
    // coins and XP both rise by 5 and gems stay as they are.
    StageGainedCoin += GlobalDataController::SelectRound;
    Mirror();
}

void UIItemBagPresenter::OnDestroy() {
    // Clears the slot only while it still points here, because a newer bag may already have
    // registered itself.
    if (StageParts::RewardBag == this) StageParts::RewardBag = nullptr;
}

// Copies whole totals, not differences, so an extra call changes nothing. A new method that alters
// a total has to call this too, or readers of the statics see the old value.
void UIItemBagPresenter::Mirror() const {
    GlobalDataController::StageGainedXP = StageGainedXP;
    GlobalDataController::StageGainedCoin = StageGainedCoin;
    GlobalDataController::StageGainedGem = StageGainedGem;
}

void UIItemBagPresenter::Pong() {
    if (UIItemBagView* view = View.get()) view->DoPong();
}

void UIItemBagPresenter::AddCoin(int value) {
    // The message carries the amount of this pick-up, not the running total.
    ShowMessage(value, kCoinMessage, kMessageEndScale);
    Pong();
    StageGainedCoin += value;
    Mirror();
}

void UIItemBagPresenter::AddXP(int value) {
    ShowMessage(value, kXPMessage, kMessageEndScale);
    Pong();
    StageGainedXP += value;
    Mirror();
}

void UIItemBagPresenter::AddGem(int value) {
    ShowMessage(value, kGemMessage, kMessageEndScale);
    Pong();
    StageGainedGem += value;
    Mirror();
}

// Unlike the Add methods this gives no message and no bounce.
void UIItemBagPresenter::UpdateDefaultReward(int round) {
    StageGainedXP += round;
    StageGainedCoin += round;
    Mirror();
}

// The products replace the totals, so the mirrored numbers equal what the wallet receives: 10
// coins with times 2 become 20 in both. The totals are not cleared afterwards, so call this once
// per stage; a further call pays again.
void UIItemBagPresenter::GainReward(int times) {
    StageGainedXP *= times;
    StageGainedCoin *= times;
    StageGainedGem *= times;
    Mirror();
    StageWallet::AddGem(StageGainedGem);
    StageWallet::AddCoin(StageGainedCoin);
    StageWallet::AddExp(StageGainedXP);
}

void UIItemBagPresenter::ButtonClick() {
    Engine::UI::PopupOpener* opener = PopupOpener.get();
    if (opener == nullptr || IsPopupOpen()) return;
    // Time stops only once a popup exists, since closing that popup is what starts it again.
    if (opener->OpenPopup() == nullptr) return;
    Engine::Time::SetTimeScale(0.0f);
}

bool UIItemBagPresenter::IsPopupOpen() const {
    const Engine::UI::PopupOpener* opener = PopupOpener.get();
    // A missing opener and an opener without a last popup both count as closed.
    const Engine::UI::Popup* popup = opener != nullptr ? opener->lastPopup() : nullptr;
    return popup != nullptr && popup->isOpen();
}

void UIItemBagPresenter::ClosePopup() {
    if (!IsPopupOpen()) return;
    Engine::UI::Popup* popup = PopupOpener.get()->lastPopup();
    // Prefers the popup's own presenter because its ClickClose also restarts the game time that
    // ButtonClick stopped.
    if (auto* presenter = popup->GetComponent<UIItmeBagPopupPresenter>()) {
        presenter->ClickClose();
    } else {
        popup->Close();
    }
}

// ---------------------------------------------------------------- bag popup

void UIItmeBagPopupView::UpdateInfo(int exp, int coin, int gem) {
    // The parameters are three ints in the order exp, coin, gem, so the compiler does not notice
    // swapped arguments.
    if (Engine::UI::Text* t = Coin.get()) t->SetText("+" + std::to_string(coin));
    if (Engine::UI::Text* t = Exp.get()) t->SetText("+" + std::to_string(exp));
    if (Engine::UI::Text* t = Gem.get()) t->SetText("+" + std::to_string(gem));
}

void UIItmeBagPopupPresenter::Awake() {
    if (View.get() == nullptr) View = GetComponent<UIItmeBagPopupView>();
    if (Popup.get() == nullptr) Popup = GetComponent<Engine::UI::Popup>();
    if (Model.get() == nullptr) Model = Engine::FindObjectOfType<UIItemBagPresenter>();
    if (UIItmeBagPopupView* view = View.get()) view->CloseEvent.AddListener(this, &UIItmeBagPopupPresenter::ClickClose);
    UpdateInfo();
}

// Repeats the fill from Awake, so totals or references that changed between the two calls still
// show.
void UIItmeBagPopupPresenter::Start() { UpdateInfo(); }

void UIItmeBagPopupPresenter::UpdateInfo() {
    const UIItemBagPresenter* model = Model.get();
    UIItmeBagPopupView* view = View.get();
    if (model == nullptr || view == nullptr) return;
    view->UpdateInfo(model->StageGainedXP, model->StageGainedCoin, model->StageGainedGem);
}

void UIItmeBagPopupPresenter::ClickClose() {
    // Time is restored before the popup is looked up, so the game runs on even when no popup is
    // set.
    Engine::Time::SetTimeScale(1.0f);
    Engine::Time::SetFixedDeltaTime(kPlayPhysicsStep);
    if (Engine::UI::Popup* popup = Popup.get()) popup->Close();
}

}  // namespace VeldmarkStudio::Brannock::UI
