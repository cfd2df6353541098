/*
 * Raises onClick for pointer button 0 while active, enabled and interactable.
 */
#include "platform/ui/button.h"

namespace Engine::UI {

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Engine::UI
