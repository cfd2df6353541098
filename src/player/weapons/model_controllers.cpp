/*
 * Both controllers switch models through one helper, which hides the whole list and then shows the
 * chosen entry.
 */
#include "player/weapons/model_controllers.h"

#include <cassert>

#include "platform/runtime/game_object.h"

namespace VeldmarkStudio::Brannock {

namespace {
void ShowOnly(const std::vector<Engine::Ref<Engine::GameObject>>& models, int index) {
    // The index must be within the list, so an empty list is not allowed. Entries whose object is
    // gone are skipped.
    assert(index >= 0 && static_cast<std::size_t>(index) < models.size());
    for (const auto& m : models) {
        if (m) m->SetActive(false);
    }
    if (auto* shown = models[static_cast<std::size_t>(index)].get()) shown->SetActive(true);
}
}  // namespace

void GunModelController::Change(int index) { ShowOnly(Models, index); }
void AmmoModelController::Change(int index) { ShowOnly(Models, index); }

}  // namespace VeldmarkStudio::Brannock
