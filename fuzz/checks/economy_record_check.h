#pragma once
// What the economy record fuzzer checks for one input: the text is stored as each currency and
// progress record the lobby loads ("Energy", "Coin", "Gem", "Exp") and as the account id file,
// and each is loaded by its model as the game does. For each:
//   - nothing crashes, and the player's text is either loaded or kept where it can be found;
//   - a loaded energy record credits no negative energy, never more than the maximum, and keeps
//     a usable recharge interval; the time left shown is never below zero after a second's tick;
//   - a loaded experience record stays inside the level table, and a gain afterwards too;
//   - a loaded currency reads back as the text it writes;
//   - an id file holding a valid id gives that id; any other text is kept beside the file byte
//     for byte and a new valid id is made.
#include <string>
#include <string_view>

namespace Brannock::Fuzz {

struct EconomyRecordReport {
    int loaded = 0;         // records the models accepted
    std::string violation;  // the first broken property, empty when all hold
};

[[nodiscard]] EconomyRecordReport CheckEconomyRecordText(std::string_view text);

}  // namespace Brannock::Fuzz
