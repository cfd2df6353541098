/*
 * Finds the closest transform with one linear scan shared by two kinds of list; each overload
 * wraps its list in a count and an index lambda for Nearest.
 */
#include "player/aim/target_utililty.h"

#include "platform/runtime/transform.h"
#include "player/aim/aim_targets.h"

namespace VeldmarkStudio::Common {

namespace {

template <class Count, class At>
Engine::Transform* Nearest(Count count, At at, const Engine::Transform* me) {
    // Without a reference point there is no distance to compare, so the result is null even for a
    // full list.
    if (me == nullptr) return nullptr;
    const Engine::Vector3 from = me->position();
    Engine::Transform* nearest = nullptr;
    float best = 0.0f;
    const int n = count();
    for (int i = 0; i < n; ++i) {
        Engine::Transform* t = at(i);
        if (t == nullptr) continue;
        // Strict less keeps the earlier of equal distances.
        const float d = Engine::Vector3::Distance(t->position(), from);
        // The null test admits the first live entry whatever `best` holds: distances 5, 3, 3 take
        // `best` from 0 to 5 to 3, and the second entry wins.
        if (nearest == nullptr || d < best) {
            nearest = t;
            best = d;
        }
    }
    return nearest;
}

}  // namespace

Engine::Transform* TargetUtililty::GetNearestTarget(std::span<Engine::Transform* const> targets, const Engine::Transform* me) {
    return Nearest([&] { return static_cast<int>(targets.size()); },
                   [&](int i) { return targets[static_cast<std::size_t>(i)]; }, me);
}

Engine::Transform* TargetUtililty::GetNearestTarget(const Brannock::IAimTargetSource& targets, const Engine::Transform* me) {
    return Nearest([&] { return targets.AimTargetCount(); }, [&](int i) { return targets.AimTargetAt(i); }, me);
}

}  // namespace VeldmarkStudio::Common
