#pragma once
// How the shop writes amounts and prices.
#include <string>

#include "platform/text/text.h"

namespace VeldmarkStudio::Brannock::ShopFormat {

// Plain digits below 10, else grouped by thousands ("7", "12", "12,345").
[[nodiscard]] inline std::string Amount(int value) {
    return value < 10 ? Engine::Text::ToString(value) : Engine::Text::GroupedThousands(value);
}
// "$" followed by the price as a decimal number ("$1.43").
[[nodiscard]] inline std::string Dollars(float price) { return "$" + Engine::Text::General(price); }

}  // namespace VeldmarkStudio::Brannock::ShopFormat
