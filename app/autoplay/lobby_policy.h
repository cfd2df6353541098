#pragma once
// What the bot does between stages, as a person at the lobby would, one press at a time: it
// takes the results of finished research, researches the least advanced card it can afford
// with coins (buying a research slot first when every open one is busy and the coins cover it),
// now and then for gems at once or by the gamble instead (neither needs a free slot), looks one
// step along the character, gun and ammunition choosers and buys what it finds there when it
// can afford it (else steps back), once a stage has been played buys a pack from the coin or gem
// shop (the smallest that covers what it last found out of reach, else now and then one of the
// two cheapest), first of all buys energy for gems when it lacks it for the start (and now and
// then a larger energy store), takes the boost whenever it has recharged (for coins or after the
// advertisement), moves the map chooser to the furthest map its level has unlocked, keeps the
// starting round the chooser offers (the furthest, which costs the least energy) and starts;
// with too little energy it starts anyway, at reduced health, as the game offers.
//
// It reads only what the screens show (balances, prices, the slot count, padlocks, which buttons
// are up) and answers with the point to touch. Its choices between equals (which of the least
// advanced cards, which way to research, whether to shop and which pack, coins or advertisement
// for the boost) come from the seed.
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
    // Lobby visits so far in this run.
    [[nodiscard]] int visits() const { return visits_; }

private:
    // One look at the loadout chooser; its step of the plan is done when it returns nothing.
    struct ChooserStep {
        int stage = 0;  // 0 look right, 1 judge what is shown, 2 done
    };
    // Looks this many times (a tenth of a second apart) at a lobby with nothing to press before
    // starting the plan over.
    static constexpr int kIdleLooks = 50;
    // Looks given a popup to come up after the press that opens it.
    static constexpr int kPopupLooks = 6;
    // The stage of a shop, energy or boost step once it is over.
    static constexpr int kDone = 4;

    void NewPlan();
    std::optional<Engine::Vector2> Step(bool lobby);
    std::optional<Engine::Vector2> Popups();
    std::optional<Engine::Vector2> Research();
    std::optional<Engine::Vector2> Chooser(const ChooserControls& c, ChooserStep& step);
    std::optional<Engine::Vector2> Map();
    std::optional<Engine::Vector2> ResearchWay();
    std::optional<Engine::Vector2> Shop();
    std::optional<Engine::Vector2> Energy();
    std::optional<Engine::Vector2> Boost();
    // A popup of a step that is over but still up (a press that came to nothing): closed.
    std::optional<Engine::Vector2> Leftovers();
    // The button's point when it is up and the price its label shows is within `balance`.
    [[nodiscard]] static std::optional<Engine::Vector2> Affordable(const std::string& button, const std::string& priceLabel, long long balance);
    // Whether the popup closed by `close` is up (its close point) after a press meant to open it;
    // gives up on it (`stage` done) after a few looks.
    std::optional<Engine::Vector2> Opened(const std::string& close, int& stage);
    [[nodiscard]] std::optional<int> CheapestCell();
    [[nodiscard]] long long Coins() const;
    [[nodiscard]] long long Gems() const;
    // Something shown cost `shortfall` more coins (or gems) than the balance: the shops can help.
    void Want(bool gems, long long shortfall);
    // Whether the player has played a stage (nothing to shop with before that).
    [[nodiscard]] bool Played() const;
    // A seeded one-in-`n` chance.
    [[nodiscard]] bool OneIn(int n);

    LobbyControls c_;
    Engine::RandomGenerator rng_;
    bool inLobby_ = false;
    int visits_ = 0;
    // The largest shortfalls seen since the last pack bought (kept across visits).
    long long wantCoins_ = 0;
    long long wantGems_ = 0;

    // The plan of one visit.
    bool researchDone_ = false;
    bool cellPicked_ = false;
    bool researchPressed_ = false;
    bool slotTried_ = false;
    bool slotFree_ = false;
    bool lackingEnergy_ = false;
    int waited_ = 0;
    int collectionOpenings_ = 0;
    // This visit's leanings, drawn when the plan is made.
    bool byGem_ = false;
    bool byGamble_ = false;
    bool shopping_ = false;
    bool gemShop_ = false;
    bool energyStore_ = false;
    bool boostForCoins_ = false;
    ChooserStep character_;
    ChooserStep gun_;
    ChooserStep ammo_;
    // Where the shop, energy and boost steps stand (0 open its popup, then choose, close; kDone).
    int shopStage_ = 0;
    int shopWait_ = 0;
    int energyStage_ = 0;
    int boostStage_ = 0;
    int mapStage_ = 0;  // 0 look right, 1 judge, 2 step back, 3 done
    bool started_ = false;
    int idle_ = 0;
};

}  // namespace Brannock::App::Autoplay
