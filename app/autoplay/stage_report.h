#pragma once
// What a run of stages came to, one entry per stage, and the file it is written to. Everything
// but "timing" follows from the seed and the inputs, so two runs of the same record compare equal
// once that key is left out.
#include <cstdint>
#include <string>
#include <vector>

namespace Brannock::App::Autoplay {

// The saved balances at a moment of the run.
struct Balances {
    int coins = 0;
    int gems = 0;
    int experience = 0;  // within the level
    int level = 0;       // 0-based, as saved
    int energy = 0;
};

// Something a lobby press (or the lobby itself, as a research finished) brought about.
struct LobbyChange {
    enum class Kind { ResearchStarted, ResearchCancelled, Researched, Bought, ResearchSlots, EnergyStore, Boost, GambleCombo };
    Kind kind = Kind::ResearchStarted;
    std::string card;  // the card concerned (for the first four)
    // The card's saved level after it, the research slots now open, the energy store upgrades
    // bought, the boost's recharge in seconds, or the gamble's run of successes.
    int value = 0;
    std::int64_t since = 0;  // Boost: the saved start of its recharge (the device clock's ticks)
};

// One step in the lobby: the button pressed (empty when nothing was, as when a research that ran
// during the stage is applied), what kind of step that was when it bought or did something
// ("coinResearch", "boostForAd", "shopPurchase", ...; empty for a look or a press that came to
// nothing), what followed, and what it cost (negative: what it brought).
struct LobbyAction {
    std::string pressed;
    std::string kind;
    std::vector<LobbyChange> did;
    int coins = 0;
    int gems = 0;
    int energy = 0;
};

struct StageEntry {
    std::string map;
    int stagePosition = -1;
    int startRound = 0;
    int lastRound = 0;
    int kills = 0;
    int revivals = 0;
    int deaths = 0;
    int coins = 0;
    int experience = 0;
    int gems = 0;
    bool doubled = false;
    // The cards taken at the end of each round, in round order from the first round played.
    std::vector<std::vector<std::string>> cardsByRound;
    int airStrikes = 0;
    int mostAlive = 0;
    // Damage the player's health was dealt (every hit, as its damaged event carried it).
    std::int64_t damageTaken = 0;
    double gameSeconds = 0.0;
    std::int64_t frames = 0;
    // Started without energy (at reduced health), as the lobby's notice offers.
    bool withoutEnergy = false;
    // Card slots bought between rounds (presses of a slot's buy button the coins covered), and
    // the coins they took.
    int cardSlotsBought = 0;
    int cardSlotCoins = 0;
    // What was done in the lobby before this stage, and the saved balances once it ended (paid).
    std::vector<LobbyAction> lobby;
    Balances balances;
};

// Simulation time per frame, in milliseconds, and the run's wall time.
struct RunTiming {
    double meanMs = 0.0;
    double p99Ms = 0.0;
    double maxMs = 0.0;
    double wallSeconds = 0.0;
    std::int64_t frames = 0;
};

// Collects per-frame simulation times and sums them up in fixed memory, so a run of any length
// (an hour's soak is tens of millions of frames) does not grow with its frame count. Times fall
// into bins 0.1 % wide; the p99 is the slowest time seen in the bin holding the nearest-rank
// sample, so it is exact when that bin holds one distinct time and within 0.1 % otherwise.
class FrameTimer {
public:
    FrameTimer();
    void Add(double seconds);
    [[nodiscard]] RunTiming Summary(double wallSeconds) const;
    // Forgets every sample (for a periodic window).
    void Clear();
    [[nodiscard]] std::int64_t count() const { return count_; }

private:
    [[nodiscard]] static std::size_t BinOf(double seconds);
    std::vector<std::int64_t> counts_;
    std::vector<double> slowest_;
    std::int64_t count_ = 0;
    double sum_ = 0.0;
    double max_ = 0.0;
};

struct RunReport {
    std::uint32_t seed = 0;
    std::string scene;
    bool autoplay = false;
    std::vector<StageEntry> stages;
    // What was done in the lobby after the last stage (a run that ends in the lobby).
    std::vector<LobbyAction> lobbyAfter;
    RunTiming timing;
};

[[nodiscard]] std::string WriteReport(const RunReport& report);
bool SaveReportFile(const std::string& path, const RunReport& report, std::string& error);

}  // namespace Brannock::App::Autoplay
