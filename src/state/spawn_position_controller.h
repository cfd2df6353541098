#pragma once
// The stage positions of a stage scene: the direct children of this object, in child order.
// A stage uses one of them (its StageIndex); monsters and field items ask it for that position's points.
#include <memory>
#include <vector>

#include "platform/runtime/component.h"

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Common {
class Transforms;
}

namespace VeldmarkStudio::Brannock {

class SpawnPoints;

class SpawnPositionController : public Engine::Component {
public:
    // The stage positions (direct children), collected when the component is created.
    std::vector<Engine::Transform*> SpawnPointList;
    // This object's child-collecting component (added when the content left it out).
    Common::Transforms* Parent = nullptr;

    // The SpawnPoints of stage position `index`; nullptr, with an error, for an index outside the
    // stage positions or a position without a SpawnPoints component.
    [[nodiscard]] SpawnPoints* GetSpawnPoints(int index) const;

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
};

}  // namespace VeldmarkStudio::Brannock
