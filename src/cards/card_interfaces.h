#pragma once
// Card views declared for the card table; nothing implements them yet, so the lists typed with
// them (in CardManager and DamageCalculator) stay empty.
#include <cstdint>
#include <string>

namespace VeldmarkStudio::Brannock {

class ICard {
public:
    virtual ~ICard() = default;
    [[nodiscard]] virtual int MaxLevel() const = 0;
    [[nodiscard]] virtual int UnlockLevel() const = 0;
    [[nodiscard]] virtual const std::string& ResearchTimeFormula() const = 0;
    [[nodiscard]] virtual const std::string& CoinFormula() const = 0;
    [[nodiscard]] virtual int MaxStack() const = 0;
    [[nodiscard]] virtual int StackCount() const = 0;
    [[nodiscard]] virtual int MaxDurability() const = 0;
};

class ICardData {
public:
    virtual ~ICardData() = default;
    [[nodiscard]] virtual int Level() const = 0;
    [[nodiscard]] virtual int Durability() const = 0;
    [[nodiscard]] virtual int MaxDurability() const = 0;
    [[nodiscard]] virtual std::int64_t RemainResearchTime() const = 0;  // ticks
    [[nodiscard]] virtual int ResearchSlot() const = 0;
};

}  // namespace VeldmarkStudio::Brannock
