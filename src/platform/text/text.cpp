/*
 * Turns integers and floating-point values into culture-independent text, and splits, pads and
 * replaces strings. Integer formatters build on the digits of the magnitude and put the sign in
 * front last, so padding and grouping count digits only. Floating-point formatters first reduce
 * the value to a string of significant digits and a decimal exponent, then place the point by
 * moving characters, so no further binary arithmetic can disturb the digits. The functions share
 * no state and can be called in any order.
 */
#include "platform/text/text.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Engine::Text {

namespace {

// Magnitude digits of an integer; safe for the most negative value.
std::string MagnitudeDigits(std::int64_t value) {
    // Converting before negating makes the subtraction wrap modulo 2^64: the lowest value,
    // -9223372036854775808, yields 9223372036854775808, which a signed negation could not
    // represent.
    std::uint64_t magnitude = value < 0 ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // The largest 64-bit value has 20 digits, so the conversion cannot run out of room and its
    // error code needs no check.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    return std::string(buffer, result.ptr);
}

// A finite, non-zero magnitude as significant digits and the decimal exponent of the first one
// (value = 0.d1d2d3... x 10^(exponent + 1)).
struct Decimal {
    // Holds no trailing zeros unless it is a single digit, so its length is the number of digits
    // that matter: 1500 is "15" with exponent 3.
    std::string digits;
    int exponent = 0;
};

Decimal FromScientific(std::string_view text) {
    // text is "d.ddddde+XX" or "de+XX", without a sign.
    Decimal d;
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') d.digits.push_back(text[i]);
    }
    // from_chars accepts a leading minus but no plus, so a '+' is stepped over while a '-' is left
    // for it to read.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), d.exponent);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// The conversion prints one digit before the point, hence precision - 1 after it. With precision
// 3, 1234.5 prints as "1.23e+03" and becomes digits "123", exponent 3.
Decimal Significant(double magnitude, int precision) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, magnitude);
    return FromScientific(buffer);
}

// Stays a template so that a float is converted as a float. 0.1f gives the single digit "1";
// widened to double first, it would need many more digits to read back.
template <class F>
Decimal Shortest(F magnitude) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    return FromScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
    // A 9 becomes 0 and carries to the left, so "199" turns into "200". Only when every digit was
    // 9 does the loop run out, and "99" grows to "100".
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

template <class F>
std::string OneDecimalOf(F value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0.0";
    // Cutting to `precision` digits first hides binary noise from the rounding: 0.35f is stored
    // slightly below 0.35, yet seven digits give "35", and the 5 then rounds up to "0.4".
    const Decimal d = Significant(static_cast<double>(std::fabs(value)), precision);
    // Tenths as a digit string, rounded half away from zero at the first dropped digit.
    const int count = static_cast<int>(d.digits.size());
    // For 2.25 the digits are "225" with exponent 0, so two are kept: "22". The dropped 5 raises
    // that to "23", printed as "2.3".
    const int kept = d.exponent + 2;  // digits with weight of at least 0.1
    std::string tenths;
    // All digits fit and zeros fill up to the tenths place: 1000 is "1" with exponent 3, kept is
    // 5, and "10000" prints as "1000.0".
    if (kept >= count) {
        tenths = d.digits + std::string(static_cast<std::size_t>(kept - count), '0');
    } else if (kept >= 0) {
        tenths = d.digits.substr(0, static_cast<std::size_t>(kept));
        // With nothing kept, the first digit is the hundredths and can still round up: 0.05 goes
        // from "0" to "1" and prints "0.1", while 0.04 stays at zero.
        if (tenths.empty()) tenths = "0";
        if (d.digits[static_cast<std::size_t>(kept)] >= '5') Increment(tenths);
    } else {
        tenths = "0";
    }
    const std::size_t first = tenths.find_first_not_of('0');
    // Returning before the sign is written keeps -0.04 from printing as "-0.0".
    if (first == std::string::npos) return "0.0";
    tenths.erase(0, first);
    if (tenths.size() < 2) tenths.insert(tenths.begin(), '0');
    std::string out = value < 0 ? "-" : "";
    out.append(tenths, 0, tenths.size() - 1);
    out.push_back('.');
    out.push_back(tenths.back());
    return out;
}

template <class F>
std::string GeneralOf(F value, int minimumDigits, int mostDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    std::string out = std::signbit(value) ? "-" : "";
    if (value == 0) return out + "0";
    Decimal d = Shortest(std::fabs(value));
    // The shortest form of a float can take more than seven digits. 16777216 takes eight, is cut
    // to "1677722" and prints as "1.677722E+07".
    if (mostDigits > 0 && static_cast<int>(d.digits.size()) > mostDigits) {
        d = Significant(static_cast<double>(std::fabs(value)), mostDigits);
    }
    const int count = static_cast<int>(d.digits.size());
    const int maxDigits = count > minimumDigits ? count : minimumDigits;
    const int pointPos = d.exponent + 1;  // digits before the decimal point
    // For doubles, 1e14 still prints in full and 1e15 becomes "1E+15". At the small end 0.0001
    // stays fixed and 0.00001 becomes "1E-05".
    if (pointPos > maxDigits || pointPos < -3) {
        out.push_back(d.digits[0]);
        if (count > 1) {
            out.push_back('.');
            out.append(d.digits, 1, std::string::npos);
        }
        out.push_back('E');
        out.push_back(d.exponent < 0 ? '-' : '+');
        out += ZeroPadded(std::abs(d.exponent), 2);
        return out;
    }
    if (pointPos <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-pointPos), '0');
        out += d.digits;
        return out;
    }
    if (pointPos >= count) {
        out += d.digits;
        out.append(static_cast<std::size_t>(pointPos - count), '0');
        return out;
    }
    out.append(d.digits, 0, static_cast<std::size_t>(pointPos));
    out.push_back('.');
    out.append(d.digits, static_cast<std::size_t>(pointPos), std::string::npos);
    return out;
}

}  // namespace

std::string ToString(std::int64_t value) { return (value < 0 ? "-" : "") + MagnitudeDigits(value); }

std::string GroupedThousands(std::int64_t value) {
    std::string digits = MagnitudeDigits(value);
    if (digits.size() < 2) digits.insert(digits.begin(), '0');
    std::string out = value < 0 ? "-" : "";
    // The first group takes what is left over from groups of three, or a whole group when nothing
    // is left: 1234567 starts with "1", while 123456 starts with "123" and gets no leading comma.
    const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, lead);
    for (std::size_t i = lead; i < digits.size(); i += 3) {
        out.push_back(',');
        out.append(digits, i, 3);
    }
    return out;
}

std::string ZeroPadded(std::int64_t value, int minDigits) {
    std::string digits = MagnitudeDigits(value);
    // Comparing as int lets a zero or negative minDigits mean no padding; as an unsigned size, a
    // negative one would become huge.
    if (static_cast<int>(digits.size()) < minDigits) {
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    }
    return (value < 0 ? "-" : "") + digits;
}

std::string PadLeft(std::string_view text, int width) {
    std::string out;
    if (static_cast<int>(text.size()) < width) out.assign(static_cast<std::size_t>(width) - text.size(), ' ');
    out += text;
    return out;
}

std::string TwoDigitsRightAligned(std::int64_t value) { return PadLeft(ZeroPadded(value, 2), 2); }

std::string OneDecimal(float value) { return OneDecimalOf(value, 7); }
std::string OneDecimal(double value) { return OneDecimalOf(value, 15); }

std::string General(float value) { return GeneralOf(value, 7, 7); }
// A limit of 0 switches the cut off, so a double keeps every digit it needs to read back; 15 only
// sets how far fixed notation reaches.
std::string General(double value) { return GeneralOf(value, 15, 0); }

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // After a trailing separator `start` equals the text's length, which substr allows, so
            // "a." ends with an empty piece.
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern matches at every position without moving `start` on, so the loop below
    // would never end.
    if (from.empty()) return std::string(text);
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(from, start);
        if (at == std::string_view::npos) break;
        out.append(text, start, at - start);
        out += to;
        // The search resumes behind the match in the source, so inserted text is not searched
        // again: replacing "aa" by "b" in "aaa" gives "ba".
        start = at + from.size();
    }
    out.append(text, start);
    return out;
}

}  // namespace Engine::Text
