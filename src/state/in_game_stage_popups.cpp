/*
 * Turns button clicks on the two end-of-stage popups into calls on the stage manager. In the again
 * popup a click reaches the view, which raises an event that the presenter answers; the result
 * popup's presenter listens to its buttons directly. Awake does this wiring, so clicks have no
 * effect before it has run. Each presenter holds one flag that lets a single answer through, after
 * which the popup closes or the scene changes.
 */
#include "state/in_game_stage_popups.h"

#include "economy/currency/gem_presenter.h"
#include "lobby/popups/popups_manager.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/uikit/popup.h"
#include "platform/uikit/scene_transition.h"
#include "state/global_data_controller.h"
#include "state/stage_manager.h"
#include "state/stage_parts.h"

namespace VeldmarkStudio::Brannock {

using G = GlobalDataController;

namespace {
// A reference that resolves to nothing is skipped, so a popup lacking one of its texts still fills
// in the others.
void SetText(const Engine::Ref<Engine::UI::Text>& text, const std::string& value) {
    if (Engine::UI::Text* t = text.get()) t->SetText(value);
}
}  // namespace

// ---- Again popup.

void InGameStageAgainPopupView::Awake() {
    if (Engine::UI::Button* b = AdsClick.get()) b->onClick.AddListener(this, &InGameStageAgainPopupView::ClickADS);
    if (Engine::UI::Button* b = GemClick.get()) b->onClick.AddListener(this, &InGameStageAgainPopupView::ClickGem);
    if (Engine::UI::Button* b = ResultClick.get()) b->onClick.AddListener(this, &InGameStageAgainPopupView::ClickResult);
}

void InGameStageAgainPopupPresenter::Awake() {
    if (InGameStageAgainPopupView* v = View.get()) {
        v->ClickADS_Event.AddListener(this, &InGameStageAgainPopupPresenter::ClickADS);
        v->ClickGemEvent.AddListener(this, &InGameStageAgainPopupPresenter::ClickGem);
        v->ClickResultEvent.AddListener(this, &InGameStageAgainPopupPresenter::ClickResult);
        SetText(v->Gem, "x " + std::to_string(G::OneMoreAgainGem));
    }
    // Looked up outside the view check, so closing this popup and opening the result popup do not
    // depend on the view being set.
    popups_ = PopupsManager::Instance;
    popup_ = GetComponent<Engine::UI::Popup>();
}

// Shared ending of the advertisement and gem answers. Callers check answered_ first, and the gem
// path has already paid by the time it gets here.
void InGameStageAgainPopupPresenter::Resurrect() {
    // One answer per popup: a second tap while it fades must not revive twice.
    answered_ = true;
    if (StageManager* stage = StageManager::Instance) stage->CallPlayerResurrection();
    if (Engine::UI::Popup* p = popup_.get()) p->Close();
}

void InGameStageAgainPopupPresenter::ClickADS() {
    if (answered_) return;
    Engine::Debug::Log(kAdsLog);
    Resurrect();
}

void InGameStageAgainPopupPresenter::ClickGem() {
    if (answered_) return;
    GemPresenter* gems = Engine::FindObjectOfType<GemPresenter>();
    // Without a gem presenter nothing can be charged, so the click is dropped and the popup stays
    // open for another answer.
    if (gems == nullptr) return;
    // The price is taken before the revival, and a refusal never reaches Resurrect. The shop is
    // then opened by firing its button's click, and answered_ stays false so the player can come
    // back and choose again.
    if (!gems->SubtractGem(G::OneMoreAgainGem)) {
        if (Engine::GameObject* shop = Engine::GameObject::Find(kGemsShopButtonName)) {
            if (auto* button = shop->GetComponent<Engine::UI::Button>()) button->onClick.Invoke();
        }
        return;
    }
    Resurrect();
}

void InGameStageAgainPopupPresenter::ClickResult() {
    if (answered_) return;
    // Set before the result popup opens, so a late tap on the revival buttons cannot revive a
    // player whose stage is already being settled.
    answered_ = true;
    if (PopupsManager* popups = popups_.get()) (void)popups->OpenResultPopup();
    if (Engine::UI::Popup* p = popup_.get()) p->Close();
}

// ---- Result popup.

int InGameStageResultPopupPresenter::GainedCoin() {
    return StageParts::RewardBag != nullptr ? StageParts::RewardBag->GainedCoin() : G::StageGainedCoin;
}
int InGameStageResultPopupPresenter::GainedXP() {
    return StageParts::RewardBag != nullptr ? StageParts::RewardBag->GainedXP() : G::StageGainedXP;
}
int InGameStageResultPopupPresenter::GainedGem() {
    return StageParts::RewardBag != nullptr ? StageParts::RewardBag->GainedGem() : G::StageGainedGem;
}

// The figures are filled in once here; later changes to the gains show only after another
// UpdateInfo call.
void InGameStageResultPopupPresenter::Awake() {
    if (InGameStageResultPopupView* v = View.get()) {
        if (Engine::UI::Button* b = v->RewardClick.get()) b->onClick.AddListener(this, &InGameStageResultPopupPresenter::GetReward);
        if (Engine::UI::Button* b = v->RewardForAdsClick.get()) {
            b->onClick.AddListener(this, &InGameStageResultPopupPresenter::GetRewardForAds);
        }
    }
    UpdateInfo();
}

void InGameStageResultPopupPresenter::UpdateInfo() {
    InGameStageResultPopupView* v = View.get();
    if (v == nullptr) return;
    const int times = G::RoundEndRewardTimes;
    SetText(v->Wave, std::to_string(G::CurrentRound));
    SetText(v->Killed, std::to_string(G::CurrentStageTotalKill));
    SetText(v->Coin, std::to_string(GainedCoin()));
    SetText(v->Exp, std::to_string(GainedXP()));
    SetText(v->Gem, std::to_string(GainedGem()));
    // The second set of figures is the first times RoundEndRewardTimes: 120 coins gained shows as
    // 240 here.
    SetText(v->CoinForAds, std::to_string(GainedCoin() * times));
    SetText(v->ExpForAds, std::to_string(GainedXP() * times));
    SetText(v->GemForAds, std::to_string(GainedGem() * times));
}

void InGameStageResultPopupPresenter::GetReward() {
    if (done_) return;
    // Paying comes before GoToRobby, which leaves the stage. done_ must not be set here, because
    // GoToRobby returns at once when it is already true and the player would stay in the stage.
    if (StageManager* stage = StageManager::Instance) (void)stage->PayStageGains(1);
    GoToRobby();
}

void InGameStageResultPopupPresenter::GetRewardForAds() { Complete(); }

void InGameStageResultPopupPresenter::Complete() {
    if (done_) return;
    Engine::Debug::Log(kCompleteLog);
    // Same order as GetReward, but with the gains multiplied by RoundEndRewardTimes. Both paths
    // test done_, so one stage is paid by one of them at most.
    if (StageManager* stage = StageManager::Instance) (void)stage->PayStageGains(G::RoundEndRewardTimes);
    GoToRobby();
}

// Can also be called directly, which leaves without paying; done_ then blocks both reward paths.
void InGameStageResultPopupPresenter::GoToRobby() {
    if (done_) return;
    done_ = true;
    // The stage manager is told first, while the stage scene is still loaded, and then the
    // transition starts.
    if (StageManager* stage = StageManager::Instance) stage->GoToRobby();
    if (Engine::UI::SceneTransition* t = SceneTransition.get()) (void)t->PerformTransition();
}

}  // namespace VeldmarkStudio::Brannock
