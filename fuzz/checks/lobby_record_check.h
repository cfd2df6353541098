#pragma once
// What the lobby record fuzzer checks for one input: the text is stored as a card's research
// record ("Card_..."), as the boost's recharge timer ("Boost") and as the global record
// ("GlobalData", which holds the gamble's combo, the research slots and the settings), and each
// is loaded as the lobby loads it. For each:
//   - nothing crashes (no undefined behaviour either), and the player's text is either loaded or
//     kept where it can be found;
//   - a card's level stays within 0..maxLevel after the load, after every text the research
//     screens show of it, and after its research result is applied (coin, gem or gamble);
//   - the research time shown is never negative;
//   - the boost always has a recharge of some length, and while it recharges its countdown is
//     minutes and seconds (never negative) or the formatter's own error text, on the device
//     clock as it stands, in another time zone, set back by hours and moved on by days;
//   - the gamble's success rate stays within 0..its maximum, and a win or loss keeps the combo
//     count at zero or above; the open research slots stay within 1..their maximum.
#include <string>
#include <string_view>

namespace Brannock::Fuzz {

struct LobbyRecordReport {
    int loaded = 0;         // records the lobby accepted
    std::string violation;  // the first broken property, empty when all hold
};

[[nodiscard]] LobbyRecordReport CheckLobbyRecordText(std::string_view text);

}  // namespace Brannock::Fuzz
