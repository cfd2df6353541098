#pragma once
// What the shop and purchases need from the coin, gem and experience presenters and from the
// notify popups. The lobby's own (lobby_wallet.h) serves unless a tool or test registers another.
namespace VeldmarkStudio::Brannock {

class IWallet {
public:
    virtual ~IWallet() = default;
    [[nodiscard]] virtual int GetCoin() const = 0;
    // Adds coins (negative spends; the balance never goes below 0).
    virtual void AddCoin(int value) = 0;
    [[nodiscard]] virtual int GetGem() const = 0;
    virtual void AddGem(int value) = 0;
    // Adds experience through the experience presenter (levels up as far as it reaches).
    virtual void AddExp(int value) = 0;
    // Experience still needed to reach the top level.
    [[nodiscard]] virtual int GetRemainExp() const = 0;
};

// The one-line notices the shop opens when a price is not covered or energy is full.
class IShopNotices {
public:
    virtual ~IShopNotices() = default;
    virtual void NotEnoughCoin() = 0;
    virtual void NotEnoughGem() = 0;
    virtual void EnergyIsFull() = 0;
    virtual void SlotIsFull() = 0;
};

// How many researches run now (the message queue's running list); a research for coins needs a
// free research slot.
class IResearchSlots {
public:
    virtual ~IResearchSlots() = default;
    [[nodiscard]] virtual int RunningResearchCount() const = 0;
};

struct WalletHooks {
    static inline IWallet* Wallet = nullptr;
    static inline IShopNotices* Notices = nullptr;
    // Unset: the researches running are counted from the lobby's cards.
    static inline IResearchSlots* Research = nullptr;
};

}  // namespace VeldmarkStudio::Brannock
