/*
 * Turns the results of a run into JSON text and a file, and condenses frame times into the few
 * figures the report shows. FrameTimer sorts each time into a fixed set of logarithmic bins, so
 * its memory does not grow with the length of the run, and Summary reduces them to a RunTiming.
 * WriteReport lays out the stages, lobby steps and timing in an ordered JSON object, which keeps
 * keys in the order they are added. SaveReportFile puts that text on disk.
 */
#include "autoplay/stage_report.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace Brannock::App::Autoplay {

namespace {
using Json = nlohmann::ordered_json;

// There is no default case, so a compiler that checks enum switches can point out a kind without a
// name here. The empty string is reached only by a value outside the cases.
const char* KindName(LobbyChange::Kind kind) {
    switch (kind) {
        case LobbyChange::Kind::ResearchStarted: return "researchStarted";
        case LobbyChange::Kind::ResearchCancelled: return "researchCancelled";
        case LobbyChange::Kind::Researched: return "researched";
        case LobbyChange::Kind::Bought: return "bought";
        case LobbyChange::Kind::ResearchSlots: return "researchSlots";
        case LobbyChange::Kind::EnergyStore: return "energyStore";
        case LobbyChange::Kind::Boost: return "boost";
        case LobbyChange::Kind::GambleCombo: return "gambleCombo";
    }
    return "";
}

// The one number a change carries means something different for each kind, so the kind picks its
// key. Kinds without a branch of their own are about a card and write its name and level.
Json Actions(const std::vector<LobbyAction>& actions) {
    Json list = Json::array();
    for (const LobbyAction& a : actions) {
        Json did = Json::array();
        for (const LobbyChange& c : a.did) {
            Json change{{"kind", KindName(c.kind)}};
            if (c.kind == LobbyChange::Kind::ResearchSlots) {
                change["slots"] = c.value;
            } else if (c.kind == LobbyChange::Kind::EnergyStore) {
                change["upgrades"] = c.value;
            } else if (c.kind == LobbyChange::Kind::Boost) {
                change["seconds"] = c.value;
                change["since"] = c.since;
            } else if (c.kind == LobbyChange::Kind::GambleCombo) {
                change["combo"] = c.value;
            } else {
                change["card"] = c.card;
                change["level"] = c.value;
            }
            did.push_back(std::move(change));
        }
        // An empty name is written as null, so a reader can tell "none" from a real name.
        list.push_back(Json{{"pressed", a.pressed.empty() ? Json(nullptr) : Json(a.pressed)},
                            {"kind", a.kind.empty() ? Json(nullptr) : Json(a.kind)},
                            {"did", std::move(did)},
                            {"spent", Json{{"coins", a.coins}, {"gems", a.gems}, {"energy", a.energy}}}});
    }
    return list;
}

// How many steps of each kind, in the order the kinds first came.
void Count(const std::vector<LobbyAction>& actions, Json& counts) {
    for (const LobbyAction& a : actions) {
        if (a.kind.empty()) continue;
        // A missing kind reads as 0 and is appended at the end, which gives the first-come order.
        // `counts` must already be an object, even when empty, because value() throws on a null
        // JSON value.
        counts[a.kind] = counts.value(a.kind, 0) + 1;
    }
}

// Game seconds are sums of fixed frame steps; rounding to the microsecond keeps the text stable.
double Rounded(double v, double unit) { return std::round(v / unit) * unit; }
}  // namespace

namespace {
// Bins from 1 us to 100 s, each 0.1 % wider than the last; shorter and longer times share the
// end bins (their slowest time is still kept exactly).
constexpr double kFirstBinSeconds = 1e-6;
constexpr double kBinGrowth = 1.001;
const double kLogGrowth = std::log(kBinGrowth);
// The logarithm comes to about 18429.9, so there are 18430 + 2 = 18432 bins, the extra two leaving
// room for the end bins. kLogGrowth has to stay defined above, since these constants are
// initialised in order.
const std::size_t kBins = static_cast<std::size_t>(std::ceil(std::log(100.0 / kFirstBinSeconds) / kLogGrowth)) + 2;
}  // namespace

FrameTimer::FrameTimer() : counts_(kBins, 0), slowest_(kBins, 0.0) {}

std::size_t FrameTimer::BinOf(double seconds) {
    // Written as a negation so that NaN lands in bin 0 too, along with zero and negative times,
    // and never reaches the logarithm. A 16 ms frame goes on to bin 9686.
    if (!(seconds > kFirstBinSeconds)) return 0;
    const double bin = std::floor(std::log(seconds / kFirstBinSeconds) / kLogGrowth) + 1.0;
    return std::min(static_cast<std::size_t>(bin), kBins - 1);
}

void FrameTimer::Add(double seconds) {
    const std::size_t bin = BinOf(seconds);
    ++counts_[bin];
    // Keeping the slowest time of each bin lets Summary report a time that was really measured
    // instead of a bin's edge.
    slowest_[bin] = counts_[bin] == 1 ? seconds : std::max(slowest_[bin], seconds);
    ++count_;
    sum_ += seconds;
    max_ = count_ == 1 ? seconds : std::max(max_, seconds);
}

// Refills the bins without resizing them, as BinOf relies on there being kBins of them.
void FrameTimer::Clear() {
    std::fill(counts_.begin(), counts_.end(), 0);
    std::fill(slowest_.begin(), slowest_.end(), 0.0);
    count_ = 0;
    sum_ = 0.0;
    max_ = 0.0;
}

RunTiming FrameTimer::Summary(double wallSeconds) const {
    RunTiming t;
    t.wallSeconds = wallSeconds;
    t.frames = count_;
    // Without frames there is no mean to divide out, so only the wall time and the zero count are
    // set.
    if (count_ == 0) return t;
    t.meanMs = sum_ / static_cast<double>(count_) * 1000.0;
    // The bin of the sample below which 99 % of the frames lie (nearest rank).
    const auto rank = std::max<std::int64_t>(static_cast<std::int64_t>(std::ceil(0.99 * static_cast<double>(count_))), 1);
    // For 150 frames the rank is ceil(148.5) = 149, and the walk stops at the bin holding the
    // 149th fastest. The slowest time in that bin is reported, which outside the end bins is at
    // most about 0.1 % above the exact one.
    std::int64_t seen = 0;
    for (std::size_t b = 0; b < kBins; ++b) {
        seen += counts_[b];
        if (seen >= rank) {
            t.p99Ms = slowest_[b] * 1000.0;
            break;
        }
    }
    t.maxMs = max_ * 1000.0;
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
            // The index stands for the round: with startRound 5, the third list is round 7. A
            // round without cards therefore needs its empty list, or later rounds would shift
            // down.
            cards.push_back(Json{{"round", e.startRound + static_cast<int>(i)}, {"cards", e.cardsByRound[i]}});
        }
        s["cards"] = std::move(cards);
        s["airStrikes"] = e.airStrikes;
        s["mostAlive"] = e.mostAlive;
        s["damageTaken"] = e.damageTaken;
        s["gameSeconds"] = Rounded(e.gameSeconds, 1e-6);
        s["frames"] = e.frames;
        s["withoutEnergy"] = e.withoutEnergy;
        s["cardSlotsBought"] = e.cardSlotsBought;
        s["cardSlotCoins"] = e.cardSlotCoins;
        s["lobby"] = Actions(e.lobby);
        const Balances& b = e.balances;
        s["balances"] = Json{{"coins", b.coins}, {"gems", b.gems}, {"experience", b.experience}, {"level", b.level}, {"energy", b.energy}};
        stages.push_back(std::move(s));
    }
    root["stages"] = std::move(stages);
    root["lobbyAfterLastStage"] = Actions(report.lobbyAfter);
    // What the whole run did in the lobby, by kind, and the card slots it bought between rounds.
    Json counts = Json::object();
    int cardSlots = 0;
    for (const StageEntry& e : report.stages) {
        Count(e.lobby, counts);
        cardSlots += e.cardSlotsBought;
    }
    // These steps belong to no stage entry, so the totals would miss them without this call.
    Count(report.lobbyAfter, counts);
    root["lobbyCounts"] = std::move(counts);
    root["cardSlotsBought"] = cardSlots;
    const RunTiming& t = report.timing;
    root["timing"] = Json{{"frames", t.frames},
                          {"simulationMsPerFrame", Json{{"mean", Rounded(t.meanMs, 1e-4)}, {"p99", Rounded(t.p99Ms, 1e-4)}, {"max", Rounded(t.maxMs, 1e-4)}}},
                          {"wallSeconds", Rounded(t.wallSeconds, 1e-3)}};
    // dump throws if a string is not valid UTF-8, and nothing here catches it.
    return root.dump(2) + "\n";
}

// `error` is set only on failure. The directory must already exist, since opening the stream does
// not create it.
bool SaveReportFile(const std::string& path, const RunReport& report, std::string& error) {
    // Written beside and renamed over the old file, so a run killed while writing leaves the
    // last whole report, never half of one.
    const std::string temp = path + ".part";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) out << WriteReport(report);
    // Closing flushes the last bytes, and a failed flush marks the stream bad. It has to come
    // before the rename, so that a short write does not replace the old report.
    if (out) out.close();
    std::error_code ec;
    if (out) std::filesystem::rename(temp, path, ec);
    if (!out || ec) {
        // This reuses `ec`, so the reason the rename failed is gone afterwards; the message names
        // only the path.
        std::filesystem::remove(temp, ec);
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace Brannock::App::Autoplay
