#include "autoplay/stage_report.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

namespace Brannock::App::Autoplay {

namespace {
using Json = nlohmann::ordered_json;

// Game seconds are sums of fixed frame steps; rounding to the microsecond keeps the text stable.
double Rounded(double v, double unit) { return std::round(v / unit) * unit; }
}  // namespace

RunTiming FrameTimer::Summary(double wallSeconds) const {
    RunTiming t;
    t.wallSeconds = wallSeconds;
    t.frames = static_cast<std::int64_t>(samples_.size());
    if (samples_.empty()) return t;
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    for (const double s : sorted) sum += s;
    t.meanMs = sum / static_cast<double>(sorted.size()) * 1000.0;
    // The sample below which 99 % of the frames lie (nearest rank).
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
    t.p99Ms = sorted[std::min(sorted.size(), std::max<std::size_t>(rank, 1)) - 1] * 1000.0;
    t.maxMs = sorted.back() * 1000.0;
    return t;
}

std::string WriteReport(const RunReport& report) {
    Json root;
    root["seed"] = report.seed;
    root["scene"] = report.scene;
    root["autoplay"] = report.autoplay;
    Json stages = Json::array();
    for (const StageEntry& e : report.stages) {
        Json s;
        s["map"] = e.map;
        s["stagePosition"] = e.stagePosition;
        s["startRound"] = e.startRound;
        s["lastRound"] = e.lastRound;
        s["kills"] = e.kills;
        s["revivals"] = e.revivals;
        s["deaths"] = e.deaths;
        s["gains"] = Json{{"coins", e.coins}, {"experience", e.experience}, {"gems", e.gems}, {"doubled", e.doubled}};
        Json cards = Json::array();
        for (std::size_t i = 0; i < e.cardsByRound.size(); ++i) {
            cards.push_back(Json{{"round", e.startRound + static_cast<int>(i)}, {"cards", e.cardsByRound[i]}});
        }
        s["cards"] = std::move(cards);
        s["airStrikes"] = e.airStrikes;
        s["mostAlive"] = e.mostAlive;
        s["gameSeconds"] = Rounded(e.gameSeconds, 1e-6);
        s["frames"] = e.frames;
        stages.push_back(std::move(s));
    }
    root["stages"] = std::move(stages);
    const RunTiming& t = report.timing;
    root["timing"] = Json{{"frames", t.frames},
                          {"simulationMsPerFrame", Json{{"mean", Rounded(t.meanMs, 1e-4)}, {"p99", Rounded(t.p99Ms, 1e-4)}, {"max", Rounded(t.maxMs, 1e-4)}}},
                          {"wallSeconds", Rounded(t.wallSeconds, 1e-3)}};
    return root.dump(2) + "\n";
}

bool SaveReportFile(const std::string& path, const RunReport& report, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << WriteReport(report);
    if (out) out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace Brannock::App::Autoplay
