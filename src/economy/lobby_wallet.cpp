/*
 * Answers balance queries and grants by looking up the scene's coin or gem presenter on each call,
 * and the experience presenter through its Instance. A missing presenter reads as 0 and turns a
 * grant into a logged warning, so callers need no null checks. Notices go to popups and are
 * dropped when there is none to show them. ActiveWallet and ActiveNotices choose between a
 * registered hook and a local fallback.
 */
#include "economy/lobby_wallet.h"

#include <string>

#include "economy/currency/coin_presenter.h"
#include "economy/currency/gem_presenter.h"
#include "economy/experience/exp_presenter.h"
#include "lobby/popups/global_popup_manager.h"
#include "lobby/popups/notify_popup_controller.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/text/text.h"

namespace VeldmarkStudio::Brannock {

namespace {

void Missing(const char* what, int value) {
    Engine::Debug::LogWarning(std::string("Shop: no ") + what + " in this scene; " + Engine::Text::ToString(value) + " not changed");
}

void Notify(UINotifyPopupModel::Type type) {
    if (GlobalPopupManager::Instance != nullptr) GlobalPopupManager::Instance->OpenNotifyPopup(type);
}

}  // namespace

int LobbyWallet::GetCoin() const {
    // Looked up on every call rather than kept, so no pointer to a presenter outlives its scene; a
    // presenter whose Model is unset counts as missing.
    const auto* presenter = Engine::FindObjectOfType<CoinPresenter>();
    return presenter != nullptr && presenter->Model != nullptr ? presenter->GetCoin() : 0;
}

void LobbyWallet::AddCoin(int value) {
    auto* presenter = Engine::FindObjectOfType<CoinPresenter>();
    // Returning the void call ends the method here; with 250 coins to add, the warning ends in
    // "250 not changed".
    if (presenter == nullptr || presenter->Model == nullptr) return Missing("coin balance", value);
    presenter->AddCoin(value);
}

int LobbyWallet::GetGem() const {
    const auto* presenter = Engine::FindObjectOfType<GemPresenter>();
    return presenter != nullptr && presenter->Model != nullptr ? presenter->GetGem() : 0;
}

void LobbyWallet::AddGem(int value) {
    auto* presenter = Engine::FindObjectOfType<GemPresenter>();
    if (presenter == nullptr || presenter->Model == nullptr) return Missing("gem balance", value);
    presenter->AddGem(value);
}

void LobbyWallet::AddExp(int value) {
    if (ExpPresenter::Instance == nullptr) return Missing("experience", value);
    ExpPresenter::Instance->AddExp(value);
}

int LobbyWallet::GetRemainExp() const { return ExpPresenter::Instance != nullptr ? ExpPresenter::Instance->GetRemainExp() : 0; }

void LobbyWallet::NotEnoughCoin() { Notify(UINotifyPopupModel::Type::NotEnoughCoin); }
void LobbyWallet::NotEnoughGem() { Notify(UINotifyPopupModel::Type::NotEnoughGem); }
void LobbyWallet::EnergyIsFull() { Notify(UINotifyPopupModel::Type::EnergyIsFull); }

void LobbyWallet::SlotIsFull() {
    // The research notices report through the scene's notify controller.
    if (NotifyPopupController::Instance != nullptr) NotifyPopupController::Instance->OpenResult(UINotifyPopupModel::Type::SlotIsFull);
}

IWallet& ActiveWallet() {
    // The hook is tested on each call, so registering or clearing one takes effect at once, while
    // a reference kept by a caller would miss the change.
    static LobbyWallet lobby;
    return WalletHooks::Wallet != nullptr ? *WalletHooks::Wallet : lobby;
}

IShopNotices& ActiveNotices() {
    static LobbyWallet lobby;
    return WalletHooks::Notices != nullptr ? *WalletHooks::Notices : lobby;
}

}  // namespace VeldmarkStudio::Brannock
