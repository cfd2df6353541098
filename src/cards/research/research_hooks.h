#pragma once
// What the research screens need from pieces that live elsewhere, as small interfaces: the lobby's
// message queue (busy research slots) and other confirmation popups of the ways to pay. Each is
// optional: without the queue nothing counts as running.
#include <cstddef>

namespace VeldmarkStudio::Brannock {

class CardSetting;

// The message queue as the research rules see it.
class IResearchQueue {
public:
    virtual ~IResearchQueue() = default;
    // Timed researches running now: one research slot each.
    [[nodiscard]] virtual std::size_t BusySlotCount() const = 0;
    // Forgets a running research (a cancel); false when the queue did not hold the card.
    virtual bool RemoveUpgradingCard(const CardSetting& card) = 0;
};

// Other confirmations to show before paying, one way at a time: each receives the research
// popup's card and answers whether it took the press. A way it leaves (false) goes on to the
// research popup's own confirmation (coins, gems), or is paid at once (the gamble, until its
// confirmation is wired here).
class IResearchConfirmations {
public:
    virtual ~IResearchConfirmations() = default;
    virtual bool ConfirmCoinResearch(CardSetting& /*card*/) { return false; }
    virtual bool ConfirmGemResearch(CardSetting& /*card*/) { return false; }
    virtual bool ConfirmGamble(CardSetting& /*card*/) { return false; }
};

struct ResearchHooks {
    static inline IResearchQueue* Queue = nullptr;
    static inline IResearchConfirmations* Confirmations = nullptr;

    // Busy research slots (0 without a queue).
    [[nodiscard]] static std::size_t BusySlots() { return Queue != nullptr ? Queue->BusySlotCount() : 0; }
};

}  // namespace VeldmarkStudio::Brannock
