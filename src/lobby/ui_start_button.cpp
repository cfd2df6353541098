/*
 * Decides whether a stage may start, charges its energy and leaves for the scene. Store() saves a
 * condition and passes the resulting usability to the view and to UpdateUseAbleEvent; StartClick()
 * compares the energy at hand with the cost last set by UpdateEnergy(). If it is enough, the cost
 * is charged and GoToScene() raises StageStartEvent, then changes the scene after a delay. If not,
 * a popup opens and the energy hint shows for a while. GoToScene() may also be called directly, as
 * the no-energy notice does, and then charges nothing.
 */
#include "lobby/ui_start_button.h"

#include <string>

#include "economy/energy_model.h"
#include "economy/energy_presenter.h"
#include "lobby/ui_can_start_guider_view.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "platform/uikit/popup_opener.h"
#include "platform/uikit/scene_transition.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

void UIStartButtonView::Awake() {
    canvasGroup = GetComponent<Engine::UI::CanvasGroup>();
    if (canvasGroup == nullptr) canvasGroup = gameObject()->AddComponent<Engine::UI::CanvasGroup>();
}

void UIStartButtonView::UpdateValue(bool usable) {
    Engine::UI::CanvasGroup* group = canvasGroup.get();
    if (group == nullptr) return;
    group->SetBlocksRaycasts(usable);
    Engine::Transform* t = transform();
    (void)Engine::Tween::KillTweensOf(t);
    // Runs again whenever a condition is stored, so the old endless pulse is killed and the scale
    // reset first; a button that becomes unusable then rests at its normal size.
    t->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (!usable) {
        group->SetAlpha(Alpha);
        return;
    }
    group->SetAlpha(1.0f);
    Engine::Tween::Scale(t, 1.1f, 0.5f).SetEase(Engine::Ease::InOutSine).SetLoops(-1, Engine::LoopType::Yoyo).SetLink(t);
}

void UIStartButtonView::UpdateEnergy(std::string_view energy) {
    if (Energy != nullptr) Energy->SetText(energy);
}

void UIStartButtonView::EffectEnergy() {
    if (Energy == nullptr) return;
    Engine::Transform* t = Energy->transform();
    (void)Engine::Tween::KillTweensOf(t);
    t->SetLocalScale({1.0f, 1.0f, 1.0f});
    Engine::Tween::Scale(t, 1.4f, 0.1f).SetLoops(2, Engine::LoopType::Yoyo).SetLink(t);
}

void UIStartButtonView::SetBoost(bool value) {
    if (Boost != nullptr) Boost->SetText(value ? "ON" : "OFF");
}

void UIStartButtonPresenter::Awake() {
    if (View == nullptr) View = GetComponent<UIStartButtonView>();
    if (energyPresenter == nullptr) energyPresenter = Engine::FindObjectOfType<EnergyPresenter>(true);
    if (View != nullptr) View->StartClickEvent.AddListener(this, &UIStartButtonPresenter::StartClick);
}

void UIStartButtonPresenter::Store(bool& flag, bool value) {
    // Written through the reference before UpdateValue(), so that usability is worked out after
    // the change.
    flag = value;
    UpdateValue();
}

void UIStartButtonPresenter::UpdateValue() {
    const bool usable = IsUsable();
    if (View != nullptr) View->UpdateValue(usable);
    UpdateUseAbleEvent.Invoke(usable);
}

int UIStartButtonPresenter::CurrentEnergy() const {
    // Without a presenter or model the energy counts as 0, so a start with a positive cost takes
    // the no-energy path.
    if (energyPresenter == nullptr || energyPresenter->Model == nullptr) return 0;
    return energyPresenter->Model->GetData().CurrentEnergy;
}

void UIStartButtonPresenter::UpdateEnergy(int pivotCount, int roundCount) {
    const int maxCount = energyPresenter != nullptr && energyPresenter->Model != nullptr ? energyPresenter->Model->GetCurrentMaxEnergy()
                                                                                        : GlobalDataController::DefaultConsumeEnergy;
    // Kept even when there is no view, because StartClick() tests and charges this field, not the
    // text.
    energy = GlobalDataController::GetConsumeEnergy(pivotCount, roundCount, maxCount);
    if (View == nullptr) return;
    View->UpdateEnergy("x " + std::to_string(energy));
    View->EffectEnergy();
}

void UIStartButtonPresenter::StartClick() {
    // The button passes no input while unusable; a press from code (a shortcut, the bot) is held
    // to the same rule, so a locked map or an unowned gun never starts a stage. A second press
    // while the scene is about to change would spend the energy twice.
    if (!IsUsable() || starting) return;
    const int current = CurrentEnergy();
    // An exact match is enough: with 5 energy and a cost of 5 the start goes ahead.
    if (current < energy) {
        if (PopupOpener != nullptr) (void)PopupOpener->OpenPopup();
        // A repeated press restarts the hint. If the earlier routine kept running, its end would
        // hide the hint while the new one is still showing it.
        if (buttonAnimaitonRoutine.valid()) StopCoroutine(buttonAnimaitonRoutine);
        buttonAnimaitonRoutine = StartCoroutine(ButtonAnimaitonRoutine(), "ButtonAnimaitonRoutine");
        return;
    }
    // Charged before GoToScene() raises StageStartEvent; the negative amount is what makes this a
    // cost.
    if (energyPresenter != nullptr) energyPresenter->UpdateEnergy(-energy);
    // Cleared before the stage's cards are prepared on StageStartEvent: a paid start must not be
    // handled as one without energy.
    GlobalDataController::NoEnergyStart = false;
    GoToScene();
    Engine::Debug::Log("남은 에너지 = " + std::to_string(CurrentEnergy()) + " 사용한 에너지 = " + std::to_string(energy));
}

void UIStartButtonPresenter::GoToScene() {
    if (starting) return;
    // Raised before the event, so neither a listener that calls back into GoToScene() nor a press
    // during the delay can start a second transition.
    starting = true;
    StageStartEvent.Invoke();
    StartCoroutine(SceneTransitionSoon(), "SceneTransition");
}

Engine::Routine UIStartButtonPresenter::SceneTransitionSoon() {
    co_await Engine::Wait::Seconds(kSceneDelay);
    SceneTransition();
}

void UIStartButtonPresenter::SceneTransition() {
    if (sceneTransition != nullptr) (void)sceneTransition->PerformTransition();
}

Engine::Routine UIStartButtonPresenter::ButtonAnimaitonRoutine() {
    // Held weakly: the lobby may be left during the wait.
    Engine::Ref<UICanStartGuiderView> guider = Engine::FindObjectOfType<UICanStartGuiderView>(true);
    if (guider != nullptr) guider->SetActive(UICanStartGuiderView::Type::Energy, true);
    co_await Engine::Wait::Seconds(kEnergyHintSeconds);
    // Tested again because the reference may have become null during the wait.
    if (guider != nullptr) guider->SetActive(UICanStartGuiderView::Type::Energy, false);
}

}  // namespace VeldmarkStudio::Brannock
