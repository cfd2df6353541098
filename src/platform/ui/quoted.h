#pragma once
// How the interface's content readers name a value in a fault: quoted and cut short, so one fault
// stays one readable line.
#include <string>
#include <string_view>

#include "platform/json/json_text.h"

namespace Engine::UI {

// `s` in double quotes, cut to 160 bytes on one line.
[[nodiscard]] inline std::string Quote(std::string_view s) {
    // Built by appending: the one-line concatenation trips a false overlap warning in g++ 12.
    const std::string cut = JsonText::Excerpt(s, 160);
    std::string q;
    q.reserve(cut.size() + 2);
    q += '"';
    q += cut;
    q += '"';
    return q;
}

}  // namespace Engine::UI
