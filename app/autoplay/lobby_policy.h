#pragma once
// What the bot does between stages, as a person at the lobby would, one press at a time: it
// takes the results of finished research, researches the least advanced card it can afford
// with coins (buying a research slot first when every open one is busy and the coins cover it),
// looks one step along the character and gun choosers and buys what it finds there when it can
// afford it (else steps back), moves the map chooser to the furthest map its level has unlocked,
// keeps the starting round the chooser offers (the furthest, which costs the least energy) and
// starts; with too little energy it starts anyway, at reduced health, as the game offers.
//
// It reads only what the screens show (balances, prices, the slot count, padlocks, which buttons
// are up) and answers with the point to touch. Its one choice between equals (which of the
// least advanced cards) comes from the seed.
#include <cstdint>
#include <optional>
#include <string>

#include "autoplay/lobby_controls.h"
#include "platform/math/vector.h"
#include "platform/random/random.h"

namespace Brannock::App::Autoplay {

class LobbyPolicy {
public:
    LobbyPolicy(std::uint32_t seed, LobbyControls controls);

    // Whether `scene` is one this policy plays (the title or the lobby).
    [[nodiscard]] bool Plays(const std::string& scene) const;
    // The point to touch now, if any. A new visit to the lobby starts its plan afresh.
    [[nodiscard]] std::optional<Engine::Vector2> Next(const std::string& scene);
    // Called while another scene is shown: the next lobby is a new visit.
    void Elsewhere() { inLobby_ = false; }

private:
    // One look at the loadout chooser; its step of the plan is done when it returns nothing.
    struct ChooserStep {
        int stage = 0;  // 0 look right, 1 judge what is shown, 2 done
    };
    // Looks this many times (a tenth of a second apart) at a lobby with nothing to press before
    // starting the plan over.
    static constexpr int kIdleLooks = 50;

    void NewPlan();
    std::optional<Engine::Vector2> Step(bool lobby);
    std::optional<Engine::Vector2> Popups();
    std::optional<Engine::Vector2> Research();
    std::optional<Engine::Vector2> Chooser(const ChooserControls& c, ChooserStep& step);
    std::optional<Engine::Vector2> Map();
    [[nodiscard]] std::optional<int> CheapestCell();
    [[nodiscard]] long long Coins() const;
    [[nodiscard]] long long Gems() const;

    LobbyControls c_;
    Engine::RandomGenerator rng_;
    bool inLobby_ = false;

    // The plan of one visit.
    bool researchDone_ = false;
    bool cellPicked_ = false;
    bool coinPressed_ = false;
    bool slotTried_ = false;
    int collectionOpenings_ = 0;
    ChooserStep character_;
    ChooserStep gun_;
    int mapStage_ = 0;  // 0 look right, 1 judge, 2 step back, 3 done
    bool started_ = false;
    int idle_ = 0;
};

}  // namespace Brannock::App::Autoplay
