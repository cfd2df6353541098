/*
 * Forwards stamina values to the bar on the same object, and does nothing if there is no bar.
 */
#include "player/stamina/stamina_bar_view.h"

#include "platform/bars/bars.h"
#include "platform/runtime/game_object.h"

namespace VeldmarkStudio::Brannock::Stamina {

void StaminaBarView::Awake() { bar_ = GetComponent<Engine::Bar>(); }

void StaminaBarView::UpdateMaxStamina(int maxStamina) {
    if (Engine::Bar* bar = bar_.get()) {
        bar->SetMaximum(maxStamina);
        // A new maximum also fills the gauge until the next UpdateStamina.
        bar->SetCurrent(maxStamina);
    }
}

void StaminaBarView::UpdateStamina(int stamina) {
    if (Engine::Bar* bar = bar_.get()) bar->SetCurrent(stamina);
}

}  // namespace VeldmarkStudio::Brannock::Stamina
