#pragma once
// Number formatting the way the game's texts expect it (the engine's composite formats such as
// "{0:0,0}" and "0.0"), and the few string helpers the game uses. Invariant culture: "," groups
// thousands and "." is the decimal point.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Text {

// Decimal text of an integer ("-12", "0", "1234").
[[nodiscard]] std::string ToString(std::int64_t value);

// "{0:0,0}": thousands grouped with ",", at least two digits: 5 -> "05", 1234 -> "1,234",
// 0 -> "00", -1234 -> "-1,234", -5 -> "-05".
[[nodiscard]] std::string GroupedThousands(std::int64_t value);

// "{0:00...}": at least `minDigits` digits, zero-padded after the sign: (5, 2) -> "05", (-5, 2) -> "-05".
[[nodiscard]] std::string ZeroPadded(std::int64_t value, int minDigits);

// Right-aligns `text` in `width` columns with spaces; longer texts are returned whole.
[[nodiscard]] std::string PadLeft(std::string_view text, int width);

// "{0,2:00}": two digits at least, right-aligned in two columns: 5 -> "05", 123 -> "123".
[[nodiscard]] std::string TwoDigitsRightAligned(std::int64_t value);

// "0.0": one decimal place, the value first taken to 7 (float) or 15 (double) significant digits
// and then rounded half away from zero: 2.25 -> "2.3", 0.15f -> "0.2", -1.25 -> "-1.3".
// A value that rounds to zero prints "0.0" without a sign. NaN -> "NaN", infinities -> "Infinity"/"-Infinity".
[[nodiscard]] std::string OneDecimal(float value);
[[nodiscard]] std::string OneDecimal(double value);

// "G", the general format. Floats: the shortest text that reads back to the same value, but never
// more than seven significant digits (0.1f * 9 -> "0.9", not "0.90000004"). Doubles: the shortest
// text that reads back. Fixed notation unless the exponent is below -5 or beyond the digits shown
// (7 for float, at least 15 for double), then "1.5E-05" / "1E+08" style.
// 0.5 -> "0.5", 1 -> "1", 1.43f -> "1.43", -0.0 -> "-0".
[[nodiscard]] std::string General(float value);
[[nodiscard]] std::string General(double value);

// Splits at every separator, keeping empty pieces: ("a..b", '.') -> {"a", "", "b"}; "" -> {""}.
[[nodiscard]] std::vector<std::string> Split(std::string_view text, char separator);

// Replaces every occurrence of `from` (left to right, non-overlapping); an empty `from` changes nothing.
[[nodiscard]] std::string Replace(std::string_view text, std::string_view from, std::string_view to);

}  // namespace Engine::Text
