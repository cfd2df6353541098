/*
 * Switches the icon object on and off and reports its own active flag; without an icon, switching
 * does nothing and IsShown is false.
 */
#include "lobby/popups/ui_click_icon_presenter.h"

#include "platform/runtime/game_object.h"

namespace VeldmarkStudio::Brannock::UI {

void UIClickIconPresenter::SetActive(bool value) {
    if (Engine::GameObject* icon = Image.get()) icon->SetActive(value);
}

bool UIClickIconPresenter::IsShown() const {
    const Engine::GameObject* icon = Image.get();
    return icon != nullptr && icon->activeSelf();
}

}  // namespace VeldmarkStudio::Brannock::UI
