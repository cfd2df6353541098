/*
 * Collects one object's spawn points when it wakes and hands out a random one on request. The
 * stored pointers are not owned here.
 */
#include "state/spawn_points.h"

#include <string>

#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "state/transforms.h"

namespace VeldmarkStudio::Brannock {

void SpawnPoints::Awake() {
    // Clear first, so pointers already held cannot stay beside the new ones.
    Points.clear();
    Common::Transforms::FindAllTransformToTheChild(Points, *transform(), CompareName);
}

Engine::Transform* SpawnPoints::GetSpawnPositionByRandom() const {
    if (Points.empty()) {
        Engine::Debug::LogError("[SpawnPoints] \"" + gameObject()->name() + "\" has no object named \"" +
                                CompareName + "\"; nothing can spawn there");
        return nullptr;
    }
    // The upper bound is exclusive: three points give 0, 1 or 2.
    const int index = Engine::Random::Range(0, static_cast<int>(Points.size()));
    return Points[static_cast<std::size_t>(index)];
}

}  // namespace VeldmarkStudio::Brannock
