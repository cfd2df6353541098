// The song manager on the shipped audio content: scene loads, the forced battle song, pause and
// restart, the stored volumes, and which copy answers when the title is built again.
#include "economy/music/song_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "economy/music/audio_delay.h"
#include "economy/music/my_audio_all_event.h"
#include "platform/audio/audio.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/ui/text.h"
#include "state/global_data_controller.h"
#include "support/store_fixture.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock {
namespace {

using Engine::AudioLogKind;

constexpr const char* kTitle = "0.Brannock-Title";
constexpr const char* kRobby = "1.Brannock-Robby";
constexpr const char* kStage = "Downtown";

// Plays the shipped audio content in a world of three small scenes. The lobby and stage hold only
// a placeholder object, so a change of music on entering them comes from the manager carried over
// from the title.
class SongManagerTest : public ::Brannock::Testing::WorldTest {
protected:
    ::Brannock::Testing::StoreAndClock env;
    Engine::AudioSystem& audio = Engine::AudioSystem::Current();

    void SetUp() override {
        const std::vector<std::string> errors =
            audio.LoadContentFile(std::string(BRANNOCK_CONTENT_DIR) + "/audio/audio.json");
        // The front of the list is read only when the assertion fails, so an empty list is never
        // touched.
        ASSERT_TRUE(errors.empty()) << errors.front();
        // The title's long-lived objects, as the game builds them.
        world.RegisterScene(kTitle, [] {
            // This body runs on each title load, so a second visit builds a second set of these
            // objects beside the surviving ones.
            Engine::GameObject::Create("GlobalDataController")->AddComponent<GlobalDataController>();
            Engine::GameObject* object = Engine::GameObject::Create("AudioManager");
            object->AddComponent<MyAudioAllEvent>();
            object->AddComponent<SongManager>();
        });
        world.RegisterScene(kRobby, [] { Engine::GameObject::Create("Lobby"); });
        world.RegisterScene(kStage, [] { Engine::GameObject::Create("Stage"); });
    }

    void Load(const char* scene) {
        Engine::SceneManager::LoadScene(scene);
        Frames(1);
    }
    // Title then lobby: the lobby's playlist is on and the manager stands in the lobby.
    SongManager& EnterLobby() {
        // Index 0 is the title, because it is registered first.
        world.LoadSceneNow(0);
        Load(kRobby);
        EXPECT_NE(SongManager::Instance, nullptr);
        return *SongManager::Instance;
    }
    // Counts exact name matches since the log was last cleared, so a test that wants only its own
    // starts calls ClearLog first.
    [[nodiscard]] int Count(AudioLogKind kind, std::string_view name) const {
        int n = 0;
        for (const Engine::AudioLogEntry& e : audio.log()) n += (e.kind == kind && e.name == name) ? 1 : 0;
        return n;
    }
    // Sixty frames make a second. Rounding keeps a product just under a whole number from losing a
    // frame: 0.45 gives 27 frames and 0.55 gives 33.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }
};

TEST_F(SongManagerTest, TheLobbyStartsItsPlaylistAndTheTitlePausesTheMusic) {
    const Engine::LogCapture log;
    world.LoadSceneNow(0);
    EXPECT_TRUE(log.Contains("[타이틀 씬 로드]"));
    EXPECT_EQ(audio.currentPlaylistName(), "");
    Load(kRobby);
    EXPECT_EQ(audio.currentPlaylistName(), SongManager::RobbyPlaylist);
    EXPECT_TRUE(audio.playlistPlaying());
    // A stage scene leaves the choice to the stage manager.
    Load(kStage);
    EXPECT_EQ(audio.currentPlaylistName(), SongManager::RobbyPlaylist);
    // Still one start: entering the stage neither changed the lobby's playlist nor began it again.
    EXPECT_EQ(Count(AudioLogKind::PlaylistStart, SongManager::RobbyPlaylist), 1);
    EXPECT_EQ(Engine::FindObjectsOfType<SongManager>().size(), 1u);
}

TEST_F(SongManagerTest, AnyBattleIndexBringsTheBattleFromItsOpeningSongWithinHalfASecond) {
    struct Case {
        int index;
        bool atOnce;
    };
    // Only index 3 switches at once; the others wait for the forced call.
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{3, true}, Case{7, false}, Case{9, false}}) {
        SCOPED_TRACE(c.index);
        // Passing through title and lobby again puts the Robby playlist back, so each case starts
        // from the same music.
        SongManager& songs = EnterLobby();
        audio.ClearLog();
        const Engine::LogCapture log;
        songs.PlayBattleSong(c.index);
        EXPECT_TRUE(log.Contains("==============> 현재 플레이중인 리스트 = Robby playlist"));
        EXPECT_TRUE(log.Contains("전투송 강제 호출"));
        // The forced call is pending even for index 3, whose battle is already playing.
        EXPECT_TRUE(songs.forcedBattleSongPending());
        EXPECT_EQ(audio.currentPlaylistName() == SongManager::BattlePlaylist, c.atOnce);
        Seconds(0.45);
        EXPECT_EQ(audio.currentPlaylistName() == SongManager::BattlePlaylist, c.atOnce);
        // 27 frames were still too early; these 6 make 33 and pass the half second at frame 30.
        Seconds(0.1);
        EXPECT_EQ(audio.currentPlaylistName(), SongManager::BattlePlaylist);
        EXPECT_EQ(audio.currentSongName(), SongManager::BattleStartSong);
        // The follow-up call finds the battle playing and stops there: one start, no more routines.
        Seconds(1.0);
        EXPECT_FALSE(songs.forcedBattleSongPending());
        EXPECT_EQ(Count(AudioLogKind::PlaylistStart, SongManager::BattlePlaylist), 1);
    }
}

TEST_F(SongManagerTest, ABattleCallWhileTheBattlePlaysChangesNothing) {
    SongManager& songs = EnterLobby();
    songs.PlayBattleSong(3);
    // Lets the first call's follow-up finish, so the empty logs below speak for the three later
    // calls alone.
    Seconds(1.0);
    ASSERT_EQ(audio.currentPlaylistName(), SongManager::BattlePlaylist);
    audio.ClearLog();
    const Engine::LogCapture log;
    for (const int index : {3, 0, 7}) songs.PlayBattleSong(index);
    EXPECT_FALSE(songs.forcedBattleSongPending());
    EXPECT_TRUE(audio.log().empty());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SongManagerTest, TheForcedCallDiesWithItsManager) {
    SongManager& songs = EnterLobby();
    songs.PlayBattleSong(5);
    // Destroyed while the forced call is pending. The audio system outlives the manager, so the
    // lobby's playlist stays current and a surviving call would show as a switch to the battle.
    Engine::Object::Destroy(songs.gameObject());
    Seconds(1.0);
    EXPECT_EQ(audio.currentPlaylistName(), SongManager::RobbyPlaylist);
    EXPECT_EQ(SongManager::Instance, nullptr);
}

TEST_F(SongManagerTest, EachCallStartsItsPlaylist) {
    struct Case {
        void (SongManager::*call)();
        std::string_view playlist;
    };
    // Robby comes last because it is already current after EnterLobby; by then the named battle
    // has replaced it, so its call has to make a real change.
    const Case cases[] = {
        {&SongManager::PlayLoadingSong, SongManager::LoadingPlaylist},
        {&SongManager::PlayCardSelectionSong, SongManager::CardSelectionPlaylist},
        {&SongManager::PlayerNamedBattleSong, SongManager::NamedBattlePlaylist},
        {&SongManager::PlayRobbySong, SongManager::RobbyPlaylist},
    };
    SongManager& songs = EnterLobby();
    for (const Case& c : cases) {
        (songs.*c.call)();
        EXPECT_EQ(audio.currentPlaylistName(), c.playlist);
        EXPECT_TRUE(audio.playlistPlaying()) << c.playlist;
    }
    // From a named battle back to an ordinary one, the battle returns.
    songs.PlayerNamedBattleSong();
    songs.PlayBattleSong(1);
    // Index 1 takes the delayed path, so the check waits 33 frames, just past the half second.
    Seconds(0.55);
    EXPECT_EQ(audio.currentPlaylistName(), SongManager::BattlePlaylist);
}

TEST_F(SongManagerTest, PauseTwicePausesThenRestartsFromTheFirstSong) {
    SongManager& songs = EnterLobby();
    // The title's load toggled once already (with nothing playing); the next call restarts.
    ASSERT_TRUE(songs.paused());
    songs.Pause();
    // The rest depends on which way the toggle stands, so a wrong state stops the test here.
    ASSERT_FALSE(songs.paused());
    songs.PlayBattleSong(3);
    Seconds(0.1);
    songs.Pause();
    EXPECT_TRUE(audio.playlistPaused());
    EXPECT_TRUE(songs.paused());
    // Carries the time since the battle call to 0.6 seconds, past its follow-up, which must not
    // set the paused music going.
    Seconds(0.5);
    EXPECT_TRUE(audio.playlistPaused());
    songs.Pause();
    EXPECT_FALSE(songs.paused());
    EXPECT_TRUE(audio.playlistPlaying());
    // The restart at the top of the test was of the Robby playlist, so it does not count here.
    EXPECT_EQ(Count(AudioLogKind::PlaylistRestart, SongManager::BattlePlaylist), 1);
    EXPECT_EQ(audio.currentSongName(), "Battle/1.First Wave_loop");
}

TEST_F(SongManagerTest, TheStoredVolumesApplyOnEverySceneLoad) {
    world.LoadSceneNow(0);
    // The controller exists only once the title has loaded, and the values reach the audio system
    // with the next scene load.
    GlobalDataController::Instance->SetMusicValue(0.3f);
    GlobalDataController::Instance->SetSoundValue(0.6f);
    Load(kRobby);
    EXPECT_FLOAT_EQ(audio.playlistMasterVolume(), 0.3f);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.6f);
    // A slider moved without saving lasts only until the next scene.
    audio.SetPlaylistMasterVolume(0.9f);
    Load(kStage);
    EXPECT_FLOAT_EQ(audio.playlistMasterVolume(), 0.3f);
}

TEST_F(SongManagerTest, TheMusicVolumeIsHeardInTheOutput) {
    audio.OpenOfflineOutput(8000);
    // Pulls 8000 samples and returns their root mean square. Each call moves the music on, so two
    // calls measure different passages.
    const auto rms = [&] {
        std::vector<float> block(8000);
        audio.PullOutput(block);
        double sum = 0.0;
        for (const float v : block) sum += static_cast<double>(v) * v;
        return std::sqrt(sum / static_cast<double>(block.size()));
    };
    world.LoadSceneNow(0);
    GlobalDataController::Instance->SetMusicValue(1.0f);
    Load(kRobby);
    (void)rms();  // the gain ramps in over the first block
    const double full = rms();
    GlobalDataController::Instance->SetMusicValue(0.25f);
    // The new volume needs a scene load to apply, and the stage keeps the lobby's playlist, so
    // both measurements hear the same list.
    Load(kStage);
    (void)rms();
    const double quarter = rms();
    EXPECT_GT(full, 0.02);
    // A quarter volume should give about 0.25 of the full level. The limits of 0.1 and 0.4 leave
    // room for louder and quieter passages.
    EXPECT_LT(quarter, full * 0.4);
    EXPECT_GT(quarter, full * 0.1);
    GlobalDataController::Instance->SetMusicValue(0.0f);
    Load(kRobby);
    (void)rms();
    EXPECT_LT(rms(), 1e-4);
}

TEST_F(SongManagerTest, ARebuiltTitleKeepsOneAudioObjectAndTogglesTheMusicOnce) {
    EnterLobby();
    SongManager* first = SongManager::Instance;
    Load(kTitle);
    // One more frame for the second audio object to be gone before the copies are counted.
    Frames(1);
    EXPECT_EQ(SongManager::Instance, first);
    EXPECT_EQ(Engine::FindObjectsOfType<SongManager>().size(), 1u);
    EXPECT_EQ(Engine::FindObjectsOfType<MyAudioAllEvent>().size(), 1u);
    // The first title paused (nothing played), so this visit restarts the lobby's music.
    EXPECT_FALSE(first->paused());
    EXPECT_TRUE(audio.playlistPlaying());
    EXPECT_EQ(Count(AudioLogKind::PlaylistRestart, SongManager::RobbyPlaylist), 1);
}

TEST_F(SongManagerTest, TheLastCopyToWakeAnswersAndTheEarlierOneReturnsWhenItGoes) {
    SongManager& first = EnterLobby();
    Engine::GameObject* other = Make("Other");
    // Without this the lobby load below would destroy the second copy, and only one manager would
    // be left to answer it.
    Engine::Object::DontDestroyOnLoad(other);
    auto* second = other->AddComponent<SongManager>();
    // No frame has run yet: the newest copy takes over as soon as it is added.
    EXPECT_EQ(SongManager::Instance, second);
    Load(kRobby);
    // One start from EnterLobby and one from this load; two copies both answering would make
    // three.
    EXPECT_EQ(Count(AudioLogKind::PlaylistStart, SongManager::RobbyPlaylist), 2);  // once per lobby, not per copy
    Engine::Object::Destroy(other);
    Frames(1);
    EXPECT_EQ(SongManager::Instance, &first);
}

TEST_F(SongManagerTest, WithoutPlaylistsTheCallsAreWarnedAboutAndHarmless) {
    (void)audio.LoadContent(Engine::AudioContent{});
    SongManager& songs = EnterLobby();
    // Opened after EnterLobby, so the capture holds only what the battle call and the pauses
    // write.
    const Engine::LogCapture log;
    songs.PlayBattleSong(7);
    // 1.2 seconds is room for two further half-second tries, so a retry would raise the counts
    // below.
    Seconds(1.2);
    // Two calls take the toggle both ways, so pausing and restarting are each tried with no
    // playlist.
    songs.Pause();
    songs.Pause();
    EXPECT_EQ(audio.currentPlaylistName(), "");
    EXPECT_EQ(log.Count("audio: unknown playlist \"Battle playlist\""), 1);
    // A battle playlist that cannot start is not retried every half second for ever.
    EXPECT_EQ(log.Count("전투송 강제 호출"), 1);
    EXPECT_FALSE(songs.forcedBattleSongPending());
}

class AudioDelayTest : public ::Brannock::Testing::WorldTest {};

TEST_F(AudioDelayTest, CountsGameTimeOntoItsText) {
    Engine::GameObject* object = Make("AudioDelay");
    auto* text = object->AddComponent<Engine::UI::Text>();
    auto* delay = object->AddComponent<AudioDelay>();
    delay->text = text;
    // 30 frames are half a second, shown with two decimals.
    Frames(30);
    EXPECT_NEAR(delay->elapsed(), 0.5f, 1e-3f);
    EXPECT_EQ(text->text(), "0.50");
    // With the time scale at 0 frames still run but game time stands, so 30 more add nothing.
    Engine::Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_NEAR(delay->elapsed(), 0.5f, 1e-3f);
    // The scale is a static setting, so it is put back rather than left at 0.
    Engine::Time::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
