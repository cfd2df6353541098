#pragma once
// What the input-record fuzzer checks for one input (see record_check.h for why it is apart):
//   - a refused record names a field ("field: what") and keeps nothing;
//   - an accepted record writes a text that reads back to the same record, written the same way;
//   - its events never go back in time and stay within the recorded frames.
#include <string>
#include <string_view>

namespace Brannock::Fuzz {

struct InputRecordReport {
    bool accepted = false;
    std::string error;      // the reader's error when refused
    std::string violation;  // the first broken property, empty when all hold
};

[[nodiscard]] InputRecordReport CheckInputRecordText(std::string_view text);

}  // namespace Brannock::Fuzz
