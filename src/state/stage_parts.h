#pragma once
// The pieces of a stage that the stage manager drives but other folders build: the round's field
// pick-ups, the reward bag, the card choice between rounds, the player's damage numbers, the
// fog of the opening move and the named monster's approach guide. Each piece registers itself
// in StageParts when its scene object wakes and clears its own slot when it goes; an empty slot
// is skipped, so a stage runs (and is tested) without any of them.
namespace Engine::UI {
class Button;
}

namespace VeldmarkStudio::Brannock {

// The round's field pick-ups (the item manager).
class IFieldItems {
public:
    virtual ~IFieldItems() = default;
    virtual void SetStageIndex(int stageIndex) = 0;
    virtual void RunSchedulerForMakeItem() = 0;   // a round starts
    virtual void StopSchedulerForMakeItem() = 0;  // the round ends or the stage is left
    virtual void DestoryAllItem() = 0;            // uncollected coins and experience are lost
};

// The stage's reward bag: the coins, experience and gems collected so far, paid out at the end.
class IStageRewardBag {
public:
    virtual ~IStageRewardBag() = default;
    [[nodiscard]] virtual int GainedCoin() const = 0;
    [[nodiscard]] virtual int GainedXP() const = 0;
    [[nodiscard]] virtual int GainedGem() const = 0;
    // Multiplies the totals by `times` and pays them into the player's coins, gems and experience.
    virtual void GainReward(int times) = 0;
    [[nodiscard]] virtual bool IsPopupOpen() const = 0;
    virtual void ClosePopup() = 0;
};

// On the root object of the card-choice popup opened between rounds. The popup subscribes its own
// confirmation to the OK button when it is made, so listeners the stage adds later run after it
// (the new stacks and selections are in place when the next round starts).
class IRoundCardPopup {
public:
    virtual ~IRoundCardPopup() = default;
    [[nodiscard]] virtual Engine::UI::Button* BasicButton() = 0;
};

// The player's floating damage numbers (the bridge from its health's damaged event).
class IPlayerDamageNumbers {
public:
    virtual ~IPlayerDamageNumbers() = default;
    virtual void SetImmortal(bool value) = 0;  // no numbers while set
    virtual void Connect() = 0;                // (re)subscribes to the player's damaged event
};

// The fog of the stage introduction.
class IStageFog {
public:
    virtual ~IStageFog() = default;
    virtual void DencityChange(int index) = 0;  // tweens towards a listed density
    virtual void SmoothDisable() = 0;           // tweens to none, then switches the fog off
};

class MonsterSettings;

// The named monster's approach guide: a card on a short track, one position per round still to
// go, sliding one position closer at each round start until the monster arrives.
class IStageGuide {
public:
    virtual ~IStageGuide() = default;
    // Announces `monster`, `roundsLeft` rounds away: a new card one position further out that
    // slides to `roundsLeft`, and the monster's resistances.
    virtual void ShowNamedMonster(const MonsterSettings* monster, int roundsLeft) = 0;
    // Slides the cards already on the track one position closer (no new card).
    virtual void MoveGuide() = 0;
    // Removes the cards that have arrived.
    virtual void RemoveCompleteItem() = 0;
    // Fades the guide out and stops its display (the stage is left).
    virtual void HideGuide() = 0;

    // The stage's countdown ended; `roundsLeft` = waves until the named monster's wave (0: this one).
    void AtCountdownEnd(const MonsterSettings* monster, int roundsLeft) {
        if (roundsLeft >= 0 && roundsLeft < 3) {
            ShowNamedMonster(monster, roundsLeft);
        } else {
            RemoveCompleteItem();
        }
    }
    // A later round started.
    void AtRoundStart(const MonsterSettings* monster, int roundsLeft) {
        if (roundsLeft == 2) {
            ShowNamedMonster(monster, 2);
        } else if (roundsLeft >= 0 && roundsLeft <= 1) {
            MoveGuide();
        }
    }
};

// The registered pieces of the loaded stage (all null until their owners register).
struct StageParts {
    static inline IFieldItems* FieldItems = nullptr;
    static inline IStageRewardBag* RewardBag = nullptr;
    static inline IPlayerDamageNumbers* PlayerDamageNumbers = nullptr;
    static inline IStageFog* Fog = nullptr;
    static inline IStageGuide* Guide = nullptr;
};

}  // namespace VeldmarkStudio::Brannock
