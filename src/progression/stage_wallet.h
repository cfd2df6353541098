#pragma once
// The player's coins, gems and experience as the stage pieces use them (the card popup's extra
// slots, the bag's payout). The currency presenters are found in the loaded scenes by type each
// time: these calls happen a few times per round, never per frame.
namespace VeldmarkStudio::Brannock::StageWallet {

// Takes `amount` coins when the player has that many; false (and nothing taken) otherwise, or
// when no coin presenter is loaded.
[[nodiscard]] bool SubtractCoin(int amount);
void AddCoin(int amount);
void AddGem(int amount);
void AddExp(int amount);

}  // namespace VeldmarkStudio::Brannock::StageWallet
