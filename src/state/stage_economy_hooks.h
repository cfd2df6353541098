#pragma once
// The player's gem purse as the stage's revival offer spends it. The economy's gem presenter
// registers itself here when it wakes (and clears the slot when it goes); with the slot empty the
// gem button does nothing, as with no presenter at all.
namespace VeldmarkStudio::Brannock {

class IStageGemPurse {
public:
    virtual ~IStageGemPurse() = default;
    // Takes `gems` from the purse; false (and nothing taken) when there are not enough.
    [[nodiscard]] virtual bool SubtractGem(int gems) = 0;
};

struct StageEconomyHooks {
    static inline IStageGemPurse* Gems = nullptr;
};

}  // namespace VeldmarkStudio::Brannock
