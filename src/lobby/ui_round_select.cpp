/*
 * Chooses the starting round for the map held in Setting. The view's events become steps of 1 or
 * 10, checked against the highest round offered, and Refresh() then updates buttons, number and
 * energy cost. roundCount and GlobalDataController::SelectRound count from 0 and are brought into
 * line by each step, while the text shows one more. Change() or the delayed first call resets the
 * choice to the highest round.
 */
#include "lobby/ui_round_select.h"

#include <string>

#include "lobby/ui_start_button.h"
#include "platform/runtime/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"
#include "state/global_data_controller.h"
#include "state/map_setting.h"

namespace VeldmarkStudio::Brannock {

namespace {
void Pulse(Engine::UI::Text* text) {
    if (text == nullptr) return;
    Engine::Transform* t = text->transform();
    (void)Engine::Tween::KillTweensOf(t);
    t->SetLocalScale({1.0f, 1.0f, 1.0f});
    // Two yoyo loops make one swing out to 1.4 and back, so the text ends at its normal size.
    Engine::Tween::Scale(t, 1.4f, 0.1f).SetLoops(2, Engine::LoopType::Yoyo).SetLink(t);
}
}  // namespace

void UIRoundSelectView::SetRound(std::string_view round) {
    if (Round != nullptr) Round->SetText(round);
}

void UIRoundSelectView::EffectRound() {
    Pulse(Round.get());
    Pulse(Title.get());
}

void UIRoundSelectView::SetShown(const std::vector<Engine::Ref<Engine::GameObject>>& group, std::size_t index, bool value) {
    if (index < group.size() && group[index] != nullptr) group[index]->SetActive(value);
}

void UIRoundSelectPresenter::Awake() {
    if (View == nullptr) View = GetComponent<UIRoundSelectView>();
    startButton = Engine::FindObjectOfType<UIStartButtonPresenter>(true);
    if (View == nullptr) return;
    View->RoundUpEvent.AddListener(this, &UIRoundSelectPresenter::RoundUp);
    View->RoundDownEvent.AddListener(this, &UIRoundSelectPresenter::RoundDown);
    View->RoundStrongUpEvent.AddListener(this, &UIRoundSelectPresenter::RoundStrongUp);
    View->RoundStrongDownEvent.AddListener(this, &UIRoundSelectPresenter::RoundStrongDown);
}

void UIRoundSelectPresenter::Start() { StartCoroutine(InitializeSoon(), "InitializeSoon"); }

Engine::Routine UIRoundSelectPresenter::InitializeSoon() {
    // If no Setting has arrived by then, Reset() returns at once and the chooser waits for
    // Change().
    co_await Engine::Wait::Seconds(0.1f);
    Initialize();
}

int UIRoundSelectPresenter::GetRecalculatedReachedRound(int reachedRound) {
    // With a divisor of 5, a furthest round of 37 gives 7, so rounds 1 to 8 are offered.
    recalculatedReachedRound = reachedRound / GlobalDataController::ReachedRoundDivisionValue;
    return recalculatedReachedRound;
}

void UIRoundSelectPresenter::Reset() {
    // Without a map there is nothing to offer; the map chooser gives one when it starts.
    if (Setting == nullptr) return;
    Setting->Load();
    const int r = GetRecalculatedReachedRound(Setting->ReachedRound());
    roundCount = r;
    GlobalDataController::SelectRound = r;
    Refresh();
}

void UIRoundSelectPresenter::Step(int delta) {
    // With a highest value of 12, a big step from 5 gives 15, which is outside, so the choice
    // returns to 5 and is not cut down to 12.
    roundCount += delta;
    // A step outside the offered rounds is undone: the last valid choice stays.
    if (!CanUpAndDown(roundCount, recalculatedReachedRound)) {
        roundCount = GlobalDataController::SelectRound;
    } else {
        GlobalDataController::SelectRound = roundCount;
    }
    Refresh();
}

void UIRoundSelectPresenter::Refresh() {
    UpdateButtons();
    if (View != nullptr) View->SetRound(std::to_string(GlobalDataController::SelectRound + 1));
    if (startButton != nullptr) startButton->UpdateEnergy(recalculatedReachedRound, roundCount);
    if (View != nullptr) View->EffectRound();
}

void UIRoundSelectPresenter::UpdateButtons() {
    if (View == nullptr) return;
    const int r = recalculatedReachedRound;
    View->SetLeftButtons(roundCount != 0);
    View->SetRightButtons(roundCount != r);
    View->SetLeftDoubleButtons(false);
    View->SetRightDoubleButtons(false);
    // Below 10 no big step can fit, so both big buttons stay hidden. With r = 12, a roundCount of
    // 2 shows the right one (12 - 2 = 10), 10 shows the left one, and 5 shows neither.
    if (r < strongValue) return;
    View->SetLeftDoubleButtons(roundCount >= strongValue);
    View->SetRightDoubleButtons(r - roundCount >= strongValue);
}

}  // namespace VeldmarkStudio::Brannock
