#pragma once
// The lobby's queue of research results. It keeps the cards under timed research (their count is
// the number of busy research slots), notices when their timers run out, also during a stage or
// while the game was closed, and in the lobby shows the results one at a time, each waiting for
// the player's OK before the next. One for the whole run: the first copy keeps itself across
// scene loads, later copies remove their own object.
#include <cstdint>
#include <string>
#include <vector>

#include "cards/card_upgrade_events.h"
#include "cards/research/research_hooks.h"
#include "economy/wallet_hooks.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"
#include "platform/runtime/scene.h"

namespace VeldmarkStudio::Brannock {

class CardSetting;
class CardUpgradeResultPopupController;

class UIGlobalMesssageQueueVewModel final : public Engine::Component, public IResearchQueue, public IResearchSlots {
public:
    using ComplateEvent = Engine::Event<CardSetting*>;
    enum class State : std::int32_t { Seek = 0, Showing = 1 };
    enum class Action : std::int32_t { Show = 0, Done = 1 };

    static constexpr const char* kRobbySceneName = "1.Brannock-Robby";
    static inline UIGlobalMesssageQueueVewModel* Instance = nullptr;

    // Shared by every copy: the card rules raise them, the queue listens.
    static inline ComplateEvent& UpgradingEvent = CardUpgradeEvents::UpgradingEvent();
    static inline ComplateEvent& UpgradeComplateEvent = CardUpgradeEvents::UpgradeComplateEvent();
    static inline Engine::Event<>& ConfirmUpgradeComplatedEvent = CardUpgradeEvents::ConfirmUpgradeComplatedEvent();

    std::vector<CardSetting*> UpgradingCardList;       // timed researches running
    std::vector<CardSetting*> UpgradComplateCardList;  // results still to show, oldest first
    Engine::Ref<CardUpgradeResultPopupController> cardUpgradeResultPopupController;
    CardSetting* TestCardSetting = nullptr;  // developer tests only

    // Listener of UpgradingEvent.
    void UpdateUpgradingCard(CardSetting* card);
    // Listener of UpgradeComplateEvent.
    void CheckMessagePop(CardSetting* card);
    // Moves the running researches whose timers ran out to the results (one per card type waits).
    void CheckComplatedCardInUpgradingCard();
    // Applies and shows the oldest result, then waits for its OK.
    void PopCardUpgradeResult();
    // Drops every entry with the card's name from both lists.
    void RemoveUpdatedCard(const CardSetting& card);
    // The player confirmed the shown result.
    void GoToSeek();
    void OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);
    // The lobby's re-scan of the running researches (0.2 s after the lobby loads).
    void OnSceneLoadedAtDelay();

    [[nodiscard]] State CurrentState() const { return state; }
    [[nodiscard]] bool IsRobby() const { return isRobby; }

    // IResearchQueue
    [[nodiscard]] std::size_t BusySlotCount() const override { return UpgradingCardList.size(); }
    bool RemoveUpgradingCard(const CardSetting& card) override;
    // IResearchSlots (the shop's coin research confirmation)
    [[nodiscard]] int RunningResearchCount() const override { return static_cast<int>(UpgradingCardList.size()); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Engine::Routine Run();
    void EnterLobby();

    const std::string robbySceneName = kRobbySceneName;
    bool isRobby = false;
    static constexpr float WFSMS = 0.1f;
    static constexpr float WFSM = 0.33f;
    static constexpr float WFS = 1.0f;
    std::vector<CardSetting*> usedUpgradingCardList;
    State state = State::Seek;
    Action action = Action::Done;

    bool owner_ = false;
    Engine::ListenerId sceneListener_ = 0;
    Engine::ListenerId upgradingListener_ = 0;
    Engine::ListenerId complateListener_ = 0;
    Engine::InvokeHandle rescan_;
};

}  // namespace VeldmarkStudio::Brannock
