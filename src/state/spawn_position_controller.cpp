/*
 * Turns a stage position's index into the SpawnPoints component on that child object. Awake must
 * have filled the list before a lookup, since an empty list rejects each index.
 */
#include "state/spawn_position_controller.h"

#include <string>

#include "platform/log/log.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "state/spawn_points.h"
#include "state/transforms.h"

namespace VeldmarkStudio::Brannock {

void SpawnPositionController::Awake() {
    Parent = GetComponent<Common::Transforms>();
    if (Parent == nullptr) Parent = gameObject()->AddComponent<Common::Transforms>();
    SpawnPointList.clear();
    Common::Transforms::FindChildInFirstLayer(SpawnPointList, *transform());
}

SpawnPoints* SpawnPositionController::GetSpawnPoints(int index) const {
    // With four stage positions, indices 0 to 3 pass; -1 and 4 are logged and give nullptr.
    if (index < 0 || index >= static_cast<int>(SpawnPointList.size())) {
        Engine::Debug::LogError("[SpawnPositionController] stage position " + std::to_string(index) +
                                " does not exist; \"" + gameObject()->name() + "\" has " +
                                std::to_string(SpawnPointList.size()) + " stage positions");
        return nullptr;
    }
    Engine::Transform* position = SpawnPointList[static_cast<std::size_t>(index)];
    auto* points = position->gameObject()->GetComponent<SpawnPoints>();
    // No early return here: after the error the null pointer itself goes back, so callers need one
    // null check for both failures.
    if (points == nullptr) {
        Engine::Debug::LogError("[SpawnPositionController] stage position \"" + position->gameObject()->name() +
                                "\" has no SpawnPoints component");
    }
    return points;
}

}  // namespace VeldmarkStudio::Brannock
