/*
 * Turns start hints on or off by bit flags: one call can reach several hints, and a hint without
 * an object is skipped.
 */
#include "lobby/ui_can_start_guider_view.h"

#include "platform/runtime/game_object.h"

namespace VeldmarkStudio::Brannock {

void UICanStartGuiderView::SetActive(Type flags, bool value) {
    const auto bits = static_cast<std::int32_t>(flags);
    const struct {
        Type flag;
        const Engine::Ref<Engine::GameObject>& hint;
    } hints[] = {{Type::Energy, Energy}, {Type::Character, Character}, {Type::Gun, Gun},
                 {Type::Ammo, Ammo},     {Type::Map, Map},             {Type::Start, Start}};
    for (const auto& h : hints) {
        // Type::All contains the bits of the six hints, so it switches them together.
        if ((bits & static_cast<std::int32_t>(h.flag)) != 0 && h.hint != nullptr) h.hint->SetActive(value);
    }
}

}  // namespace VeldmarkStudio::Brannock
