/*
 * Writes the version label when the component wakes and lets callers switch the load indicator; a
 * reference that is not set is skipped.
 */
#include "state/title_controller.h"

#include "platform/runtime/application.h"
#include "platform/runtime/game_object.h"
#include "platform/ui/text.h"

namespace VeldmarkStudio::Brannock {

void TitleController::Awake() {
    if (Version != nullptr) Version->SetText("V " + Engine::Application::version());
}

void TitleController::SetIndicator(bool on) {
    if (LoadIndicator != nullptr) LoadIndicator->SetActive(on);
}

}  // namespace VeldmarkStudio::Brannock
