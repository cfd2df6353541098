#pragma once
// Watches the lobby and writes down what was done there: every button pressed, what it brought
// about (a research started or applied, something bought, a research slot opened) and what it
// cost in coins, gems and energy. Like the stage observer it reads the game and changes nothing,
// so a replay or a person's run gives the same steps as the bot's.
#include <cstdint>
#include <string>
#include <vector>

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

    // `cards`: the run's card records, whose levels and research the lobby changes.
    LobbyObserver(Engine::World& world, std::string lobbyScene, std::vector<const VeldmarkStudio::Brannock::CardSetting*> cards);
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
    };
    struct Snapshot {
        Balances balances;
        int slots = 0;
        std::vector<CardState> cards;
    };
    [[nodiscard]] Snapshot Take() const;
    void HearButtons();
    void Look();

    Engine::World& world_;
    std::string lobbyScene_;
    std::vector<const VeldmarkStudio::Brannock::CardSetting*> cards_;
    bool inLobby_ = false;
    Snapshot last_;
    std::vector<Engine::Ref<Engine::UI::Button>> heard_;
    std::vector<std::string> pressed_;  // this frame's
    std::vector<LobbyAction> actions_;
    std::int64_t presses_ = 0;
};

}  // namespace Brannock::App::Autoplay
