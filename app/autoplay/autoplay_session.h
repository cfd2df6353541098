#pragma once
// Everything --autoplay, --report, --stages, --record and --replay add to a run, in one place the
// game's start-up wires in: the bot at the input seam, the recorder or the player of a record,
// the stage observer, the frame timer, starting the next stage when one ends, and the files
// written at exit.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "autoplay/autoplay_bot.h"
#include "autoplay/input_record.h"
#include "autoplay/input_tape.h"
#include "autoplay/stage_observer.h"
#include "autoplay/stage_report.h"
#include "options.h"

namespace Engine {
class World;
}
namespace VeldmarkStudio::Brannock::Content {
class ContentPack;
}

namespace Brannock::App::Autoplay {

// The scene a bot plays when no --scene is given.
[[nodiscard]] std::string DefaultAutoplayScene(const Engine::World& world, const VeldmarkStudio::Brannock::Content::ContentPack& pack);

// The store keys a run's saves live under (the global record, every map and card record, the
// currencies, energy and the boost).
[[nodiscard]] std::vector<std::string> SaveKeys(const VeldmarkStudio::Brannock::Content::ContentPack& pack);

// The scenes a stage is played in: every map's stage scene and the fight.
[[nodiscard]] std::vector<std::string> StageScenes(const Engine::World& world, const VeldmarkStudio::Brannock::Content::ContentPack& pack);

class AutoplaySession {
public:
    // `options` after a record's start has been applied to them (see ApplyRecord).
    AutoplaySession(Engine::World& world, const VeldmarkStudio::Brannock::Content::ContentPack& pack, const Options& options,
                    std::optional<InputRecord> replay);
    ~AutoplaySession();
    AutoplaySession(const AutoplaySession&) = delete;
    AutoplaySession& operator=(const AutoplaySession&) = delete;

    // Whether the run needs a session at all.
    [[nodiscard]] static bool Wanted(const Options& options);
    // Frames step a fixed 1/60 s whatever drives them.
    [[nodiscard]] bool fixedFrames() const { return fixed_; }

    // Before the first frame: the saves the run starts from (for a record).
    void Start(std::map<std::string, std::string> saves);
    // After every frame with the seconds its simulation took; true ends the run.
    [[nodiscard]] bool AfterFrame(Engine::World& world, double simulationSeconds);
    // At the end: writes the report and the record; false (with lines on `err`) when a file
    // could not be written.
    bool Finish(std::ostream& err);

    [[nodiscard]] const StageObserver& observer() const { return *observer_; }

private:
    void LogTimingWindow();
    [[nodiscard]] RunReport MakeReport() const;

    Options options_;
    std::string scene_;
    std::uint32_t seed_ = 0;
    bool fixed_ = false;
    std::unique_ptr<AutoplayBot> bot_;
    std::unique_ptr<InputRecorder> recorder_;
    std::unique_ptr<InputPlayer> player_;
    std::unique_ptr<StageObserver> observer_;
    std::optional<InputRecord> replay_;
    InputRecord record_;
    FrameTimer timer_;
    FrameTimer window_;  // since the last --timing-every line
    std::int64_t frames_ = 0;
    std::size_t stagesHandled_ = 0;
    std::chrono::steady_clock::time_point startedAt_;
    Engine::World& world_;
};

// Puts a record's start into the options of the run that replays it (seed, scene, stage count,
// screen size).
void ApplyRecord(const InputRecord& record, Options& options);

}  // namespace Brannock::App::Autoplay
