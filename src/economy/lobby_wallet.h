#pragma once
// The wallet the shop uses unless another is registered: the coin and gem presenters of the
// loaded scene, the experience presenter of the run, and the game-wide notify popups.
#include "economy/wallet_hooks.h"

namespace VeldmarkStudio::Brannock {

class LobbyWallet final : public IWallet, public IShopNotices {
public:
    [[nodiscard]] int GetCoin() const override;
    void AddCoin(int value) override;
    [[nodiscard]] int GetGem() const override;
    void AddGem(int value) override;
    void AddExp(int value) override;
    [[nodiscard]] int GetRemainExp() const override;
    void NotEnoughCoin() override;
    void NotEnoughGem() override;
    void EnergyIsFull() override;
    void SlotIsFull() override;
};

// The registered wallet and notices, else the lobby's.
[[nodiscard]] IWallet& ActiveWallet();
[[nodiscard]] IShopNotices& ActiveNotices();

}  // namespace VeldmarkStudio::Brannock
