/*
 * Runs a countdown as a chain of steps. Count resets the index and shows step 0; each ShowStep
 * starts a fade whose end calls StepFaded, which either shows the next step or raises the end
 * event. With maxCount at 4 and a fade of 1 s, the end event comes about 4 s after Count.
 */
#include "state/start_counter.h"

#include "platform/audio/audio.h"
#include "platform/runtime/engine.h"
#include "platform/ui/canvas_group.h"

namespace VeldmarkStudio::Brannock {

void StartCounter::Awake() {
    if (canvasGroup.get() == nullptr) canvasGroup = GetComponent<Engine::UI::CanvasGroup>();
    if (image.get() == nullptr && transform()->childCount() > 0) image = transform()->GetChild(0);
    if (Engine::UI::CanvasGroup* g = canvasGroup.get()) g->SetAlpha(0.0f);
}

void StartCounter::Count() {
    count = 0;
    counting_ = true;
    startEvent.Invoke();
    ShowStep();
}

void StartCounter::ShowStep() {
    playEvent.Invoke();
    Engine::UI::CanvasGroup* group = canvasGroup.get();
    if (group != nullptr) {
        // Stops a fade still running on the group, which would otherwise pull the alpha down
        // again.
        Engine::Tween::KillTweensOf(group);
        group->SetAlpha(1.0f);
    }
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Empty entries are skipped, and a step past the end of the list shows no picture.
        if (Engine::GameObject* picture = images[i].get()) picture->SetActive(static_cast<int>(i) == count);
    }
    if (Engine::Transform* holder = image.get()) {
        Engine::Tween::KillTweensOf(holder);
        holder->SetLocalEulerAngles({0.0f, 0.0f, kSwingDegrees});
        // Four swings of 0.2 s take 0.8 s, so the holder is at rest before the 1 s fade ends.
        Engine::Tween::LocalRotate(holder, Engine::Vector3{0.0f, 0.0f, -kSwingDegrees}, kSwingSeconds)
            .SetLoops(kSwingLoops, Engine::LoopType::Yoyo)
            .SetLink(this);
    }
    const bool last = count + 1 == maxCount;
    if (Engine::AudioSystem* audio = Engine::AudioSystem::CurrentOrNull()) {
        audio->FireCustomEvent(last ? "SFX_CountEnd" : "SFX_CountDefault", transform()->position());
    }
    if (group != nullptr) {
        Engine::Tween::Fade(group, 0.0f, kFadeSeconds).SetLink(this).OnComplete([this] { StepFaded(); });
    } else {
        // Without a canvas group there is no fade to wait for, so a timer of equal length keeps
        // the countdown going.
        Invoke([this] { StepFaded(); }, kFadeSeconds);
    }
}

void StartCounter::StepFaded() {
    if (count >= maxCount - 1) {
        // Cleared before the event, so listeners already see IsCounting as false.
        counting_ = false;
        endEvent.Invoke();
        return;
    }
    count += 1;
    ShowStep();
    // The growth must start after ShowStep, which kills the holder's tweens. With 4 steps it runs
    // at count 3, and the scale returns to 1 afterwards for the next countdown.
    if (count + 1 == maxCount) {
        if (Engine::Transform* holder = image.get()) {
            Engine::Tween::Scale(holder, kLastStepScale, kFadeSeconds)
                .SetEase(Engine::Ease::InCubic)
                .SetLink(this)
                .OnComplete([this] {
                    if (Engine::Transform* h = image.get()) h->SetLocalScale({1.0f, 1.0f, 1.0f});
                });
        }
    }
}

}  // namespace VeldmarkStudio::Brannock
