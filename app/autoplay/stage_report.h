#pragma once
// What a run of stages came to, one entry per stage, and the file it is written to. Everything
// but "timing" follows from the seed and the inputs, so two runs of the same record compare equal
// once that key is left out.
#include <cstdint>
#include <string>
#include <vector>

namespace Brannock::App::Autoplay {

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
    double gameSeconds = 0.0;
    std::int64_t frames = 0;
};

// Simulation time per frame, in milliseconds, and the run's wall time.
struct RunTiming {
    double meanMs = 0.0;
    double p99Ms = 0.0;
    double maxMs = 0.0;
    double wallSeconds = 0.0;
    std::int64_t frames = 0;
};

// Collects per-frame simulation times and sums them up.
class FrameTimer {
public:
    void Add(double seconds) { samples_.push_back(seconds); }
    [[nodiscard]] RunTiming Summary(double wallSeconds) const;

private:
    std::vector<double> samples_;
};

struct RunReport {
    std::uint32_t seed = 0;
    std::string scene;
    bool autoplay = false;
    std::vector<StageEntry> stages;
    RunTiming timing;
};

[[nodiscard]] std::string WriteReport(const RunReport& report);
bool SaveReportFile(const std::string& path, const RunReport& report, std::string& error);

}  // namespace Brannock::App::Autoplay
