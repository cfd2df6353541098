#pragma once
// The rules of paying for a research and for a research slot, shared by the buttons of the
// research screens and the confirmations: each checks slots and balances, opens the notice that
// explains a refusal, and takes nothing unless the research (or slot) is granted.
#include <cstdint>

namespace VeldmarkStudio::Brannock {

class CardSetting;

enum class ResearchOutcome : std::uint8_t { Started, SlotIsFull, NotEnoughCoin, NotEnoughGem, SlotIsMax, NoWallet, NoCard };

struct ResearchRules {
    // Every research slot is busy (the research popup is not shown then).
    [[nodiscard]] static bool SlotsFull();
    // A timed research: needs a free slot and RequireCoin coins (10 level^3 + 100).
    static ResearchOutcome ByCoin(CardSetting* card);
    // An instant research: RequireGem gems (20 level^2 + 50), no slot.
    static ResearchOutcome ByGem(CardSetting* card);
    // The gamble: GambleGem gems, no slot, the outcome drawn when the queue applies it.
    static ResearchOutcome ByGamble(CardSetting* card);
    // One more research slot for `price` coins, while fewer than MaxUpgradeSlotCount are open.
    static ResearchOutcome BuySlot(std::int32_t price);
    // The price of the next slot: Prices[open slots - 1]; -1 when there is none (all open, or the
    // content lists too few prices).
    [[nodiscard]] static std::int32_t NextSlotPrice(const std::int32_t* prices, int count);
};

}  // namespace VeldmarkStudio::Brannock
