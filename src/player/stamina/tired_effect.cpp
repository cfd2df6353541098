/*
 * Drives the tint with tweens on one image: Show starts an endless pulse, and Stop replaces it
 * with a single fade that ends by hiding the object. Both do nothing without an image.
 */
#include "player/stamina/tired_effect.h"

#include "platform/runtime/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"

namespace VeldmarkStudio::Brannock::UI {

TiredEffect* TiredEffect::Instance = nullptr;

void TiredEffect::Awake() { Instance = this; }

void TiredEffect::OnDestroy() {
    // A newer instance may have taken the slot, so only the current holder clears it.
    if (Instance == this) Instance = nullptr;
}

void TiredEffect::Show() {
    Engine::UI::Image* screen = Screen.get();
    if (screen == nullptr) return;
    // Ends an earlier pulse or fade-out first, as two tweens would fight over the opacity.
    Engine::Tween::KillTweensOf(screen);
    screen->gameObject()->SetActive(true);
    screen->SetColor(Color);
    Engine::Tween::Fade(screen, endValue, duration).SetEase(Engine::Ease::InOutSine).SetLoops(-1, Engine::LoopType::Yoyo);
}

void TiredEffect::Stop() {
    Engine::UI::Image* screen = Screen.get();
    if (screen == nullptr) return;
    Engine::Tween::KillTweensOf(screen);
    // The object may be gone when the fade ends, so the callback holds a weak reference and checks
    // it.
    Engine::Ref<Engine::UI::Image> kept = screen;
    Engine::Tween::Fade(screen, 0.0f, duration).SetEase(Engine::Ease::InOutSine).OnComplete([kept] {
        if (Engine::UI::Image* s = kept.get()) s->gameObject()->SetActive(false);
    });
}

}  // namespace VeldmarkStudio::Brannock::UI
