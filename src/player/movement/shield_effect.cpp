/*
 * Makes a hidden copy of the template under this object, unless a shield is already set, and shows
 * or hides it on request; without one, switching does nothing.
 */
#include "player/movement/shield_effect.h"

#include "platform/runtime/engine.h"

namespace VeldmarkStudio::Brannock::Player {

void ShieldEffect::Awake() {
    if (Shield.get() != nullptr || Template.empty()) return;
    Engine::GameObject* copy = Engine::Instantiate(Template, transform());
    if (copy == nullptr) return;
    copy->SetActive(false);
    Shield = copy;
}

void ShieldEffect::SetActive(bool value) {
    if (Engine::GameObject* shield = Shield.get()) shield->SetActive(value);
}

}  // namespace VeldmarkStudio::Brannock::Player
