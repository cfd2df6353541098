/*
 * Fills a gauge, turns its button on at full and answers the press with an air strike, a sound
 * event and two delayed camera shakes. AngerGaugePresenter holds the progress and pushes it into
 * AngerGaugeView, which draws it and hands the press back through ClickEvent. The view's live_
 * flag separates the short pulses of filling from the endless ones of a full gauge.
 */
#include "monsters/named/anger_gauge.h"

#include "platform/audio/audio.h"
#include "platform/camera/camera_shaker.h"
#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace VeldmarkStudio::Brannock {

AirStrikeHooks& AirStrikeHooks::Current() {
    // Built on first use and shared by every caller, so a hook set here stays in force until it is
    // replaced.
    static AirStrikeHooks hooks;
    return hooks;
}

// ---------------------------------------------------------------- view

void AngerGaugeView::Awake() {
    if (Engine::UI::Button* button = BtnClick.get()) button->onClick.AddListener(this, &AngerGaugeView::OnButton);
    ActivateTween(false);
}

void AngerGaugeView::SetProgress(float value) {
    if (Engine::UI::Image* bar = ProgressBar.get()) bar->SetFillAmount(value);
    if (Engine::Transform* root = ProgressBarRoot.get()) {
        // Ending the running pulse and going back to scale 1 keeps quick hits from starting at a
        // half-grown size. The two yoyo loops go to 1.1 and back.
        Engine::Tween::KillTweensOf(root);
        root->SetLocalScale({1.0f, 1.0f, 1.0f});
        Engine::Tween::Scale(root, 1.1f, 0.1f).SetLoops(2, Engine::LoopType::Yoyo).SetEase(Engine::Ease::InOutSine);
    }
    // While live, the effects already pulse without end, and killing the tweens of the first one
    // here would stop it.
    if (!live_ && !Effects.empty()) {
        if (Engine::UI::CanvasGroup* flash = Effects.front().get()) {
            Engine::Tween::KillTweensOf(flash);
            flash->SetAlpha(0.0f);
            Engine::Tween::Fade(flash, 1.0f, 0.1f).SetLoops(2, Engine::LoopType::Yoyo).SetEase(Engine::Ease::InOutSine);
        }
    }
}

void AngerGaugeView::ActivateTween(bool value) {
    live_ = value;
    if (Engine::UI::Button* button = BtnClick.get()) {
        button->SetInteractable(value);
        // The dimming and the raycast switch need a CanvasGroup on the button's own object;
        // without one only SetInteractable takes effect.
        if (auto* group = button->GetComponent<Engine::UI::CanvasGroup>()) {
            group->SetAlpha(value ? 1.0f : 0.02f);
            group->SetBlocksRaycasts(value);
        }
    }
    for (auto& icon : Icons) {
        Engine::GameObject* o = icon.get();
        if (o == nullptr) continue;
        Engine::Transform* t = o->transform();
        Engine::Tween::KillTweensOf(t);
        t->SetLocalScale({1.0f, 1.0f, 1.0f});
        if (value) Engine::Tween::Scale(t, 1.5f, 0.5f).SetLoops(-1, Engine::LoopType::Yoyo).SetEase(Engine::Ease::InOutSine);
    }
    for (auto& effect : Effects) {
        Engine::UI::CanvasGroup* group = effect.get();
        if (group == nullptr) continue;
        Engine::Tween::KillTweensOf(group);
        group->SetAlpha(0.0f);
        if (value) Engine::Tween::Fade(group, 1.5f, 0.5f).SetLoops(-1, Engine::LoopType::Yoyo).SetEase(Engine::Ease::InOutSine);
    }
}

// ---------------------------------------------------------------- presenter

void AngerGaugePresenter::Awake() {
    if (AngerGaugeView* view = View.get()) {
        view->ClickEvent.AddListener(this, &AngerGaugePresenter::Clicked);
        view->SetProgress(progressValue);
    }
    cameraHitShaker = Engine::FindObjectOfType<Engine::CameraShaker>();
}

void AngerGaugePresenter::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Z)) RestartShake();
}

void AngerGaugePresenter::AddProgressValue(float value) {
    // The sum is not capped: 0.95 plus 0.1 gives 1.05 and turns the button on. Later hits still
    // add up, but IsLive keeps them from restarting the pulses.
    progressValue += value;
    AngerGaugeView* view = View.get();
    if (view == nullptr) return;
    view->SetProgress(progressValue);
    if (progressValue >= 1.0f && !view->IsLive()) view->ActivateTween(true);
}

void AngerGaugePresenter::Clicked() {
    AngerGaugeView* view = View.get();
    // The view goes dead first, so SetProgress finds live_ false and may flash. Progress is
    // cleared before the strike runs, so anything the strike itself adds counts toward the next
    // fill.
    if (view != nullptr) view->ActivateTween(false);
    progressValue = 0.0f;
    if (view != nullptr) view->SetProgress(progressValue);
    if (const auto& strike = AirStrikeHooks::Current().CallAirStrike) strike();
    if (Engine::AudioSystem* audio = Engine::AudioSystem::CurrentOrNull()) {
        audio->FireCustomEvent("CustomEvent_CallAirStrike", transform()->position());
    }
    RestartShake();
}

void AngerGaugePresenter::RestartShake() {
    // Stopping the old routine leaves one sequence at a time, so shakes_ counts the new one alone.
    if (IsCoroutineRunning(shakeRoutine)) StopCoroutine(shakeRoutine);
    shakes_ = 0;
    shakeRoutine = StartCoroutine(Shake(), "Shake");
}

Engine::Routine AngerGaugePresenter::Shake() {
    co_await Engine::Wait::Seconds(kFirstShake);
    // Sideways first, then up and down.
    if (cameraHitShaker != nullptr) cameraHitShaker->Shake(Engine::CameraShakeSettings{0.25f, 2.0f, 14.0f, 0.6f});
    ++shakes_;
    co_await Engine::Wait::Seconds(kSecondShake);
    if (cameraHitShaker != nullptr) cameraHitShaker->Shake(Engine::CameraShakeSettings{0.35f, 1.0f, 10.0f, 0.8f});
    ++shakes_;
}

}  // namespace VeldmarkStudio::Brannock
