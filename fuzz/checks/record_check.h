#pragma once
// What the record fuzzer checks for one input, kept apart from libFuzzer so the regression tests
// replay the same checks on every kept input with the ordinary compiler.
//
// The text is read as every saved record of the game (the global record, a card with its research
// timer, a map, the timer and the play statistics on their own). For each:
//   - a refused read leaves the record exactly as it was and says why;
//   - an accepted read writes a text that reads back, and the second read gives the same record;
//   - a research timer that was read answers the lobby's questions (time left, done or not);
//   - through the store, the text under the key is either loaded or kept where it can be found.
#include <string>
#include <string_view>
#include <vector>

namespace Brannock::Fuzz {

struct RecordOutcome {
    std::string type;   // "GlobalData", "CardData", ...
    bool accepted = false;
    std::string error;  // the reader's error when refused
};

struct RecordReport {
    std::vector<RecordOutcome> outcomes;  // one per record type, in a fixed order
    std::string violation;                // the first broken property, empty when all hold

    [[nodiscard]] const RecordOutcome* Find(std::string_view type) const;
};

[[nodiscard]] RecordReport CheckRecordText(std::string_view text);

}  // namespace Brannock::Fuzz
