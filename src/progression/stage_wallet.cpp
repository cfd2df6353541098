#include "progression/stage_wallet.h"

namespace VeldmarkStudio::Brannock::StageWallet {

// The currency presenters join here once they exist.
bool SubtractCoin(int /*amount*/) { return false; }
void AddCoin(int /*amount*/) {}
void AddGem(int /*amount*/) {}
void AddExp(int /*amount*/) {}

}  // namespace VeldmarkStudio::Brannock::StageWallet
