/*
 * Moves this object to a target with one coroutine per kind of leap. Jump and Rush restart their
 * own routine, which writes the position once per frame and raises JumpDone as its last act.
 * IsLeaping polls the two handles.
 */
#include "player/jump_controller.h"

#include <algorithm>

#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"
#include "platform/tween/tween.h"

namespace VeldmarkStudio::Brannock {

void JumpController::Jump(Engine::Transform* target) {
    if (target == nullptr) return;
    Target = target;
    StopCoroutine(jumpRoutine_);
    jumpRoutine_ = StartCoroutine(JumpRoutine(transform()->position(), target->position()), "Jump");
}

void JumpController::Rush(Engine::Transform* target) {
    if (target == nullptr) return;
    Target = target;
    StopCoroutine(rushRoutine_);
    rushRoutine_ = StartCoroutine(RushRoutine(), "Rush");
}

bool JumpController::IsLeaping() const { return IsCoroutineRunning(jumpRoutine_) || IsCoroutineRunning(rushRoutine_); }

// Both points are copies held by the coroutine, so a target that moves or vanishes mid-jump
// changes nothing.
Engine::Routine JumpController::JumpRoutine(Engine::Vector3 start, Engine::Vector3 goal) {
    const float half = TimeValue * 0.5f;
    // With the defaults and both ends at y 0, the peak is 6: y reaches 6 at 0.3 s and is back to 0
    // at 0.6 s.
    const float peak = goal.y + JumpHeight;
    float elapsed = 0.0f;
    for (;;) {
        co_await WFEF;
        elapsed += Engine::Time::deltaTime();
        // The clamp makes a long last frame land on the goal; a TimeValue of 0 lands there in the
        // first pass, without dividing.
        const float across = TimeValue > 0.0f ? std::min(elapsed / TimeValue, 1.0f) : 1.0f;
        float y;
        if (elapsed < half) {
            y = start.y + (peak - start.y) * Engine::EaseValue(Engine::Ease::OutSine, elapsed / half);
        } else {
            const float down = half > 0.0f ? std::min((elapsed - half) / half, 1.0f) : 1.0f;
            y = peak + (goal.y - peak) * Engine::EaseValue(Engine::Ease::InSine, down);
        }
        transform()->SetPosition(Engine::Vector3(start.x + (goal.x - start.x) * across, y,
                                                 start.z + (goal.z - start.z) * across));
        if (elapsed >= TimeValue) break;
    }
    JumpDone.Invoke();
}

Engine::Routine JumpController::RushRoutine() {
    for (;;) {
        co_await WFEF;
        const Engine::Transform* target = Target.get();
        // A target gone mid-rush still ends the leap, or its mover would wait for it forever.
        if (target == nullptr) break;
        const Engine::Vector3 own = transform()->position();
        const Engine::Vector3 goal = target->position();
        // A fixed share per frame, not per second: the rush is quicker at a higher frame rate.
        transform()->SetPosition(own + (goal - own) * RushFraction);
        // From 10 units off a still target, the distance shrinks by a factor of 0.935 per frame
        // and passes 2.5 on the 21st.
        if (Engine::Vector3::Distance(transform()->position(), goal) <= RushDoneDistance) break;
    }
    JumpDone.Invoke();
}

}  // namespace VeldmarkStudio::Brannock
