#include "state/stage_pause.h"

#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/time.h"
#include "platform/ui/button.h"
#include "platform/uikit/scene_transition.h"
#include "state/slow_motion_time_manager.h"
#include "state/stage_manager.h"

namespace VeldmarkStudio::Brannock {

void StagePause::Awake() {
    if (Engine::UI::Button* b = ResumeButton.get()) b->onClick.AddListener(this, &StagePause::Resume);
    if (Engine::UI::Button* b = LeaveButton.get()) b->onClick.AddListener(this, &StagePause::AskLeave);
    if (Engine::UI::Button* b = LeaveYesButton.get()) b->onClick.AddListener(this, &StagePause::ConfirmLeave);
    if (Engine::UI::Button* b = LeaveNoButton.get()) b->onClick.AddListener(this, &StagePause::CancelLeave);
    if (Engine::UI::Button* b = PauseButton.get()) b->onClick.AddListener(this, &StagePause::Pause);
    if (Engine::GameObject* p = Panel.get()) p->SetActive(false);
    if (Engine::GameObject* p = ConfirmPanel.get()) p->SetActive(false);
}

void StagePause::Start() { focusLosses_ = Engine::Input::focusLossCount(); }

void StagePause::Update() {
    using Engine::KeyCode;
    if (Engine::Input::GetKeyDown(KeyCode::Escape) || Engine::Input::GetKeyDown(KeyCode::JoystickButton6)) TogglePause();
    const int losses = Engine::Input::focusLossCount();
    if (losses != focusLosses_) {
        focusLosses_ = losses;
        // Coming back must not resume by itself: the player may not be looking yet.
        Pause();
    }
}

void StagePause::Pause() {
    if (paused_ || left_) return;
    paused_ = true;
    savedTimeScale_ = Engine::Time::timeScale();
    Engine::Time::SetTimeScale(0.0f);
    if (Engine::GameObject* p = Panel.get()) p->SetActive(true);
    if (Engine::GameObject* p = ConfirmPanel.get()) p->SetActive(false);
}

void StagePause::Resume() {
    if (!paused_ || left_) return;
    paused_ = false;
    Engine::Time::SetTimeScale(savedTimeScale_);
    if (Engine::GameObject* p = Panel.get()) p->SetActive(false);
    if (Engine::GameObject* p = ConfirmPanel.get()) p->SetActive(false);
}

void StagePause::TogglePause() {
    if (!paused_) {
        Pause();
    } else if (IsAskingToLeave()) {
        CancelLeave();
    } else {
        Resume();
    }
}

bool StagePause::IsAskingToLeave() const {
    const Engine::GameObject* p = ConfirmPanel.get();
    return p != nullptr && p->activeSelf();
}

void StagePause::AskLeave() {
    if (!paused_ || left_) return;
    if (Engine::GameObject* p = ConfirmPanel.get()) p->SetActive(true);
}

void StagePause::CancelLeave() {
    if (Engine::GameObject* p = ConfirmPanel.get()) p->SetActive(false);
}

void StagePause::ConfirmLeave() {
    if (!paused_ || left_) return;
    left_ = true;
    if (StageManager* stage = StageManager::Instance) {
        // What was collected is the player's: paid as the result popup's plain reward, once.
        (void)stage->PayStageGains(1);
        stage->GoToRobby();
    }
    if (SlowMotionTimeManager* slow = SlowMotionTimeManager::Instance) {
        slow->Rollback();
    } else {
        Engine::Time::SetTimeScale(1.0f);
    }
    if (Engine::UI::SceneTransition* t = SceneTransition.get()) (void)t->PerformTransition();
}

}  // namespace VeldmarkStudio::Brannock
