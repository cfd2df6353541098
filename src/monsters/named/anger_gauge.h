#pragma once
// The player's air-strike gauge: every hit on a monster fills it a little; once it is full its
// button comes alive (icons and flashes pulse) and a press calls the air strike, empties the
// gauge and shakes the camera twice. The air strike itself belongs to the stage: it is reached
// through AirStrikeHooks and is skipped while nothing is installed there.
#include <functional>
#include <memory>
#include <vector>

#include "monsters/monster_parts.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace Engine {
class CameraShaker;
class GameObject;
class Transform;
namespace UI {
class Button;
class CanvasGroup;
class Image;
}  // namespace UI
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

// The stage's air strike, called by the gauge's button.
struct AirStrikeHooks {
    std::function<void()> CallAirStrike;
    [[nodiscard]] static AirStrikeHooks& Current();
};

class AngerGaugeView final : public Engine::Component {
public:
    AngerGaugeView() = default;
    AngerGaugeView(const AngerGaugeView& other)
        : Engine::Component(other), Effects(other.Effects), Icons(other.Icons), ProgressBarRoot(other.ProgressBarRoot),
          ProgressBar(other.ProgressBar), BtnClick(other.BtnClick) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    std::vector<Engine::Ref<Engine::UI::CanvasGroup>> Effects;  // the first is the fill flash
    std::vector<Engine::Ref<Engine::GameObject>> Icons;
    Engine::Ref<Engine::Transform> ProgressBarRoot;
    Engine::Ref<Engine::UI::Image> ProgressBar;
    Engine::Ref<Engine::UI::Button> BtnClick;
    Engine::Event<> ClickEvent;

    // Sets the fill and pulses the bar and the first flash.
    void SetProgress(float value);
    // Live: the button is pressable and everything pulses; dead: dim and still.
    void ActivateTween(bool value);
    [[nodiscard]] bool IsLive() const { return live_; }

protected:
    void Awake() override;

private:
    void OnButton() { ClickEvent.Invoke(); }
    bool live_ = false;
};

class AngerGaugePresenter final : public Engine::Component, public IAirStrikeGauge {
public:
    static constexpr float kFirstShake = 1.0f;
    static constexpr float kSecondShake = 1.1f;

    AngerGaugePresenter() = default;
    AngerGaugePresenter(const AngerGaugePresenter& other) : Engine::Component(other), View(other.View) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<AngerGaugeView> View;
    float progressValue = 0.0f;
    Engine::RoutineHandle shakeRoutine;
    Engine::CameraShaker* cameraHitShaker = nullptr;

    void AddProgressValue(float value) override;
    void Clicked();
    // Restarts the two camera shakes of an air strike.
    void RestartShake();
    // How many shakes the routine has given since the last restart (for the overlay and tests).
    [[nodiscard]] int ShakesGiven() const { return shakes_; }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Routine Shake();
    int shakes_ = 0;
};

}  // namespace VeldmarkStudio::Brannock
