#pragma once
// Everything --autoplay, --report, --stages, --record and --replay add to a run, in one place the
// game's start-up wires in: the bot at the input seam, the recorder or the player of a record,
// the stage observer, the frame timer, starting the next stage when one ends, and the files
// written at exit.
#include <array>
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
#include "autoplay/lobby_observer.h"
#include "autoplay/run_clock.h"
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
    // The bot got stuck on a screen and the run was given up (the log says where and why).
    [[nodiscard]] bool stalled() const { return stalled_; }

private:
    void LogTimingWindow();
    // True when nothing has happened on the screen for longer than it ever takes.
    [[nodiscard]] bool Stalled();
    [[nodiscard]] RunReport MakeReport() const;

    Options options_;
    std::string scene_;
    std::uint32_t seed_ = 0;
    bool fixed_ = false;
    std::unique_ptr<AutoplayBot> bot_;
    std::unique_ptr<InputRecorder> recorder_;
    std::unique_ptr<InputPlayer> player_;
    std::unique_ptr<LobbyObserver> lobbyObserver_;
    std::unique_ptr<StageObserver> observer_;
    std::unique_ptr<RunClock> clock_;
    // The whole loop is played (no --scene): title, lobby, stage, result, lobby, ...
    bool loop_ = false;
    bool watch_ = false;
    bool stalled_ = false;
    std::array<std::int64_t, 5> lastStageMark_{};
    std::int64_t lastPresses_ = -1;
    std::string lastScene_;
    std::int64_t quietFrames_ = 0;
    std::int64_t lobbyFrames_ = 0;
    std::optional<InputRecord> replay_;
    InputRecord record_;
    FrameTimer timer_;
    FrameTimer window_;  // since the last --timing-every line
    std::int64_t frames_ = 0;
    std::size_t stagesHandled_ = 0;
    std::size_t lobbyStepsSeen_ = 0;
    std::chrono::steady_clock::time_point startedAt_;
    Engine::World& world_;
};

// The exit code of a run the bot gave up on.
inline constexpr int kStalledExitCode = 4;

// Puts a record's start into the options of the run that replays it (seed, scene, stage count,
// screen size).
void ApplyRecord(const InputRecord& record, Options& options);

}  // namespace Brannock::App::Autoplay
