#pragma once
// One stage position's spawn points: every object below it named CompareName ("SpawnPoint"),
// collected once when the component is created. Monsters and field items appear at them.
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/component.h"

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Brannock {

class SpawnPoints : public Engine::Component {
public:
    // Exact name of the point objects; set it before the component wakes to collect other names.
    std::string CompareName{"SpawnPoint"};
    // The points, in hierarchy order (depth first, parents before children, this object included).
    std::vector<Engine::Transform*> Points;

    // A uniformly random point (the same one may come twice in a row); nullptr, with an error
    // naming the stage position, when it has no points, so a bad scene cannot crash a spawn.
    [[nodiscard]] Engine::Transform* GetSpawnPositionByRandom() const;

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
};

}  // namespace VeldmarkStudio::Brannock
