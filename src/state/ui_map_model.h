#pragma once
// The lobby's list of maps, in map-index order, and the presenter through which the reset of all
// data finds it. (The map and round choosers that use them come with the lobby.)
#include <vector>

#include "platform/runtime/component.h"

namespace VeldmarkStudio::Brannock {

namespace Map {
class Setting;
}

class UIMapModel : public Engine::Component {
public:
    std::vector<Map::Setting*> mapSettings;

    // Resets every map's saved progress.
    void Reset();
};

class UIMapPresenter : public Engine::Component {
public:
    UIMapModel* Model = nullptr;  // found on the same object when not set

protected:
    void Awake() override;
};

}  // namespace VeldmarkStudio::Brannock
