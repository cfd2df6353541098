#pragma once
// Filling the shop's views and closing its notices. A trimmed template may leave any view field
// unset, so every write checks for it first.
#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/uikit/popup.h"

namespace VeldmarkStudio::Brannock::UIFill {

// Shows `value` on `text` when the view has that text.
inline void SetText(const Engine::Ref<Engine::UI::Text>& text, const std::string& value) {
    if (Engine::UI::Text* t = text.get(); t != nullptr) t->SetText(value);
}

// Shows `sprite` on `image` at `scale` times its own size; an empty sprite keeps the template's picture.
inline void SetPicture(const Engine::Ref<Engine::UI::Image>& image, const std::string& sprite, float scale) {
    Engine::UI::Image* i = image.get();
    if (i == nullptr || sprite.empty()) return;
    i->SetSprite(sprite);
    i->SetNativeSize(scale);
}

// Closes the popup `component` sits on, if it sits on one.
inline void ClosePopupOf(const Engine::Component& component) {
    if (auto* popup = component.GetComponent<Engine::UI::Popup>(); popup != nullptr) popup->Close();
}

}  // namespace VeldmarkStudio::Brannock::UIFill
