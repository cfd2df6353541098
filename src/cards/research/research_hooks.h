#pragma once
// What the research screens need from pieces that live elsewhere, as small interfaces: the lobby's
// message queue (busy research slots) and the confirmation popups of the three ways to pay.
// Each is optional: without the queue nothing counts as running, without the confirmations a
// research button pays at once.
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

// The confirmations shown before paying (coin and gem confirmations with the shop, the gamble
// confirmation with the progression popups). Each receives the research popup's card.
class IResearchConfirmations {
public:
    virtual ~IResearchConfirmations() = default;
    virtual void ConfirmCoinResearch(CardSetting& card) = 0;
    virtual void ConfirmGemResearch(CardSetting& card) = 0;
    virtual void ConfirmGamble(CardSetting& card) = 0;
};

struct ResearchHooks {
    static inline IResearchQueue* Queue = nullptr;
    static inline IResearchConfirmations* Confirmations = nullptr;

    // Busy research slots (0 without a queue).
    [[nodiscard]] static std::size_t BusySlots() { return Queue != nullptr ? Queue->BusySlotCount() : 0; }
};

}  // namespace VeldmarkStudio::Brannock
