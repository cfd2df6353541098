/*
 * Forwards each change to the matching presenter and keeps no balance or pointer of its own, so
 * nothing goes stale when scenes change. The Add functions do nothing when no presenter is found
 * and return nothing either way.
 */
#include "progression/stage_wallet.h"

#include "economy/currency/coin_presenter.h"
#include "economy/currency/gem_presenter.h"
#include "economy/experience/exp_presenter.h"
#include "platform/runtime/engine.h"

namespace VeldmarkStudio::Brannock::StageWallet {

bool SubtractCoin(int amount) {
    CoinPresenter* coins = Engine::FindObjectOfType<CoinPresenter>();
    return coins != nullptr && coins->SubtractCoin(amount);
}

void AddCoin(int amount) {
    if (CoinPresenter* coins = Engine::FindObjectOfType<CoinPresenter>()) coins->AddCoin(amount);
}

void AddGem(int amount) {
    if (GemPresenter* gems = Engine::FindObjectOfType<GemPresenter>()) gems->AddGem(amount);
}

void AddExp(int amount) {
    if (ExpPresenter* exp = Engine::FindObjectOfType<ExpPresenter>()) exp->AddExp(amount);
}

}  // namespace VeldmarkStudio::Brannock::StageWallet
