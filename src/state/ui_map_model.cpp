/*
 * Passes a reset on to each listed map, and fills in a presenter's missing model when it wakes.
 */
#include "state/ui_map_model.h"

#include "platform/runtime/game_object.h"
#include "state/map_setting.h"

namespace VeldmarkStudio::Brannock {

void UIMapModel::Reset() {
    for (Map::Setting* map : mapSettings) map->Reset();
}

void UIMapPresenter::Awake() {
    if (Model == nullptr) Model = GetComponent<UIMapModel>();
}

}  // namespace VeldmarkStudio::Brannock
