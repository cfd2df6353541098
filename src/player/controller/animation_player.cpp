/*
 * Runs an endless coroutine, started on waking, that plays one step, waits out the period and
 * flips bIdle to choose the next step.
 */
#include "player/controller/animation_player.h"

#include "platform/runtime/game_object.h"
#include "platform/animation/animator.h"
#include "platform/random/random.h"

namespace VeldmarkStudio::Brannock {

void AnimationPlayer::Awake() {
    if (animator.get() == nullptr) animator = GetComponent<Engine::Animator>();
    if (bAutoPlay) autoPlayRoutine = StartCoroutine(AutoPlay(), "AutoPlay");
}

Engine::Routine AnimationPlayer::AutoPlay() {
    Engine::Wait::SecondsWait wait = Engine::Wait::Seconds(Period);
    for (;;) {
        if (Engine::Animator* a = animator.get()) {
            if (bIdle) {
                a->Play("Idle", -1, 0.0f);
            } else if (!AnimationList.empty()) {
                // The pick indexes the list directly, so Range has to leave out its upper bound.
                const int pick = Engine::Random::Range(0, static_cast<int>(AnimationList.size()));
                // Idle restarts first, so the trigger fires from there and not from the middle of
                // the previous animation.
                a->Play("Idle", -1, 0.0f);
                a->SetTrigger(AnimationList[static_cast<std::size_t>(pick)]);
            }
        }
        co_await wait;
        bIdle = !bIdle;
    }
}

}  // namespace VeldmarkStudio::Brannock
