/*
 * Ties a component to its object and to the current World. Queries go through the owning object
 * and give null or false while there is none. Routines and delayed calls are handed to the World,
 * mostly with this component as their owner.
 */
#include "platform/runtime/component.h"

#include "platform/runtime/game_object.h"
#include "platform/runtime/world.h"

namespace Engine {

Transform* Component::transform() const { return gameObject_ != nullptr ? gameObject_->transform() : nullptr; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

bool Component::CompareTag(std::string_view tag) const { return gameObject_ != nullptr && gameObject_->CompareTag(tag); }

// Reaching a base version marks that frame call as lacking: after the base Update and LateUpdate
// have run, the bits hold 2 | 4 = 6.
void Component::FixedUpdate() { lackedFrameCalls_ |= kFixedUpdate; }
void Component::Update() { lackedFrameCalls_ |= kUpdate; }
void Component::LateUpdate() { lackedFrameCalls_ |= kLateUpdate; }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The flag is already stored here, so a component on an inactive object keeps its new setting
    // without a World call, and isActiveAndEnabled() reflects it once the object is active.
    if (gameObject_ == nullptr || !gameObject_->activeInHierarchy() || IsDestroying()) return;
    World& world = World::Current();
    if (value) {
        world.EnableComponent(*this);
    } else {
        world.DisableComponent(*this);
    }
}

RoutineHandle Component::StartCoroutine(Routine routine, std::string_view name) {
    return World::Current().StartRoutine(*this, std::move(routine), name);
}

void Component::StopCoroutine(RoutineHandle handle) { World::Current().StopRoutine(handle); }
void Component::StopCoroutine(std::string_view name) { World::Current().StopRoutines(*this, name); }
void Component::StopAllCoroutines() { World::Current().StopAllRoutines(*this); }
bool Component::IsCoroutineRunning(RoutineHandle handle) const { return World::Current().IsRoutineRunning(handle); }

InvokeHandle Component::Invoke(std::function<void()> fn, float delaySeconds) {
    return World::Current().ScheduleInvoke(*this, std::move(fn), delaySeconds);
}
void Component::CancelInvoke(InvokeHandle handle) { World::Current().CancelInvoke(handle); }
void Component::CancelInvoke() { World::Current().CancelInvokes(*this); }
bool Component::IsInvoking() const { return World::Current().IsInvoking(*this); }
bool Component::IsInvoking(InvokeHandle handle) const { return World::Current().IsInvoking(handle); }

}  // namespace Engine
