/*
 * Runs a colour pulse on a screen image, with the subclass's Shape giving peak, leg time, leg
 * count and easing. FlashEffect also publishes itself in WeaponSceneHooks while it lives.
 */
#include "feedback/screen_effects.h"

#include "platform/runtime/game_object.h"
#include "platform/ui/image.h"

namespace VeldmarkStudio::Brannock::UI {

void ScreenEffect::Awake() {
    if (Screen.get() == nullptr) Screen = GetComponent<Engine::UI::Image>();
}

void ScreenEffect::Show() {
    Engine::UI::Image* image = Screen.get();
    if (image == nullptr) return;
    // Killed by image, not by pulse_, so effects that share one image also stop each other.
    Engine::Tween::KillTweensOf(image);
    image->SetEnabled(true);
    // Resets the opacity a killed pulse left behind; the yo-yo returns to this value.
    // DamageEffect's 4 legs of 0.2 s last 0.8 s and end here.
    image->SetColor(Color);
    const PulseShape shape = Shape();
    pulse_ = Engine::Tween::Fade(image, shape.peak, shape.time)
                 .SetEase(shape.ease)
                 .SetLoops(shape.loops, Engine::LoopType::Yoyo)
                 .OnComplete([image] { image->SetEnabled(false); })
                 .SetLink(this);
}

void FlashEffect::Awake() {
    ScreenEffect::Awake();
    WeaponSceneHooks::FlashEffect = this;
}

void FlashEffect::OnDestroy() {
    if (WeaponSceneHooks::FlashEffect == this) WeaponSceneHooks::FlashEffect = nullptr;
}

}  // namespace VeldmarkStudio::Brannock::UI
