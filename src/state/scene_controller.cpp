/*
 * Changes scenes in two steps joined by an event. Load fades the cover out and loads the loading
 * scene through FadeThenLoad, which raises the step event; OnLoadingStep then uncovers the screen
 * and starts ShowLoadingThenLoadNext. That loads nextScene through FadeThenLoad again, and the
 * second event leads to the final fade and the completion event. _isDone stays false all the way,
 * which is what makes Load refuse further calls.
 */
#include "state/scene_controller.h"

#include <string>

#include "platform/log/log.h"
#include "platform/text/text.h"
#include "platform/runtime/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"

namespace VeldmarkStudio::Brannock {

// Clears the pointer only if it is still this copy, so destroying an older one leaves a newer one
// in place.
SceneController::~SceneController() {
    if (instance == this) instance = nullptr;
}

void SceneController::Awake() {
    instance = this;
    DontDestroyOnLoad(gameObject());
    canvasGroup = gameObject()->GetComponentInChildren<Engine::UI::CanvasGroup>(true);
    loadingStepCompleteEvent_.AddListener(this, &SceneController::OnLoadingStep);
}

void SceneController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SceneController::Load(std::string_view name) {
    if (!_isDone) {
        Engine::Debug::Log(kRefusedLog);
        return;
    }
    // Kept in a member because the first routine only knows the loading scene;
    // ShowLoadingThenLoadNext reads the name later.
    nextScene.assign(name);
    _isDone = false;
    loadRoutine = StartCoroutine(FadeThenLoad(_loadingScene, State::CallLoadingScene, true, 0.0f), "Load");
}

void SceneController::FadeTo(Fade fade) {
    Engine::UI::CanvasGroup* cover = canvasGroup.get();
    if (cover == nullptr) return;
    (void)Engine::Tween::KillTweensOf(cover);
    // Out covers the screen, In uncovers it; the cover only stops pointers while it shows.
    const bool out = fade == Fade::Out;
    cover->SetAlpha(out ? 0.0f : 1.0f);
    cover->SetBlocksRaycasts(true);
    Engine::Tween::Fade(cover, out ? 1.0f : 0.0f, FadeDuration).SetLink(this).OnComplete([cover, out] {
        cover->SetBlocksRaycasts(out);
    });
}

Engine::Routine SceneController::FadeThenLoad(std::string scene, State step, bool fadeOutFirst, float waitFirst) {
    if (fadeOutFirst) {
        FadeTo(Fade::Out);
        co_await Engine::Wait::Seconds(FadeDuration);
    }
    if (waitFirst > 0.0f) co_await Engine::Wait::Seconds(waitFirst);
    Engine::AsyncOperation* load = Engine::SceneManager::LoadSceneAsync(scene);
    // An unknown scene is reported by the loader; the controller stays busy, as the engine's own would.
    if (load == nullptr) co_return;
    while (!load->isDone()) co_await Engine::Wait::NextFrame();
    loadingStepCompleteEvent_.Invoke(static_cast<int>(step));
}

// The first wait lets the cover finish fading in. With the default durations the next scene is
// requested 1.0 + 0.2 = 1.2 seconds after the loading scene is ready.
Engine::Routine SceneController::ShowLoadingThenLoadNext() {
    co_await Engine::Wait::Seconds(FadeDuration);
    // Once the loading scene is uncovered it shows a moment before the next scene is asked for.
    Engine::Debug::Log(kLoadingStepLog + Engine::Text::General(LoadingDuration));
    co_await FadeThenLoad(nextScene, State::CallNextScene, false, LoadingDuration);
}

void SceneController::OnLoadingStep(int step) {
    FadeTo(Fade::In);
    if (step == static_cast<int>(State::CallLoadingScene)) {
        loadRoutine = StartCoroutine(ShowLoadingThenLoadNext(), "Load");
        return;
    }
    Invoke(
        [this] {
            // Set before the event, so a listener can call Load again at once without being
            // refused.
            _isDone = true;
            _loadCompleteEvent.Invoke();
        },
        FadeDuration);
}

}  // namespace VeldmarkStudio::Brannock
