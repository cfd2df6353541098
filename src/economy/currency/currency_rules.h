#pragma once
// The balance rules the coin and gem presenters share, and how a balance is shown.
#include <cstdint>
#include <string>
#include <string_view>

namespace VeldmarkStudio::Brannock::Currency {

// Adds `value` (negative to spend); a balance that would go below 0 is set to 0 and `clampLog`
// is written. Sums beyond the 32-bit range stop at its ends instead of wrapping.
void Add(std::int32_t& balance, std::int32_t value, std::string_view clampLog);
// Lowers the balance by `value` when it covers it; false (nothing changed) otherwise.
[[nodiscard]] bool TrySubtract(std::int32_t& balance, std::int32_t value);
[[nodiscard]] bool Covers(std::int32_t balance, std::int32_t value);

// Plain digits below 10, else grouped by thousands with commas ("12,345").
[[nodiscard]] std::string FormatBalance(std::int32_t value);

}  // namespace VeldmarkStudio::Brannock::Currency
