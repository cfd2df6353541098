#pragma once
// The lobby's card list and its presenter: loading and unlocking the collection, starting a paid
// research, and preparing the card copies a stage plays with. (The collection popups that use
// them are in cards/research.)
#include <cstddef>
#include <vector>

#include "platform/runtime/component.h"

namespace VeldmarkStudio::Brannock {

class CardSetting;

// Every card asset in collection order: upgrade cards 0-8, guns 9-12, ammunition 13-15,
// characters 16-29.
class UICardModel : public Engine::Component {
public:
    std::vector<CardSetting*> cardSettings;

    // Reads every card's saved record.
    void Load();
    // Reads every card again and unlocks each locked card whose unlockLevel is at most `currentLevel`.
    void Synchronization(int currentLevel);
    // Resets every card's record.
    void Reset();
    // Nothing to do on a first start: Load writes the missing records.
    void FirstStart() {}
};

class UICardPresenter : public Engine::Component {
public:
    UICardModel* Model = nullptr;  // found on the same object when not set

    // Starts a research paid as the card's WhoCallToUpgrade says: a coin research runs a timer of
    // the next level's research time; gem and gamble finish at once through the message queue.
    void CardUpgradeStart(CardSetting* card);
    // A research changed state: the open research popup shows it.
    void CardUpgradeComplate(CardSetting* card);
    // Cancels a running research without refund: its slot is freed (logged when the queue did not
    // hold it), the level stays, and the open collection and research popups show it.
    void CancelCardUpgrade(CardSetting* card);
    // Announces the card's research as finished.
    void UpdateCardUpgrade(CardSetting* card);

    // Builds the stage's card copies into the global game state's four lists and points the
    // selections at them. Run once per stage start, after the selections are final.
    void CardSaveToUseOnMap();

    [[nodiscard]] static bool FindCard(const CardSetting& target, const CardSetting& compare);
    // The level changed (or the lobby loaded): unlock what the level now allows.
    void DoSynchronization(int currentLevel);

    // Stage copies alive now (they last until the next preparation).
    [[nodiscard]] static std::size_t StageCopyCount();

protected:
    void Awake() override;
};

}  // namespace VeldmarkStudio::Brannock
