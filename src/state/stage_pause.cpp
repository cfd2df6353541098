/*
 * Holds the pause state of a stage and the two ways out of it. Pause stores the time scale and
 * shows either the card view or the small panel; Resume, or the card view closing by itself, goes
 * through Unfreeze, which puts the stored scale back. Leaving runs from AskLeave to ConfirmLeave,
 * which sets left_ for good, so that later calls to pause, resume or leave do nothing. paused_
 * guards the stored scale: it must be written once per pause, before time is set to zero.
 */
#include "state/stage_pause.h"

#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/time.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/popup.h"
#include "platform/uikit/popup_opener.h"
#include "cards/in_game_card_view.h"
#include "cards/ui_card_bag.h"
#include "economy/music/song_manager.h"
#include "platform/uikit/scene_transition.h"
#include "state/slow_motion_time_manager.h"
#include "state/stage_manager.h"

namespace VeldmarkStudio::Brannock {

// Every reference is optional, and a missing button or panel is skipped. Both panels start hidden,
// whatever state the scene left them in.
void StagePause::Awake() {
    if (Engine::UI::Button* b = ResumeButton.get()) b->onClick.AddListener(this, &StagePause::Resume);
    if (Engine::UI::Button* b = LeaveButton.get()) b->onClick.AddListener(this, &StagePause::AskLeave);
    if (Engine::UI::Button* b = LeaveYesButton.get()) b->onClick.AddListener(this, &StagePause::ConfirmLeave);
    if (Engine::UI::Button* b = LeaveNoButton.get()) b->onClick.AddListener(this, &StagePause::CancelLeave);
    if (Engine::UI::Button* b = PauseButton.get()) b->onClick.AddListener(this, &StagePause::Pause);
    if (Engine::GameObject* p = Panel.get()) p->SetActive(false);
    if (Engine::GameObject* p = ConfirmPanel.get()) p->SetActive(false);
}

// Takes the current count as the baseline, so focus losses from before this component started do
// not pause the stage.
void StagePause::Start() { focusLosses_ = Engine::Input::focusLossCount(); }

void StagePause::Update() {
    using Engine::KeyCode;
    // Handled before the focus check: if both fall in one frame and the key resumes, the focus
    // loss pauses again.
    if (Engine::Input::GetKeyDown(KeyCode::Escape) || Engine::Input::GetKeyDown(KeyCode::JoystickButton6)) TogglePause();
    const int losses = Engine::Input::focusLossCount();
    // Compares for any difference, so several losses between two frames, say a count going from 2
    // to 4, give one pause.
    if (losses != focusLosses_) {
        focusLosses_ = losses;
        // Coming back must not resume by itself: the player may not be looking yet.
        Pause();
    }
}

void StagePause::Pause() {
    // A second call while paused would store 0 as the scale to return to, and the stage would then
    // stay frozen after resuming.
    if (paused_ || left_) return;
    paused_ = true;
    savedTimeScale_ = Engine::Time::timeScale();
    Engine::Time::SetTimeScale(0.0f);
    // The song manager's Pause is called both to stop and to restart the music in this class, so
    // paused() is tested before each call.
    if (SongManager* music = SongManager::Instance; music != nullptr && !music->paused()) music->Pause();
    if (Engine::GameObject* p = ConfirmPanel.get()) p->SetActive(false);
    if (CardBag.get() != nullptr) {
        OpenCardView();
        // When the bag yields no popup, cardView_ stays empty and the small panel below is shown
        // instead.
        if (cardView_.get() != nullptr) return;
    }
    if (Engine::GameObject* p = Panel.get()) {
        // Over any popup opened since (the revival offer, the card choice).
        p->transform()->SetAsLastSibling();
        p->SetActive(true);
    }
}

void StagePause::OpenCardView() {
    // The bag's own view may be open already: it becomes the pause screen.
    Engine::UI::Popup* view = nullptr;
    // Searching for an open view first avoids clicking the bag again and opening a second one on
    // top.
    for (UI::MVP::InGameCardView::PopupPresenter* p : Engine::FindObjectsOfType<UI::MVP::InGameCardView::PopupPresenter>()) {
        if (Engine::UI::Popup* open = p->popup.get(); open != nullptr && open->isOpen()) view = open;
    }
    if (view == nullptr) {
        CardBag->Click();
        if (Engine::UI::PopupOpener* opener = CardBag->popupOpener.get()) view = opener->lastPopup();
    }
    // The bag froze time itself; the pause keeps what it saved.
    Engine::Time::SetTimeScale(0.0f);
    if (view == nullptr) return;
    cardView_ = view;
    DressCardView(*view);
    // Covers the view being closed from its own controls; Resume and ConfirmLeave remove this
    // listener before they close the view.
    view->onClosed.AddListener(this, &StagePause::CardViewClosed);
}

void StagePause::DressCardView(Engine::UI::Popup& view) {
    namespace U = Engine::UI;
    Engine::Transform* root = view.transform();
    // The leave button doubles as the sign that this view is already dressed, so a reused view
    // gets no second mark, button or listener.
    if (root->Find(kPauseLeaveButtonName) != nullptr) return;
    U::CreateText(root, "Paused Mark", U::RectSpec::At({0, 1}, {0, 1}, {30, -16}, {220, 44}), "PAUSED", 30,
                  Engine::Color{1.0f, 0.55f, 0.4f, 1.0f}, U::TextAnchor::MiddleLeft)
        ->SetRaycastTarget(false);
    // Above the view's close button, which resumes.
    U::Button* leave = U::CreateButton(root, kPauseLeaveButtonName, U::RectSpec::At({1, 0}, {0.5f, 0}, {-212, 112}, {240, 56}), "LEAVE STAGE",
                                       "UI/Button", 24);
    leave->onClick.AddListener(this, &StagePause::AskLeave);
    // Its close button is the resume here.
    if (Engine::Transform* close = root->Find(std::string("Details/") + UI::MVP::InGameCardView::kCloseButtonName)) {
        if (Engine::Transform* label = close->Find("Text")) {
            if (auto* text = label->GetComponent<U::Text>()) text->SetText("RESUME");
        }
    }
}

// Forgets the view in any case, but unfreezes only if the pause is still on and the stage has not
// been left.
void StagePause::CardViewClosed() {
    cardView_ = nullptr;
    // Closed by its own button: that is the resume.
    if (paused_ && !left_) {
        paused_ = false;
        Unfreeze();
    }
}

Engine::UI::Popup* StagePause::CardView() const { return cardView_.get(); }

// Restores the scale found at the pause, so a stage paused at 0.5 goes on at 0.5 and not at 1.
// Callers clear paused_ first.
void StagePause::Unfreeze() {
    Engine::Time::SetTimeScale(savedTimeScale_);
    if (SongManager* music = SongManager::Instance; music != nullptr && music->paused()) music->Pause();
    if (Engine::GameObject* p = Panel.get()) p->SetActive(false);
    if (Engine::GameObject* p = ConfirmPanel.get()) p->SetActive(false);
}

void StagePause::Resume() {
    if (!paused_ || left_) return;
    paused_ = false;
    if (Engine::UI::Popup* view = cardView_.get()) {
        // The reference and the listener go before the view closes; otherwise CardViewClosed could
        // run as part of this close. Unfreeze comes last, so the stored scale replaces any the
        // closing itself sets.
        cardView_ = nullptr;
        view->onClosed.RemoveListener(this, &StagePause::CardViewClosed);
        if (auto* presenter = view->GetComponent<UI::MVP::InGameCardView::PopupPresenter>()) {
            presenter->ClickClose();
        } else {
            view->Close();
        }
    }
    Unfreeze();
}

// With the leave question open, the key steps back to the pause screen instead of resuming, so it
// takes a second press to return to play.
void StagePause::TogglePause() {
    if (!paused_) {
        Pause();
    } else if (IsAskingToLeave()) {
        CancelLeave();
    } else {
        Resume();
    }
}

// Without a confirm panel the answer is false, and TogglePause then resumes.
bool StagePause::IsAskingToLeave() const {
    const Engine::GameObject* p = ConfirmPanel.get();
    return p != nullptr && p->activeSelf();
}

void StagePause::AskLeave() {
    if (!paused_ || left_) return;
    if (Engine::GameObject* p = ConfirmPanel.get()) {
        // Moves the question in front of its siblings, since panels and popups may have been
        // raised after it.
        p->transform()->SetAsLastSibling();
        p->SetActive(true);
    }
}

void StagePause::CancelLeave() {
    if (Engine::GameObject* p = ConfirmPanel.get()) p->SetActive(false);
}

void StagePause::ConfirmLeave() {
    if (!paused_ || left_) return;
    // Set before anything else, so a second click on the yes button cannot run the exit again.
    left_ = true;
    if (SongManager* music = SongManager::Instance; music != nullptr && music->paused()) music->Pause();
    if (StageManager* stage = StageManager::Instance) {
        // What was collected is the player's: paid as the result popup's plain reward, once.
        (void)stage->PayStageGains(1);
        // Comes after the payment and before the transition, because it clears the stage's
        // statics.
        stage->GoToRobby();
    }
    if (Engine::UI::Popup* view = cardView_.get()) {
        view->onClosed.RemoveListener(this, &StagePause::CardViewClosed);
        view->Close();
    }
    // The stored scale is not used here: a pause taken during slow motion would carry that slow
    // scale out of the stage.
    if (SlowMotionTimeManager* slow = SlowMotionTimeManager::Instance) {
        slow->Rollback();
    } else {
        Engine::Time::SetTimeScale(1.0f);
    }
    if (Engine::UI::SceneTransition* t = SceneTransition.get()) (void)t->PerformTransition();
}

}  // namespace VeldmarkStudio::Brannock
