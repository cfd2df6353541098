/*
 * Balances are worked out in 64 bits, where adding or subtracting two 32-bit values cannot
 * overflow, and brought back into range before they are stored. Covers is the one test of whether
 * a spend fits, and TrySubtract relies on it. FormatBalance only turns a figure into text.
 */
#include "economy/currency/currency_rules.h"

#include <cstdlib>
#include <limits>

#include "platform/log/log.h"

namespace VeldmarkStudio::Brannock::Currency {

void Add(std::int32_t& balance, std::int32_t value, std::string_view clampLog) {
    std::int64_t sum = static_cast<std::int64_t>(balance) + value;
    if (sum > std::numeric_limits<std::int32_t>::max()) sum = std::numeric_limits<std::int32_t>::max();
    // Adding -50 to 30 gives -20, which is stored as 0 and logged; landing exactly on 0 logs
    // nothing.
    if (sum < 0) {
        sum = 0;
        Engine::Debug::Log(clampLog);
    }
    balance = static_cast<std::int32_t>(sum);
}

bool Covers(std::int32_t balance, std::int32_t value) { return static_cast<std::int64_t>(balance) - value >= 0; }

bool TrySubtract(std::int32_t& balance, std::int32_t value) {
    if (!Covers(balance, value)) return false;
    const std::int64_t rest = static_cast<std::int64_t>(balance) - value;
    // A negative price would raise the balance; it is still bounded by the type.
    balance = rest > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(rest);
    return true;
}

std::string FormatBalance(std::int32_t value) {
    const bool negative = value < 0;
    // Widened first, because the lowest 32-bit value has no positive 32-bit counterpart.
    std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    if (!negative && value < 10) return digits;
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // For 12345, n is 5 and only i = 2 leaves three digits, giving 12,345.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[static_cast<std::size_t>(i)];
    }
    if (out.size() < 2) out.insert(out.begin(), '0');
    return negative ? "-" + out : out;
}

}  // namespace VeldmarkStudio::Brannock::Currency
