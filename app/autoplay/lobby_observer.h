#pragma once
// Watches the lobby and writes down what was done there: every button pressed, what it brought
// about (a research started or applied, something bought, a research slot opened) and what it
// cost in coins, gems and energy. Like the stage observer it reads the game and changes nothing,
// so a replay or a person's run gives the same steps as the bot's.
#include <cstdint>
#include <string>
#include <vector>

#include "autoplay/lobby_controls.h"
#include "autoplay/stage_report.h"
#include "platform/runtime/object.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"

namespace VeldmarkStudio::Brannock {
class CardSetting;
}

namespace Brannock::App::Autoplay {

// The balances as saved now (the records "Coin", "Gem", "Exp" and "Energy"; 0 for what is missing).
[[nodiscard]] Balances ReadSavedBalances();

class LobbyObserver final : public Engine::IWorldSystem {
public:
    // After every other system of the frame, so a press and all it set off are seen together.
    static constexpr int kSystemOrder = 1001;

    // What kind of step a press of a named button is, when it bought or did something.
    struct StepKind {
        std::string button;
        std::string kind;
        bool always = false;  // counted even when nothing was paid or changed (the start)
    };

    // `cards`: the run's card records, whose levels and research the lobby changes.
    LobbyObserver(Engine::World& world, std::string lobbyScene, std::vector<const VeldmarkStudio::Brannock::CardSetting*> cards,
                  std::vector<StepKind> kinds = {});
    ~LobbyObserver() override;
    LobbyObserver(const LobbyObserver&) = delete;
    LobbyObserver& operator=(const LobbyObserver&) = delete;

    // The steps since the last call (handed to the stage they came before).
    [[nodiscard]] std::vector<LobbyAction> TakeActions();
    [[nodiscard]] const std::vector<LobbyAction>& pending() const { return actions_; }
    // Presses heard so far in the run (a sign of life for the stall watch).
    [[nodiscard]] std::int64_t presses() const { return presses_; }

    void Update(float dt, float unscaledDt) override;
    void OnSceneLoaded(Engine::Scene& scene) override;
    void OnSceneUnloading(Engine::Scene& scene) override;

private:
    struct CardState {
        int level = 0;
        bool upgrading = false;
        bool usable = false;
        bool shown = true;     // its last research's result has been shown (none is pending)
        bool gambled = false;  // its last research was a gamble
    };
    struct Snapshot {
        Balances balances;
        int slots = 0;
        int energyStore = 0;
        int gambleCombo = 0;
        std::int64_t boostSince = 0;
        int boostSeconds = 0;
        std::vector<CardState> cards;
    };
    [[nodiscard]] std::string KindOf(const std::string& pressed, const LobbyAction& step) const;
    [[nodiscard]] Snapshot Take() const;
    void HearButtons();
    void Look();

    Engine::World& world_;
    std::string lobbyScene_;
    std::vector<const VeldmarkStudio::Brannock::CardSetting*> cards_;
    std::vector<StepKind> kinds_;
    bool inLobby_ = false;
    Snapshot last_;
    std::vector<Engine::Ref<Engine::UI::Button>> heard_;
    std::vector<std::string> pressed_;  // this frame's
    std::vector<LobbyAction> actions_;
    std::int64_t presses_ = 0;
};

// The kinds of the lobby's steps, by the buttons of `c` that make them.
[[nodiscard]] std::vector<LobbyObserver::StepKind> StepKinds(const LobbyControls& c);

}  // namespace Brannock::App::Autoplay
