/*
 * Switches bodies by toggling their objects' active flags and keeps no index of its own, so
 * Current reads the selection back from those flags.
 */
#include "player/controller/character_model_controller.h"

#include <cassert>

#include "platform/runtime/game_object.h"

namespace VeldmarkStudio::Brannock {

void CharacterModelController::ChangedCharacter(int index) {
    assert(index >= 0 && static_cast<std::size_t>(index) < Models.size());
    assert(Models2.empty() || static_cast<std::size_t>(index) < Models2.size());
    // Asserts vanish in builds with NDEBUG; there this check makes a bad index leave the shown
    // body as it was.
    if (index < 0 || static_cast<std::size_t>(index) >= Models.size()) return;
    for (auto& m : Models) {
        if (Engine::GameObject* o = m.get()) o->SetActive(false);
    }
    for (auto& m : Models2) {
        if (Engine::GameObject* o = m.get()) o->SetActive(false);
    }
    // Showing comes after both hiding loops, which also switch off the selected body.
    if (Engine::GameObject* o = Models[static_cast<std::size_t>(index)].get()) o->SetActive(true);
    if (static_cast<std::size_t>(index) < Models2.size()) {
        if (Engine::GameObject* o = Models2[static_cast<std::size_t>(index)].get()) o->SetActive(true);
    }
}

// Only Models is searched, so a second body is never returned; the first active entry wins.
Engine::GameObject* CharacterModelController::Current() const {
    for (const auto& m : Models) {
        if (Engine::GameObject* o = m.get(); o != nullptr && o->activeSelf()) return o;
    }
    return nullptr;
}

namespace Player {
void CharacterSwaper::Swap(const CardSetting& /*cardSetting*/) {
    if (CharacterModelController* m = Model.get()) m->ChangedCharacter(3);
}
}  // namespace Player

}  // namespace VeldmarkStudio::Brannock
