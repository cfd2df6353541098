#pragma once
// Enumeration values and the names content files and log lines write for them, from one table of
// {value, name} pairs per enumeration, so a name is spelled in exactly one place.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Engine::Text {

template <class E, std::size_t N>
using EnumNames = std::array<std::pair<E, std::string_view>, N>;

// The name of `value`, or its number when the table has no name for it.
template <class E, std::size_t N>
[[nodiscard]] std::string NameOf(const EnumNames<E, N>& table, E value) {
    for (const auto& [v, name] : table) {
        if (v == value) return std::string(name);
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// The value named `name` (exact spelling); false and `out` untouched when no entry has that name.
template <class E, std::size_t N>
[[nodiscard]] bool ParseName(const EnumNames<E, N>& table, std::string_view name, E& out) {
    for (const auto& [v, text] : table) {
        if (text == name) {
            out = v;
            return true;
        }
    }
    return false;
}

}  // namespace Engine::Text
