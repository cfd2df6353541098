#include "game_app.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <csignal>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/autoplay_session.h"
#include "content/content_loader.h"
#include "content_location.h"
#include "game_scenes.h"
#include "lobby_scene.h"
#include "services_config.h"
#include "platform/services/rest_cloud_database.h"
#include "platform/services/services.h"
#include "platform/clock/device_clock.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_content.h"
#include "platform/effects/particle_system.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/render/render.h"
#include "platform/runtime/application.h"
#include "platform/runtime/engine.h"
#include "platform/store/data_directory.h"
#include "platform/store/store.h"
#include "platform/ui/sprite_registry.h"
#include "platform/devoverlay/dev_overlay.h"
#include "lobby_scene.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/ui_layout.h"
#include "state/stage_pause.h"
#include "platform/uikit/ui_test_scene.h"
#include "player/controller/player_template.h"
#include "player/weapons/weapon_setup.h"

namespace Brannock::App {

namespace Content = VeldmarkStudio::Brannock::Content;

namespace {

std::atomic<bool> gStopRequested{false};

extern "C" void OnHeadlessStopSignal(int) { gStopRequested.store(true); }

// Headless: a fixed frame time, as fast as the machine allows, so a run is reproducible.
int RunHeadless(Engine::World& world, int frames, Autoplay::AutoplaySession* session) {
    Engine::VirtualFrameClock clock(1.0 / 60.0);
    for (int i = 0; (frames == 0 || i < frames) && !gStopRequested.load() && !world.quitRequested(); ++i) {
        const auto started = std::chrono::steady_clock::now();
        world.Step(clock.NextFrame());
        if (session == nullptr) continue;
        const double simulated = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (session->AfterFrame(world, simulated)) break;
    }
    return 0;
}

// Exit code when another program (most likely another copy of the game on the same data
// directory) holds the save store: the player has to close it, nothing is wrong with the save.
constexpr int kStoreInUseExitCode = 3;
// Above this size at start the log becomes brannock.log.1: a soak or a bot's long run writes a few
// MiB, a player's sessions far less.
constexpr std::uintmax_t kLogRotateBytes = 4u << 20;

constexpr const char* kAudioFile = "audio/audio.json";

// Faults a reader reported for one file, as content errors of that file. The readers start each
// line with the file's name (`prefix`), which the error names already.
void AddFileFaults(const char* file, std::string_view prefix, std::vector<std::string> lines,
                   std::vector<Content::ContentError>& errors) {
    for (std::string& line : lines) {
        if (const auto at = line.find(prefix); at != std::string::npos) line.erase(0, at + prefix.size());
        errors.push_back({file, "", "", std::move(line)});
    }
}

// The sounds and playlists are part of the pack: their faults stop the game like any other.
void CheckAudioContent(const Content::ContentPack&, const std::filesystem::path& directory,
                       std::vector<Content::ContentError>& errors) {
    Engine::AudioContent content;
    AddFileFaults(kAudioFile, std::string(kAudioFile) + ": ",
                  Engine::LoadAudioContentFile((directory / kAudioFile).string(), content), errors);
}

// Screens are content too: a layout with faults stops the game like any other fault. Each is built
// once in a world of its own, which is thrown away.
void CheckUiContent(const Content::ContentPack& pack, const std::filesystem::path& directory,
                    std::vector<Content::ContentError>& errors) {
    for (const char* file : {kTitleLayoutFile, Engine::UI::kUiTestLayoutFile}) {
        Engine::World scratch;
        Engine::UI::RegisterBuiltInSprites(Engine::UI::SpriteRegistry::Install(scratch));
        // The game's scenes by name only, so a button's scene change is checked without building anything.
        for (std::string& name : GameSceneNames(pack)) scratch.RegisterScene(std::move(name), [] {});
        AddFileFaults(file, std::filesystem::path(file).filename().string() + ": ",
                      Engine::UI::BuildUiLayoutFile(directory / file).faults, errors);
    }
}

// The lobby's pictures and shop prices are screen data like the layouts: their faults stop the game.
void CheckLobbyContent(const Content::ContentPack& pack, const std::filesystem::path&, std::vector<Content::ContentError>& errors) {
    for (std::string& line : CheckLobbyScreenData(pack)) {
        const char* file = line.rfind(kShopSlotsFile, 0) == 0 ? kShopSlotsFile : kLobbySpritesFile;
        std::vector<std::string> one;
        one.push_back(std::move(line));
        AddFileFaults(file, std::string(file) + ": ", std::move(one), errors);
    }
}

// The services' settings are content: a malformed one stops the game like any other fault.
void CheckServicesContent(const Content::ContentPack&, const std::filesystem::path& directory,
                          std::vector<Content::ContentError>& errors) {
    std::vector<std::string> faults;
    (void)LoadServicesConfig(directory, faults);
    AddFileFaults(kServicesConfigFile, std::string(kServicesConfigFile) + ": ", std::move(faults), errors);
}

// The cloud record's backend: the realtime database named on the command line, else the local
// store beside the saves (the default, which needs no network).
void InstallCloudBackend(Engine::World& world, const Options& options) {
    if (options.cloudUrl.empty()) return;
    Engine::Services::RestOptions rest;
    rest.baseUrl = options.cloudUrl;
    if (const char* token = std::getenv("BRANNOCK_CLOUD_TOKEN")) rest.accessToken = token;
    Engine::Services::Backends backends;
    backends.database = std::make_unique<Engine::Services::RestCloudDatabase>(std::move(rest));
    (void)Engine::Services::Install(world, std::move(backends));
}

}  // namespace

int RunGame(const Options& given, std::ostream& out, std::ostream& err) {
    Options options = given;
    if (options.help) {
        out << UsageText();
        return 0;
    }
    if (options.version) {
        out << "brannock " << Engine::Application::version() << "\n";
        return 0;
    }

    Engine::ConsoleLogSink console;
    Engine::Debug::AttachSink(&console);
    struct DetachOnExit {
        Engine::ILogSink* sink;
        ~DetachOnExit() { Engine::Debug::DetachSink(sink); }
    } detachConsole{&console};

    Content::RegisterContentCheck("audio", CheckAudioContent);
    Content::RegisterContentCheck("ui", CheckUiContent);
    Content::RegisterContentCheck("lobby", CheckLobbyContent);
    Content::RegisterContentCheck("services", CheckServicesContent);
    // The player record must name the player's own templates.
    VeldmarkStudio::Brannock::RegisterPlayerContentCheck();
    // And every gun model and projectile template the pack names must be one the weapons provide.
    VeldmarkStudio::Brannock::RegisterWeaponContentCheck();
    const std::filesystem::path contentDir =
        options.contentDir.empty() ? ShippedContentDirectory() : std::filesystem::path(options.contentDir);
    if (options.checkContent) {
        std::string report;
        const bool ok = Content::CheckContent(contentDir, report);
        (ok ? out : err) << report;
        return ok ? 0 : 2;
    }
    Content::LoadResult loaded = Content::LoadContentPack(contentDir);
    if (!loaded.ok()) {
        // A pack that is not there is one fault and gets one line.
        if (loaded.errors.size() == 1) {
            err << "brannock: " << loaded.errors.front().ToString() << "\n";
        } else {
            err << "brannock: the content pack in " << contentDir.string() << " has faults:\n" << loaded.Report();
        }
        return 2;
    }
    Content::ContentPack& pack = loaded.pack;

    // A record to play back brings the run's start with it.
    std::optional<Autoplay::InputRecord> replay;
    if (!options.replay.empty()) {
        Autoplay::RecordReadResult read = Autoplay::LoadRecordFile(options.replay);
        if (!read.ok()) {
            err << "brannock: " << read.error << "\n";
            return 2;
        }
        Autoplay::ApplyRecord(read.record, options);
        replay = std::move(read.record);
    }

    Engine::World world;
    // Already checked with the pack, so this cannot fail.
    (void)Engine::AudioSystem::Current().LoadContentFile((contentDir / kAudioFile).string());
    const std::vector<std::string> sceneErrors = RegisterGameScenes(world, pack);
    if (!sceneErrors.empty()) {
        for (const std::string& line : sceneErrors) err << "brannock: " << line << "\n";
        return 2;
    }
    if (options.listScenes) {
        for (const std::string& name : world.RegisteredSceneNames()) out << name << "\n";
        return 0;
    }

    Engine::DataDirectory::SetOverride(options.dataDir);
    std::string error;
    const std::string dataDir = Engine::DataDirectory::Ensure(&error);
    // A run that is recorded or played by the bot always has a seed, so it can be run again.
    if (!options.seed.has_value() && (options.autoplay || !options.record.empty())) options.seed = std::random_device{}();
    if (dataDir.empty()) {
        err << "brannock: cannot use the data directory: " << error << "\n";
        return 1;
    }
    const std::string logPath = Engine::DataDirectory::PathOf("brannock.log");
    // Rotated at start only, so a run's lines stay together in one file whatever its length.
    std::string rotateError;
    const bool rotated = Engine::FileLogSink::RotateIfLarger(logPath, kLogRotateBytes, &rotateError);
    Engine::FileLogSink file(logPath);
    if (file.IsOpen()) Engine::Debug::AttachSink(&file);
    DetachOnExit detachFile{&file};
    if (!rotated) Engine::Debug::LogWarning("The log keeps growing: " + rotateError);

    // A damaged store is set aside (after copying out what still reads) and a new one started;
    // any other failure leaves every file as it was.
    Engine::StoreOpenError storeError;
    // A replay starts from the recorded saves, in memory: the saves of whoever replays it are
    // neither read nor touched.
    std::unique_ptr<Engine::MemoryKeyValueStore> replayStore;
    std::unique_ptr<Engine::SqliteKeyValueStore> store;
    if (replay) {
        replayStore = std::make_unique<Engine::MemoryKeyValueStore>();
        for (const auto& [key, value] : replay->saves) replayStore->SetString(key, value);
    } else {
        store = Engine::SqliteKeyValueStore::OpenRepairing(Engine::DataDirectory::PathOf("store.db"), storeError);
    }
    if (store == nullptr && replayStore == nullptr) {
        if (storeError.fault == Engine::StoreFault::Locked) {
            err << "brannock: the save store in " << dataDir
                << " is in use by another program, probably another copy of the game; close it and start again\n";
            return kStoreInUseExitCode;
        }
        err << "brannock: cannot open the save store: " << storeError.message << "\n";
        return 1;
    }
    Engine::ScopedPlayerPrefsStore useStore(replayStore ? static_cast<Engine::IKeyValueStore&>(*replayStore) : *store);
    // Every card and map record is read (and written on a first start) up front, as the lobby's
    // models do, so the store always holds a complete save.
    Content::LoadSavedRecords(pack);
    InstallCloudBackend(world, options);

    if (options.seed.has_value()) Engine::Random::InitState(static_cast<int>(*options.seed));

    const std::string startScene = options.scene.empty() ? kTitleSceneName : options.scene;
    const int startIndex = world.SceneIndex(startScene);
    if (startIndex < 0) {
        err << "brannock: unknown scene '" << startScene << "' (see --list-scenes)\n";
        return 2;
    }

    std::unique_ptr<Autoplay::AutoplaySession> session;
    if (Autoplay::AutoplaySession::Wanted(options)) {
        if (options.headless) Engine::Screen::SetSize(options.width, options.height);
        session = std::make_unique<Autoplay::AutoplaySession>(world, pack, options, std::move(replay));
        std::map<std::string, std::string> saves;
        for (const std::string& key : Autoplay::SaveKeys(pack)) {
            if (Engine::PlayerPrefs::HasKey(key)) saves[key] = Engine::PlayerPrefs::GetString(key);
        }
        session->Start(std::move(saves));
    }
    const auto finish = [&](int rc) {
        if (session != nullptr && !session->Finish(err) && rc == 0) rc = 1;
        if (session != nullptr && session->stalled()) rc = Autoplay::kStalledExitCode;
        return rc;
    };

    // When nothing is drawn, effects keep their timing but make no particles.
    Engine::ParticleSystem::SetHeadless(options.headless);
    world.LoadSceneNow(startIndex);
    if (options.headless) {
        std::signal(SIGINT, OnHeadlessStopSignal);
        std::signal(SIGTERM, OnHeadlessStopSignal);
        gStopRequested.store(false);
        return finish(RunHeadless(world, options.frames, session.get()));
    }

    Engine::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    window.offscreen = options.offscreen;
    window.frames = options.frames;
    window.screenshotPath = options.screenshot;
    window.mute = options.mute;
    if (session != nullptr) {
        if (session->fixedFrames()) window.fixedFrameSeconds = 1.0 / 60.0;
        window.afterStep = [&session](Engine::World& w, double simulated) { return session->AfterFrame(w, simulated); };
    }
    // Escape leaves the game from the title and the lobby; a stage pauses on it by itself; from
    // a development scene it goes back to the lobby.
    window.onEscape = [](Engine::World&) {
        const std::string& scene = Engine::SceneManager::GetActiveScene().name();
        if (scene == kTitleSceneName || scene == kLobbySceneName) return true;
        if (Engine::FindObjectOfType<VeldmarkStudio::Brannock::StagePause>() != nullptr) return false;
        Engine::SceneManager::LoadScene(kLobbySceneName);
        return false;
    };
    // The development scenes are one click away in the developer window (F1).
    const Engine::DevOverlay::ScopedPanel scenes("Scenes", [names = DevelopmentSceneNames()](Engine::DevOverlay::Panel& panel,
                                                                                           const Engine::DevOverlay::FrameFigures&) {
        for (const std::string& name : names) {
            if (panel.Button(name)) Engine::SceneManager::LoadScene(name);
        }
        if (panel.Button(kLobbySceneName)) Engine::SceneManager::LoadScene(kLobbySceneName);
    });
    return finish(Engine::RunWindowed(world, window));
}

int Main(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = ParseOptions(args);
    if (!parsed.ok()) {
        err << "brannock: " << parsed.error << " (see --help)\n";
        return 2;
    }
    return RunGame(parsed.options, out, err);
}

}  // namespace Brannock::App
