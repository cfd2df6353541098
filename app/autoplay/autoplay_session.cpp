#include "autoplay/autoplay_session.h"

#include <cstdio>

#include "content/content_pack.h"
#include "lobby_scene.h"
#include "platform/input/input_system.h"
#include "platform/log/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/world.h"
#include "state/global_data_controller.h"

namespace Brannock::App::Autoplay {

namespace {
// Where the bot plays when a build has no stage scene of a map.
constexpr const char* kFightScene = "Fight";
constexpr int kFramesPerSecond = 60;
// Longer than anything takes on a screen: a stage without a kill, a round or a death (a named
// monster's round takes a minute or two), a title or lobby without a press.
constexpr std::int64_t kStageQuietFrames = 300 * 60;
constexpr std::int64_t kScreenQuietFrames = 90 * 60;
// Frames in the lobby after the last stage, so it has loaded its records (and the energy its
// catch-up) before the run ends.
constexpr std::int64_t kLobbyFramesAtTheEnd = 30;
}  // namespace

std::vector<std::string> SaveKeys(const VeldmarkStudio::Brannock::Content::ContentPack& pack) {
    std::vector<std::string> keys{std::string(VeldmarkStudio::Brannock::GlobalDataController::SaveKey)};
    for (const auto& map : pack.maps) keys.push_back("Map_" + map->Name());
    for (const auto& card : pack.cards) keys.push_back("Card_" + card->name);
    for (const char* k : {"Energy", "Coin", "Gem", "Exp", "Boost"}) keys.emplace_back(k);
    return keys;
}

std::vector<std::string> StageScenes(const Engine::World& world, const VeldmarkStudio::Brannock::Content::ContentPack& pack) {
    std::vector<std::string> scenes;
    for (const auto& map : pack.maps) {
        if (world.SceneIndex(map->Name()) >= 0) scenes.push_back(map->Name());
    }
    scenes.emplace_back(kFightScene);
    return scenes;
}

bool AutoplaySession::Wanted(const Options& o) {
    return o.autoplay || !o.report.empty() || o.stages > 0 || !o.record.empty() || !o.replay.empty() || o.timingEvery > 0;
}

void ApplyRecord(const InputRecord& record, Options& options) {
    options.seed = record.seed;
    options.scene = record.scene;
    options.stages = record.stages;
    options.width = record.screenWidth;
    options.height = record.screenHeight;
    // The record ends where the recorded run did, unless told to stop sooner.
    if (options.frames == 0 || options.frames > record.frames) options.frames = record.frames;
}

AutoplaySession::AutoplaySession(Engine::World& world, const VeldmarkStudio::Brannock::Content::ContentPack& pack, const Options& options,
                                 std::optional<InputRecord> replay)
    : options_(options), replay_(std::move(replay)), world_(world) {
    scene_ = options_.scene;
    seed_ = options_.seed.value_or(0);
    fixed_ = options_.autoplay || !options_.record.empty() || replay_.has_value();
    loop_ = scene_.empty();
    watch_ = options_.autoplay || (replay_ && replay_->autoplay);
    Engine::InputSystem& input = Engine::InputSystem::Install(world);
    const StageControls controls = DefaultStageControls();
    const LobbyControls lobby = DefaultLobbyControls();
    if (replay_) {
        player_ = std::make_unique<InputPlayer>(replay_->events);
        input.SetTap(player_.get());
    } else {
        if (options_.autoplay) {
            bot_ = std::make_unique<AutoplayBot>(seed_, controls, loop_ ? std::optional<LobbyControls>(lobby) : std::nullopt);
            input.AddSource(bot_.get());
        }
        if (!options_.record.empty()) {
            recorder_ = std::make_unique<InputRecorder>();
            input.SetTap(recorder_.get());
        }
    }
    if (loop_) {
        std::vector<const VeldmarkStudio::Brannock::CardSetting*> cards;
        for (const auto& card : pack.cards) cards.push_back(card.get());
        lobbyObserver_ = std::make_unique<LobbyObserver>(world, lobby.lobbyScene, std::move(cards), StepKinds(lobby));
    }
    observer_ = std::make_unique<StageObserver>(world, StageScenes(world, pack), controls, lobbyObserver_.get());
}

AutoplaySession::~AutoplaySession() {
    if (Engine::InputSystem* input = world_.FindService<Engine::InputSystem>()) {
        if (bot_) input->RemoveSource(bot_.get());
        input->SetTap(nullptr);
    }
}

void AutoplaySession::Start(std::map<std::string, std::string> saves) {
    if (fixed_) {
        // The run's own clock, where the record's started, else now (or where earlier runs left it).
        const Engine::SystemDeviceClock system;
        Engine::DateTime start = RunClockStart(saves, system.UtcNow());
        Engine::TimeSpan offset = system.UtcOffsetNow();
        if (replay_ && replay_->hasClock) {
            start = Engine::DateTime(replay_->clockUtcTicks, Engine::DateTimeKind::Utc);
            offset = Engine::TimeSpan(replay_->clockOffsetTicks);
        }
        clock_ = std::make_unique<RunClock>(start, offset, kFramesPerSecond);
        record_.hasClock = true;
        record_.clockUtcTicks = start.Ticks();
        record_.clockOffsetTicks = offset.Ticks();
    }
    record_.saves = std::move(saves);
    startedAt_ = std::chrono::steady_clock::now();
}

bool AutoplaySession::Stalled() {
    const std::string& scene = Engine::SceneManager::GetActiveScene().name();
    const auto stage = observer_->progress();
    const std::int64_t presses = lobbyObserver_ ? lobbyObserver_->presses() : 0;
    if (stage != lastStageMark_ || presses != lastPresses_ || scene != lastScene_) {
        lastStageMark_ = stage;
        lastPresses_ = presses;
        lastScene_ = scene;
        quietFrames_ = 0;
        return false;
    }
    const bool inStage = observer_->inStage();
    if (++quietFrames_ <= (inStage ? kStageQuietFrames : kScreenQuietFrames)) return false;
    Engine::Debug::LogError("autoplay: gave up on " + scene + " after " + std::to_string(quietFrames_ / 60) + " s of game time with " +
                            (inStage ? "no kill, round or death" : "nothing pressed") + "; the run ends here");
    return true;
}

bool AutoplaySession::AfterFrame(Engine::World& world, double simulationSeconds) {
    timer_.Add(simulationSeconds);
    ++frames_;
    if (options_.timingEvery > 0) {
        window_.Add(simulationSeconds);
        if (window_.count() >= options_.timingEvery) LogTimingWindow();
    }
    if (clock_) clock_->NextFrame();
    if (watch_ && Stalled()) {
        stalled_ = true;
        return true;
    }
    const std::size_t done = observer_->finishedCount();
    if (options_.stages > 0 && done >= static_cast<std::size_t>(options_.stages)) {
        if (!loop_) return true;
        // The loop ends back in the lobby, as a person's evening does.
        lobbyFrames_ = Engine::SceneManager::GetActiveScene().name() == kLobbySceneName ? lobbyFrames_ + 1 : 0;
        if (lobbyFrames_ >= kLobbyFramesAtTheEnd) return true;
    }
    if (lobbyObserver_ && !options_.report.empty()) {
        // Also after every lobby step that bought or brought something, so a run killed before the
        // next stage ends still tells what the lobby paid for.
        const std::vector<LobbyAction>& pending = lobbyObserver_->pending();
        if (pending.size() < lobbyStepsSeen_) lobbyStepsSeen_ = 0;  // handed to the stage begun
        bool stepped = false;
        for (std::size_t i = lobbyStepsSeen_; i < pending.size(); ++i) stepped = stepped || !pending[i].kind.empty() || !pending[i].did.empty();
        lobbyStepsSeen_ = pending.size();
        std::string error;
        if (stepped && !SaveReportFile(options_.report, MakeReport(), error)) Engine::Debug::LogWarning(error);
    }
    if (done > stagesHandled_) {
        stagesHandled_ = done;
        // The report so far after every stage, so a run that is killed still tells what its
        // finished stages paid (the kill test checks the saves against it).
        if (!options_.report.empty()) {
            std::string error;
            if (!SaveReportFile(options_.report, MakeReport(), error)) Engine::Debug::LogWarning(error);
        } else {
            // Nothing to write them to: a soak of thousands of stages keeps none of them.
            observer_->ForgetFinished();
        }
        // Stage after stage: the next one, as the lobby's start button would begin it. In the loop
        // the result leads back to the lobby, whose start button the bot presses itself.
        const int index = world.SceneIndex(observer_->lastStageScene());
        if (!loop_ && index >= 0) world.RequestSceneLoad(index);
    }
    return false;
}

RunReport AutoplaySession::MakeReport() const {
    RunReport report;
    report.seed = seed_;
    report.scene = scene_;
    report.autoplay = options_.autoplay || (replay_ && replay_->autoplay);
    report.stages = observer_->finished();
    if (lobbyObserver_) report.lobbyAfter = lobbyObserver_->pending();
    report.timing = timer_.Summary(std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count());
    return report;
}

void AutoplaySession::LogTimingWindow() {
    // Once every N frames and only when asked, so the line costs nothing in ordinary play.
    const RunTiming t = window_.Summary(0.0);
    char line[160];
    std::snprintf(line, sizeof line, "timing: frame %lld, last %lld frames: mean %.4f ms, p99 %.4f ms, max %.4f ms",
                  static_cast<long long>(frames_), static_cast<long long>(t.frames), t.meanMs, t.p99Ms, t.maxMs);
    Engine::Debug::Log(line);
    window_.Clear();
}

bool AutoplaySession::Finish(std::ostream& err) {
    observer_->CloseRunning();
    bool ok = true;
    std::string error;
    if (!options_.report.empty()) {
        if (!SaveReportFile(options_.report, MakeReport(), error)) {
            err << "brannock: " << error << "\n";
            ok = false;
        }
    }
    if (recorder_) {
        record_.seed = seed_;
        record_.scene = scene_;
        record_.stages = options_.stages;
        record_.autoplay = options_.autoplay;
        record_.frames = static_cast<int>(std::max<std::int64_t>(frames_, 1));
        record_.screenWidth = options_.width;
        record_.screenHeight = options_.height;
        record_.events = recorder_->events();
        if (!SaveRecordFile(options_.record, record_, error)) {
            err << "brannock: " << error << "\n";
            ok = false;
        }
    }
    return ok;
}

}  // namespace Brannock::App::Autoplay
