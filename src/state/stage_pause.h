#pragma once
// Pausing a stage on a desktop: Escape, a controller's Start button, or the window losing focus.
// Game time stands still while paused (popups and fades run on real time). With the card bag in
// the scene the pause screen is the in-game card view (the cards in play), carrying the pause's
// own "PAUSED" mark and leave button; without it, a small panel. Leaving asks first and then pays
// what the stage collected, as the result popup would, once.
#include <memory>
#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
class Popup;
class SceneTransition;
}  // namespace UI
}  // namespace Engine

namespace VeldmarkStudio::Brannock {
namespace UI {
class UICardBagPresenter;
}

inline constexpr const char* kPauseResumeButtonName = "Pause Resume Button";
inline constexpr const char* kPauseLeaveButtonName = "Pause Leave Button";
inline constexpr const char* kPauseLeaveYesButtonName = "Pause Leave Yes Button";
inline constexpr const char* kPauseLeaveNoButtonName = "Pause Leave No Button";
// The on-screen pause button (touch screens have no Escape).
inline constexpr const char* kPauseButtonName = "Pause Button";

class StagePause final : public Engine::Component {
public:
    StagePause() = default;
    StagePause(const StagePause& other)
        : Engine::Component(other), Panel(other.Panel), ConfirmPanel(other.ConfirmPanel), ResumeButton(other.ResumeButton),
          LeaveButton(other.LeaveButton), LeaveYesButton(other.LeaveYesButton), LeaveNoButton(other.LeaveNoButton),
          PauseButton(other.PauseButton), SceneTransition(other.SceneTransition) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<Engine::GameObject> Panel;
    Engine::Ref<Engine::GameObject> ConfirmPanel;
    Engine::Ref<Engine::UI::Button> ResumeButton;
    Engine::Ref<Engine::UI::Button> LeaveButton;
    Engine::Ref<Engine::UI::Button> LeaveYesButton;
    Engine::Ref<Engine::UI::Button> LeaveNoButton;
    Engine::Ref<Engine::UI::Button> PauseButton;
    Engine::Ref<Engine::UI::SceneTransition> SceneTransition;  // where leaving goes
    // The card bag whose view is the pause screen (the small panel when not set).
    Engine::Ref<UI::UICardBagPresenter> CardBag;

    void Pause();
    void Resume();
    void TogglePause();
    void AskLeave();
    void CancelLeave();
    void ConfirmLeave();
    [[nodiscard]] bool IsPaused() const { return paused_; }
    [[nodiscard]] bool IsAskingToLeave() const;
    // The card view shown as the pause screen, while it is open.
    [[nodiscard]] Engine::UI::Popup* CardView() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OpenCardView();
    void DressCardView(Engine::UI::Popup& view);
    void CardViewClosed();
    void Unfreeze();

    Engine::Ref<Engine::UI::Popup> cardView_;
    bool paused_ = false;
    bool left_ = false;
    float savedTimeScale_ = 1.0f;
    int focusLosses_ = 0;
};

}  // namespace VeldmarkStudio::Brannock
