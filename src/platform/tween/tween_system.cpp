/*
 * Runs a world's tweens from pooled slots. Create takes an index from free_ and lists it in
 * active_; Update steps the listed slots through their delay, Begin and Advance until End marks
 * them dead, and Compact then clears the dead ones and returns their indices to free_. Dead slots
 * stay listed until then, so loops over active_ test alive. A handle carries an index and a
 * generation, which End raises, so Resolve gives nullptr for a tween that has ended.
 */
#include "platform/tween/tween_system.h"

#include <cassert>
#include <cmath>

#include "platform/tween/tween_slot.h"

namespace Engine {

namespace {
// Frame times are floats; a tween of 1 s stepped 50 times by 0.02f must still end on the 50th.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

TweenSystem::TweenSystem(World& world) : world_(world) { world_.AddSystem(this, kOrder); }

TweenSystem::~TweenSystem() { world_.RemoveSystem(this); }

TweenSystem& TweenSystem::Current() {
    World& world = World::Current();
    if (TweenSystem* s = world.FindService<TweenSystem>()) return *s;
    return world.AddService(std::make_unique<TweenSystem>(world));
}

TweenSystem* TweenSystem::CurrentOrNull() {
    World* world = World::CurrentOrNull();
    return world != nullptr ? world->FindService<TweenSystem>() : nullptr;
}

int TweenSystem::activeCount() const {
    int n = 0;
    for (const std::uint32_t i : active_) n += SlotAt(i).alive ? 1 : 0;
    return n;
}

void TweenSystem::Reserve(int slots) {
    while (capacity() < slots) AddChunk();
    active_.reserve(static_cast<std::size_t>(capacity()));
}

void TweenSystem::AddChunk() {
    const auto base = static_cast<std::uint32_t>(chunks_.size() * kChunk);
    chunks_.push_back(std::make_unique<TweenSlot[]>(kChunk));
    // Both lists get room for the whole pool, so Create and Compact need not grow them. Slots live
    // in fixed chunks, so a TweenSlot& stays valid when a callback creates tweens.
    free_.reserve(chunks_.size() * kChunk);
    active_.reserve(chunks_.size() * kChunk);
    // Hand out low indices first.
    for (std::uint32_t i = kChunk; i > 0; --i) free_.push_back(base + i - 1);
}

TweenSlot& TweenSystem::SlotAt(std::uint32_t index) const { return chunks_[index / kChunk][index % kChunk]; }

Tween TweenSystem::HandleOf(std::uint32_t index) const {
    return Tween(const_cast<TweenSystem*>(this), index, SlotAt(index).generation);
}

TweenSlot* TweenSystem::Resolve(const Tween& handle) const {
    // The range test must come first, because SlotAt does not check its index.
    if (handle.system_ != this || handle.index_ >= static_cast<std::uint32_t>(capacity())) return nullptr;
    TweenSlot& s = SlotAt(handle.index_);
    return (s.alive && s.generation == handle.generation_) ? &s : nullptr;
}

Tween TweenSystem::Create(float duration) {
    if (free_.empty()) AddChunk();
    const std::uint32_t index = free_.back();
    free_.pop_back();
    TweenSlot& s = SlotAt(index);
    s.alive = true;
    // Negative and NaN durations become 0, which Advance ends on the first step.
    s.duration = duration > 0.0f ? duration : 0.0f;
    s.createdFrame = world_.time().frameCount;
    active_.push_back(index);
    return HandleOf(index);
}

bool TweenSystem::TargetGone(const TweenSlot& s) {
    // The id is tested before the pointer is followed, as the object may no longer exist. A null
    // target or link never counts as gone.
    if (s.target != nullptr && (!Object::IsAlive(s.targetId) || s.target->IsDestroying())) return true;
    if (s.link != nullptr && (!Object::IsAlive(s.linkId) || s.link->IsDestroying())) return true;
    return false;
}

void TweenSystem::Update(float dt, float unscaledDt) {
    updating_ = true;
    const std::int64_t frame = world_.time().frameCount;
    // Tweens made by callbacks during this pass wait for the next frame.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenSlot& s = SlotAt(active_[i]);
        // The frame test also holds back tweens created earlier in this frame, before the pass
        // began.
        if (!s.alive || s.paused || s.createdFrame == frame) continue;
        if (TargetGone(s)) {
            End(s, false, true);
            continue;
        }
        double step = s.unscaled ? unscaledDt : dt;
        if (s.delayLeft > 0.0) {
            s.delayLeft -= step;
            if (s.delayLeft > kTimeEpsilon) continue;
            // Time left over from the delay goes into the first step: with 0.1 s left and a step
            // of 0.3, the tween starts 0.2 s in.
            step = s.delayLeft < 0.0 ? -s.delayLeft : 0.0;
            s.delayLeft = 0.0;
        }
        if (!s.started) {
            // The capture waits until the delay has run out, so it sees the state at the real
            // start.
            Begin(s);
            if (!s.alive) continue;
        }
        Advance(s, step);
    }
    updating_ = false;
    Compact();
}

void TweenSystem::Begin(TweenSlot& s) {
    s.started = true;
    if (s.track.capture != nullptr) s.track.capture(s.track);
}

void TweenSystem::Advance(TweenSlot& s, double step) {
    s.elapsed += step;
    const double d = s.duration;
    const bool finite = s.loops > 0;
    // A zero duration ends here even when looping forever, which also keeps the division by d
    // below valid.
    if (d <= 0.0 || (finite && s.elapsed + kTimeEpsilon >= d * s.loops)) {
        const std::int64_t last = finite ? s.loops - 1 : s.completedLoops;
        // Catches up on steps that one long frame skipped. The last loop raises onComplete
        // instead: 3 loops give at most 2 onStepComplete calls.
        while (s.completedLoops < last) {
            ++s.completedLoops;
            if (s.onStepComplete) {
                s.onStepComplete();
                if (!s.alive) return;
            }
        }
        End(s, true, false);
        return;
    }
    // With d = 1 and elapsed = 2.3, loop is 2 and local is 0.3.
    auto loop = static_cast<std::int64_t>(std::floor(s.elapsed / d));
    double local = s.elapsed - static_cast<double>(loop) * d;
    // Rounding can leave elapsed just short of a boundary; 0.999995 of 1 s counts as the start of
    // loop 1.
    if (d - local <= kTimeEpsilon) {
        ++loop;
        local = 0.0;
    }
    while (s.completedLoops < loop) {
        ++s.completedLoops;
        if (s.onStepComplete) {
            s.onStepComplete();
            // The callback may have killed this tween, and then nothing more may be applied.
            if (!s.alive) return;
        }
    }
    ApplyLoop(s, loop, local / d);
    if (s.onUpdate) s.onUpdate();
}

void TweenSystem::ApplyLoop(TweenSlot& s, std::int64_t loop, double fraction) {
    // Unless the type is Restart, odd loops run backwards: fraction 0.25 in loop 1 becomes 0.75.
    // Reversing before the ease retraces the same curve.
    const bool forward = s.loopType == LoopType::Restart || loop % 2 == 0;
    const auto p = static_cast<float>(forward ? fraction : 1.0 - fraction);
    if (s.track.apply != nullptr) s.track.apply(s.track, EaseValue(s.ease, p));
}

void TweenSystem::ApplyFinal(TweenSlot& s, std::int64_t lastLoop) {
    // Passes an exact end value without easing. Two loops that are not Restart have lastLoop 1 and
    // finish at 0, the start value.
    const bool forward = s.loopType == LoopType::Restart || lastLoop % 2 == 0;
    if (s.track.apply != nullptr) s.track.apply(s.track, forward ? 1.0f : 0.0f);
}

void TweenSystem::End(TweenSlot& s, bool complete, bool silent) {
    // Kills asked for by its own callbacks while it ends change nothing: it is ending already.
    if (!s.alive || s.ending) return;
    s.ending = true;
    if (complete) {
        // Completing during the delay still needs the capture before the final value is applied.
        if (!s.started) Begin(s);
        ApplyFinal(s, s.loops > 0 ? s.loops - 1 : s.completedLoops);
        if (s.onUpdate) s.onUpdate();
        if (s.onComplete) s.onComplete();
    }
    // From here handles no longer resolve, so onKill runs with the tween already over. The slot's
    // contents stay until Compact.
    s.alive = false;
    ++s.generation;
    // Generation 0 is skipped on wrap-around.
    if (s.generation == 0) s.generation = 1;
    ++ended_;
    if (!silent && s.onKill) s.onKill();
}

void TweenSystem::Compact() {
    if (ended_ == 0) return;
    std::size_t kept = 0;
    for (const std::uint32_t index : active_) {
        TweenSlot& s = SlotAt(index);
        if (s.alive) {
            // Survivors move down in place, which keeps creation order.
            active_[kept++] = index;
            continue;
        }
        const std::uint32_t generation = s.generation;
        s = TweenSlot{};
        // The generation outlives the reset; starting again at 1 could make old handles match a
        // new tween.
        s.generation = generation;
        free_.push_back(index);
    }
    active_.resize(kept);
    ended_ = 0;
}

int TweenSystem::KillWhere(const Object* target, bool matchAll, bool complete) {
    int n = 0;
    // Index loop: completion callbacks may start new tweens.
    for (std::size_t i = 0; i < active_.size(); ++i) {
        TweenSlot& s = SlotAt(active_[i]);
        // One that is ending already (a kill from its own completion) is not killed twice.
        if (!s.alive || s.ending || (!matchAll && s.target != target)) continue;
        ++n;
        // A tween whose target is already gone must not write to it.
        if (TargetGone(s)) {
            End(s, false, true);
        } else {
            End(s, complete, false);
        }
    }
    return n;  // ended slots are recycled at the end of the next update, never under a running callback
}

int TweenSystem::CountOf(const Object* target) const {
    int n = 0;
    for (const std::uint32_t index : active_) {
        const TweenSlot& s = SlotAt(index);
        // A tween running its completion is over: a completion that starts the next pulse of its
        // target sees only that one.
        n += (s.alive && !s.ending && s.target == target && !TargetGone(s)) ? 1 : 0;
    }
    return n;
}

}  // namespace Engine
