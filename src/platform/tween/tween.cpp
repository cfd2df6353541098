/*
 * Implements the tween handle: settings, control and queries look up the handle's slot in the
 * tween system and read or change it there, so a handle that no longer resolves has no effect. The
 * creation functions ask the system for a slot and fill it with a track, the pair of plain
 * functions that read the start value and write the value at a given progress. Transform tweens
 * share two track builders, one for vectors and one for rotations, while To and Float keep their
 * callables in the slot itself. Settings that shape the start, such as delay and relative, only
 * count before the tween has started.
 */
#include "platform/tween/tween.h"

#include "platform/runtime/transform.h"
#include "platform/tween/tween_slot.h"
#include "platform/tween/tween_system.h"

namespace Engine {

// ---------------------------------------------------------------- handle

namespace {
// Setters resolve the slot before calling this, so a null slot skips the change and the same
// handle still comes back for chaining. Callbacks are moved inside `change`, hence only when there
// is a slot to take them.
template <class F>
Tween Edit(const Tween& t, TweenSlot* s, F&& change) {
    if (s != nullptr) change(*s);
    return t;
}
}  // namespace

Tween Tween::SetEase(Ease ease) const {
    // A default-made handle has no system, so that is tested before Resolve may be called. The
    // methods below follow the same pattern.
    return Edit(*this, system_ ? system_->Resolve(*this) : nullptr, [&](TweenSlot& s) { s.ease = ease; });
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    return Edit(*this, system_ ? system_->Resolve(*this) : nullptr, [&](TweenSlot& s) {
        // Every negative count is stored as -1, so one value stands for looping forever, and 0
        // becomes a single play.
        s.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        s.loopType = type;
    });
}

Tween Tween::SetDelay(float seconds) const {
    return Edit(*this, system_ ? system_->Resolve(*this) : nullptr, [&](TweenSlot& s) {
        // The comparison also turns a NaN delay into 0, along with negative ones.
        if (!s.started) s.delayLeft = seconds > 0.0f ? seconds : 0.0f;
    });
}

Tween Tween::SetUpdate(bool independentOfTimeScale) const {
    return Edit(*this, system_ ? system_->Resolve(*this) : nullptr,
                [&](TweenSlot& s) { s.unscaled = independentOfTimeScale; });
}

Tween Tween::SetRelative(bool relative) const {
    return Edit(*this, system_ ? system_->Resolve(*this) : nullptr, [&](TweenSlot& s) {
        // The track's capture reads this flag to turn an offset end into an absolute one, so
        // changing it after the start would come too late.
        if (!s.started) s.track.relative = relative;
    });
}

Tween Tween::SetTarget(const Object* target) const {
    return Edit(*this, system_ ? system_->Resolve(*this) : nullptr, [&](TweenSlot& s) {
        s.target = target;
        // The id is read while the object is alive, so `target` must be valid here. It is kept
        // beside the pointer because an address alone cannot tell a destroyed object from a new
        // one at the same place. Null clears both.
        s.targetId = target != nullptr ? target->GetInstanceID() : ObjectId{};
    });
}

Tween Tween::SetLink(const Object* owner) const {
    return Edit(*this, system_ ? system_->Resolve(*this) : nullptr, [&](TweenSlot& s) {
        s.link = owner;
        s.linkId = owner != nullptr ? owner->GetInstanceID() : ObjectId{};
    });
}

Tween Tween::OnUpdate(TweenCallback callback) const {
    return Edit(*this, system_ ? system_->Resolve(*this) : nullptr,
                [&](TweenSlot& s) { s.onUpdate = std::move(callback); });
}

Tween Tween::OnStepComplete(TweenCallback callback) const {
    return Edit(*this, system_ ? system_->Resolve(*this) : nullptr,
                [&](TweenSlot& s) { s.onStepComplete = std::move(callback); });
}

Tween Tween::OnComplete(TweenCallback callback) const {
    return Edit(*this, system_ ? system_->Resolve(*this) : nullptr,
                [&](TweenSlot& s) { s.onComplete = std::move(callback); });
}

Tween Tween::OnKill(TweenCallback callback) const {
    return Edit(*this, system_ ? system_->Resolve(*this) : nullptr,
                [&](TweenSlot& s) { s.onKill = std::move(callback); });
}

void Tween::Kill(bool complete) const {
    TweenSlot* s = system_ ? system_->Resolve(*this) : nullptr;
    if (s == nullptr) return;
    // Completion would write the end value to the target, so the request is dropped when the
    // target is gone. The same test is passed on as the last argument, so End knows about it as
    // well.
    system_->End(*s, complete && !TweenSystem::TargetGone(*s), TweenSystem::TargetGone(*s));
}

void Tween::Pause() const {
    if (TweenSlot* s = system_ ? system_->Resolve(*this) : nullptr) s->paused = true;
}

void Tween::Play() const {
    if (TweenSlot* s = system_ ? system_->Resolve(*this) : nullptr) s->paused = false;
}

// A paused tween still counts as active; IsPlaying is the query that tells the two apart.
bool Tween::IsActive() const { return system_ != nullptr && system_->Resolve(*this) != nullptr; }

bool Tween::IsPlaying() const {
    const TweenSlot* s = system_ ? system_->Resolve(*this) : nullptr;
    return s != nullptr && !s->paused;
}

float Tween::Elapsed() const {
    const TweenSlot* s = system_ ? system_->Resolve(*this) : nullptr;
    if (s == nullptr || s->duration <= 0.0f) return 0.0f;
    const double d = s->duration;
    // `elapsed` runs on across loops, so the finished ones are taken off: 1.2 s into 0.5 s loops
    // with two completed leaves 0.2. Working in double keeps the small remainder accurate after
    // many loops.
    const double local = s->elapsed - static_cast<double>(s->completedLoops) * d;
    return static_cast<float>(local < 0.0 ? 0.0 : local);
}

float Tween::Duration() const {
    const TweenSlot* s = system_ ? system_->Resolve(*this) : nullptr;
    return s != nullptr ? s->duration : 0.0f;
}

int Tween::CompletedLoops() const {
    const TweenSlot* s = system_ ? system_->Resolve(*this) : nullptr;
    return s != nullptr ? static_cast<int>(s->completedLoops) : 0;
}

// ---------------------------------------------------------------- by target

int Tween::KillTweensOf(const Object* target, bool complete) {
    // Looking up by target uses the variant that may return null, so with no system the answer is
    // 0. The creation functions use Current() instead, because they need one.
    TweenSystem* system = TweenSystem::CurrentOrNull();
    // A null target is turned away here because KillAll passes null, together with `true`, to
    // select every tween.
    return (system != nullptr && target != nullptr) ? system->KillWhere(target, false, complete) : 0;
}

int Tween::CountTweensOf(const Object* target) {
    TweenSystem* system = TweenSystem::CurrentOrNull();
    return (system != nullptr && target != nullptr) ? system->CountOf(target) : 0;
}

int Tween::KillAll(bool complete) {
    TweenSystem* system = TweenSystem::CurrentOrNull();
    return system != nullptr ? system->KillWhere(nullptr, true, complete) : 0;
}

// ---------------------------------------------------------------- creation

Tween Tween::Custom(const TweenTrack& track, const Object* target, float duration) {
    // The track is copied into the slot, but its object pointer is not owned. Passing the owning
    // object as `target` ties the tween to that object's life; with a null target the caller must
    // keep the pointer valid in some other way.
    TweenSystem& system = TweenSystem::Current();
    const Tween t = system.Create(duration);
    TweenSlot& s = system.SlotAt(t.index_);
    s.track = track;
    return t.SetTarget(target);
}

namespace {

// Valid only because both track builders below store a Transform* in `object`; the cast back from
// void* must name that same type.
Transform* AsTransform(TweenTrack& k) { return static_cast<Transform*>(k.object); }

void StoreVector(float v[4], Vector3 p) {
    v[0] = p.x;
    v[1] = p.y;
    v[2] = p.z;
}

// `current` is a copy in which only the driven axes are overwritten. With x going from 0 to 10 and
// only the X bit set, (5, 2, 0) at t = 0.25 becomes (2.5, 2, 0).
Vector3 Mix(const TweenTrack& k, Vector3 current, float t) {
    detail::WriteDriven(k, t, {&current.x, &current.y, &current.z});
    return current;
}

// Getter and setter are template arguments rather than captured values, so the lambdas capture
// nothing and can convert to the track's plain function pointers.
template <Vector3 (Transform::*Get)() const, void (Transform::*Set)(Vector3)>
TweenTrack VectorTrack(Transform* t, Vector3 to, std::uint8_t axes) {
    TweenTrack k;
    k.object = t;
    k.axes = axes;
    StoreVector(k.to, to);
    // Must run once per tween: with `relative` set, CaptureFrom adds the start to `to`, and a
    // second run would add it again. All three components are captured, but only those in `axes`
    // are written later.
    k.capture = [](TweenTrack& track) {
        const Vector3 v = (AsTransform(track)->*Get)();
        detail::CaptureFrom(track, {v.x, v.y, v.z});
    };
    // Reads the value afresh on every step, so a MoveX puts back the y and z that a MoveY or other
    // code has just set, not those from its own start.
    k.apply = [](TweenTrack& track, float p) {
        Transform* tr = AsTransform(track);
        (tr->*Set)(Mix(track, (tr->*Get)(), p));
    };
    return k;
}

Quaternion ToQuaternion(const float v[4]) { return {v[0], v[1], v[2], v[3]}; }
void StoreQuaternion(float v[4], Quaternion q) {
    v[0] = q.x;
    v[1] = q.y;
    v[2] = q.z;
    v[3] = q.w;
}

template <Quaternion (Transform::*Get)() const, void (Transform::*Set)(Quaternion)>
TweenTrack RotationTrack(Transform* t, Quaternion to) {
    TweenTrack k;
    k.object = t;
    StoreQuaternion(k.to, to);
    k.capture = [](TweenTrack& track) {
        const Quaternion q = (AsTransform(track)->*Get)();
        StoreQuaternion(track.from, q);
        // The offset end is replaced by the absolute one. The start stands on the left, and
        // quaternion products depend on their order, so swapping the factors would give a
        // different turn.
        if (track.relative) StoreQuaternion(track.to, q * ToQuaternion(track.to));
    };
    k.apply = [](TweenTrack& track, float p) {
        Quaternion q;
        // The exact ends bypass the interpolation so that rounding cannot shift them. Eased
        // progress reaches exactly 0 and 1 because EaseValue pins both.
        if (p == 0.0f) {
            q = ToQuaternion(track.from);
        } else if (p == 1.0f) {
            q = ToQuaternion(track.to);
        } else {
            // Back and elastic eases leave the range 0 to 1, and a clamped version would flatten
            // their overshoot. The whole rotation is written, without regard to `axes`, so two
            // rotation tweens on one transform overwrite each other.
            q = Quaternion::SlerpUnclamped(ToQuaternion(track.from), ToQuaternion(track.to), p);
        }
        (AsTransform(track)->*Set)(q);
    };
    return k;
}

// Bit i stands for component i, as TweenTrack::Writes tests it, so these must match the order x,
// y, z used by StoreVector.
constexpr std::uint8_t kX = 1;
constexpr std::uint8_t kY = 2;
constexpr std::uint8_t kZ = 4;
constexpr std::uint8_t kXYZ = 7;

Tween Make(Transform* t, const TweenTrack& track, float duration) {
    // The track builders only store the pointer, so a null transform gets this far unharmed and
    // yields an empty handle on which further calls do nothing.
    if (t == nullptr) return {};
    return Tween::Custom(track, t, duration);
}

// The moves of the position in world space and in the parent's space, on the `axes` given.
Tween WorldMove(Transform* t, Vector3 to, std::uint8_t axes, float duration) {
    return Make(t, VectorTrack<&Transform::position, &Transform::SetPosition>(t, to, axes), duration);
}
Tween LocalMoveOn(Transform* t, Vector3 to, std::uint8_t axes, float duration) {
    return Make(t, VectorTrack<&Transform::localPosition, &Transform::SetLocalPosition>(t, to, axes), duration);
}

}  // namespace

Tween Tween::Move(Transform* t, Vector3 to, float duration) { return WorldMove(t, to, kXYZ, duration); }
// The zeros only fill the vector: their axis bits are off, so they are never written. The other
// single-axis moves rely on this too.
Tween Tween::MoveX(Transform* t, float to, float duration) { return WorldMove(t, {to, 0, 0}, kX, duration); }
Tween Tween::MoveY(Transform* t, float to, float duration) { return WorldMove(t, {0, to, 0}, kY, duration); }
Tween Tween::MoveZ(Transform* t, float to, float duration) { return WorldMove(t, {0, 0, to}, kZ, duration); }
Tween Tween::LocalMove(Transform* t, Vector3 to, float duration) { return LocalMoveOn(t, to, kXYZ, duration); }
Tween Tween::LocalMoveX(Transform* t, float to, float duration) { return LocalMoveOn(t, {to, 0, 0}, kX, duration); }
Tween Tween::LocalMoveY(Transform* t, float to, float duration) { return LocalMoveOn(t, {0, to, 0}, kY, duration); }
Tween Tween::LocalMoveZ(Transform* t, float to, float duration) { return LocalMoveOn(t, {0, 0, to}, kZ, duration); }
Tween Tween::Rotate(Transform* t, Vector3 eulerTo, float duration) {
    // The end is an orientation, not an angle to travel, so 370 degrees ends in the same pose as
    // 10.
    return Rotate(t, Quaternion::Euler(eulerTo), duration);
}
Tween Tween::Rotate(Transform* t, Quaternion to, float duration) {
    return Make(t, RotationTrack<&Transform::rotation, &Transform::SetRotation>(t, to), duration);
}
Tween Tween::LocalRotate(Transform* t, Vector3 eulerTo, float duration) {
    return LocalRotate(t, Quaternion::Euler(eulerTo), duration);
}
Tween Tween::LocalRotate(Transform* t, Quaternion to, float duration) {
    return Make(t, RotationTrack<&Transform::localRotation, &Transform::SetLocalRotation>(t, to), duration);
}
Tween Tween::Scale(Transform* t, Vector3 to, float duration) {
    return Make(t, VectorTrack<&Transform::localScale, &Transform::SetLocalScale>(t, to, kXYZ), duration);
}
Tween Tween::Scale(Transform* t, float uniform, float duration) {
    return Scale(t, Vector3{uniform, uniform, uniform}, duration);
}

Tween Tween::To(TweenFloatGetter getter, TweenFloatSetter setter, float end, float duration) {
    TweenSystem& system = TweenSystem::Current();
    const Tween t = system.Create(duration);
    TweenSlot& s = system.SlotAt(t.index_);
    s.getter = std::move(getter);
    s.setter = std::move(setter);
    // The track points back at its own slot so that the captureless functions can reach the getter
    // and setter. The slot must therefore keep its address while the tween runs.
    s.track.object = &s;
    s.track.to[0] = end;
    s.track.capture = [](TweenTrack& k) {
        auto* slot = static_cast<TweenSlot*>(k.object);
        // Without a getter the tween starts from 0, and with `relative` the end then stays as
        // given.
        detail::CaptureFrom(k, {slot->getter ? slot->getter() : 0.0f});
    };
    s.track.apply = [](TweenTrack& k, float p) {
        auto* slot = static_cast<TweenSlot*>(k.object);
        if (slot->setter) slot->setter(k.At(0, p));
    };
    return t;
}

Tween Tween::Float(float from, float to, float duration, TweenFloatSetter onValue) {
    TweenSystem& system = TweenSystem::Current();
    const Tween t = system.Create(duration);
    TweenSlot& s = system.SlotAt(t.index_);
    s.setter = std::move(onValue);
    s.track.object = &s;
    s.track.from[0] = from;
    s.track.to[0] = to;
    // The start was given by the caller, so nothing is read; only an offset end is resolved. From
    // 10 with a relative end of 5, the value runs to 15.
    s.track.capture = [](TweenTrack& k) {
        if (k.relative) k.to[0] += k.from[0];
    };
    s.track.apply = [](TweenTrack& k, float p) {
        auto* slot = static_cast<TweenSlot*>(k.object);
        if (slot->setter) slot->setter(k.At(0, p));
    };
    return t;
}

Tween Tween::DelayedCall(float seconds, TweenCallback callback) {
    TweenSystem& system = TweenSystem::Current();
    const Tween t = system.Create(seconds);
    // The wait is the tween's duration and the call is its completion callback, so calling
    // OnComplete on the returned handle replaces `callback`. A plain Kill drops the call, while
    // Kill(true) runs it early.
    system.SlotAt(t.index_).onComplete = std::move(callback);
    return t;
}

}  // namespace Engine
