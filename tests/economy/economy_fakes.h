/*
 * Lets shop code run in tests against objects that only keep figures and lists in memory.
 * Constructing a fake puts its address in a global hook, the shop code reaches it through that
 * hook, and the test reads the public fields afterwards. Destroying it clears the hook, so a fake
 * must live as long as the code under test, and two of one kind must not overlap.
 */
#pragma once
// A wallet and notice board that remember what the shop asked of them.
#include <algorithm>
#include <string>
#include <vector>

#include "economy/purchase_counter.h"
#include "economy/item.h"
#include "economy/wallet_hooks.h"

namespace Brannock::Testing {

class FakeWallet final : public VeldmarkStudio::Brannock::IWallet, public VeldmarkStudio::Brannock::IShopNotices {
public:
    int coins = 0;
    int gems = 0;
    int exp = 0;
    int remainExp = 0;
    std::vector<std::string> notices;

    FakeWallet() {
        VeldmarkStudio::Brannock::WalletHooks::Wallet = this;
        VeldmarkStudio::Brannock::WalletHooks::Notices = this;
    }
    // The hooks go to null and not back to an earlier wallet, so the first of two wallets to die
    // would unhook the other.
    ~FakeWallet() override {
        VeldmarkStudio::Brannock::WalletHooks::Wallet = nullptr;
        VeldmarkStudio::Brannock::WalletHooks::Notices = nullptr;
    }
    // A copy would never be hooked itself, yet its destructor would clear the hooks of the
    // original.
    FakeWallet(const FakeWallet&) = delete;
    FakeWallet& operator=(const FakeWallet&) = delete;

    [[nodiscard]] int GetCoin() const override { return coins; }
    // Spending is a negative value and stops at 0: with 5 coins, adding -8 leaves 0, so a test
    // that cares about overspending must look at the notices too.
    void AddCoin(int value) override { coins = std::max(0, coins + value); }
    [[nodiscard]] int GetGem() const override { return gems; }
    void AddGem(int value) override { gems = std::max(0, gems + value); }
    void AddExp(int value) override { exp += value; }
    [[nodiscard]] int GetRemainExp() const override { return remainExp; }
    void NotEnoughCoin() override { notices.emplace_back("NotEnoughCoin"); }
    void NotEnoughGem() override { notices.emplace_back("NotEnoughGem"); }
    void EnergyIsFull() override { notices.emplace_back("EnergyIsFull"); }
    void SlotIsFull() override { notices.emplace_back("SlotIsFull"); }
};

class FakeCounter final : public VeldmarkStudio::Brannock::IPurchaseCounter {
public:
    std::vector<std::string> counted;  // the counted items' paths
    FakeCounter() { VeldmarkStudio::Brannock::PurchaseCounting::Counter = this; }
    ~FakeCounter() override { VeldmarkStudio::Brannock::PurchaseCounting::Counter = nullptr; }
    FakeCounter(const FakeCounter&) = delete;
    FakeCounter& operator=(const FakeCounter&) = delete;
    // Keeps the path as its own string, so the list stays valid after the item is gone.
    void UpdatePurchase(const VeldmarkStudio::Brannock::Item& item) override { counted.push_back(item.Path()); }
};

inline VeldmarkStudio::Brannock::Item MakeItem(VeldmarkStudio::Brannock::UIShopSlotModel::GainType gain, int value,
                                               std::vector<std::string> ids,
                                               VeldmarkStudio::Brannock::UIShopSlotModel::Type type =
                                                   VeldmarkStudio::Brannock::UIShopSlotModel::Type::Consume,
                                               int index = 0, std::string path = "/Purchases/Coins/Coin_0") {
    VeldmarkStudio::Brannock::Item item;
    item.gainType = gain;
    item.type = type;
    item.value = value;
    item.index = index;
    item.path = std::move(path);
    // Each id is filed under Android; an empty list gives an item with no purchase ids.
    for (std::string& id : ids) item.purchaseIds.push_back({"Android", std::move(id)});
    return item;
}

}  // namespace Brannock::Testing
