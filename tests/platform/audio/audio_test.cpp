// The audio manager: the shipped content, the event log, bus fades, playlists and volumes,
// all headless (no device), plus the mixer and the synthesised sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/mixer.h"
#include "platform/audio/synth.h"
#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

// Drives the audio system without a sound card and checks it in three ways. The AudioTest cases
// load the shipped content, fire events or change buses and playlists, step frames, then read back
// the state and the log. The AudioListenTest cases also open an offline output and measure the
// samples it plays. The rest call the content parser, the mixer and the synthesis functions
// directly. Two clocks matter: stepping frames moves fades, songs and voice lifetimes on, while
// pulling output moves the samples on, so some tests need both.
const std::string kContent = std::string(BRANNOCK_CONTENT_DIR) + "/audio/audio.json";

class AudioTest : public WorldTest {
protected:
    // Tests mix calls through this reference with static Audio:: calls; both act on the same
    // system and end up in the same log.
    AudioSystem& audio = AudioSystem::Current();
    void SetUp() override {
        const std::vector<std::string> errors = audio.LoadContentFile(kContent);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on
        // half-loaded content.
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    // The result points into the log itself, so collect it after the last event of interest; later
    // events may push entries out.
    std::vector<const AudioLogEntry*> Entries(AudioLogKind kind) const {
        std::vector<const AudioLogEntry*> out;
        for (const AudioLogEntry& e : audio.log()) {
            if (e.kind == kind) out.push_back(&e);
        }
        return out;
    }
};

TEST_F(AudioTest, ShippedContentHasEveryEventAndBusTheGameUses) {
    const char* events[] = {
        "SFX_ZombieHit", "SFX_NamedZombieHit", "MonsterDead", "SFX_NamedMonsterDead", "SFX_NamedMonsterGrowl",
        "SFX_NamedMonsterAttack", "CustomEvent_CallAirStrike", "SFX_CountDefault", "SFX_CountEnd",
        "SFX_CameraWhoosh", "SFX_CinematicCameraWhoosh", "SFX_FemaleLaugh", "SFX_MaleLaugh", "SFX_FemaleBreathing",
        "SFX_MaleBreathing", "FemaleHurt", "MaleHurt", "SFX_FemaleDeath", "SFX_MaleDeath",
        "CustomEvent_ReloadPistol", "CustomEvent_ReloadShotgun", "CustomEvent_ReloadAssaultRifle",
        "CustomEvent_ReloadSniperRifle", "CustomEvent_PlayerFootsteps", "SFX_Holster", "ObjectsHit", "SFX_BushHit",
        "SFX_RockHit", "SFX_GetCoin", "SFX_GetXP",
    };
    // Created after the content load and before the first event, so it holds only what the calls
    // below report.
    const LogCapture capture;
    for (const char* e : events) audio.FireCustomEvent(e, Vector3::zero());
    // Four guns times three kinds of ammo gives twelve names, such as
    // CustomEvent_FirePistolWithBullet.
    for (const char* gun : {"Pistol", "Shotgun", "AssaultRifle", "SniperRifle"}) {
        for (const char* ammo : {"Bullet", "Laser", "Plasma"}) {
            audio.FireCustomEvent(std::string("CustomEvent_Fire") + gun + "With" + ammo, Vector3::zero());
        }
    }
    // Unknown events are logged too, with known set to false, so this loop names each one the
    // content lacks.
    for (const AudioLogEntry* e : Entries(AudioLogKind::CustomEvent)) EXPECT_TRUE(e->known) << e->name;
    EXPECT_TRUE(capture.Entries().empty());
    for (const char* bus : {"Reload", "Player Laugh", "SFX Breathing"}) {
        EXPECT_EQ(audio.GetBusVolume(bus), 1.0f) << bus;
    }
    for (const char* playlist :
         {"Robby playlist", "Loading playlist", "Card Selection playlist", "Battle playlist", "Named Battle playlist"}) {
        audio.StartPlaylist(playlist);
        EXPECT_EQ(audio.currentPlaylistName(), playlist);
    }
    // The song name must match the content exactly; a miss would fall back to the playlist's first
    // song and log a warning, which the last check would catch.
    audio.StartPlaylist("Battle playlist", "Battle/4.Let's Rock_loop");
    EXPECT_EQ(audio.currentSongName(), "Battle/4.Let's Rock_loop");
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(AudioTest, EventsAreRecordedInOrderWithTheirPositionsAndFrames) {
    // Stepping before the first event makes its frame 3 rather than 0; two more frames put the
    // others at 5.
    Frames(3);
    Audio::FireCustomEvent("SFX_ZombieHit", {1, 2, 3});
    Frames(2);
    Audio::FireCustomEvent("CustomEvent_FireShotgunWithLaser", {4, 5, 6});
    Audio::FireCustomEvent("SFX_ZombieHit", {7, 8, 9});
    const std::vector<const AudioLogEntry*> fired = Entries(AudioLogKind::CustomEvent);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0]->name, "SFX_ZombieHit");
    EXPECT_EQ(fired[0]->position, Vector3(1, 2, 3));
    EXPECT_EQ(fired[0]->frame, 3);
    EXPECT_EQ(fired[1]->name, "CustomEvent_FireShotgunWithLaser");
    EXPECT_EQ(fired[1]->position, Vector3(4, 5, 6));
    EXPECT_EQ(fired[1]->frame, 5);
    EXPECT_EQ(fired[2]->position, Vector3(7, 8, 9));
    // Names come back in firing order, with repeats kept.
    EXPECT_EQ(audio.FiredEventNames(),
              (std::vector<std::string>{"SFX_ZombieHit", "CustomEvent_FireShotgunWithLaser", "SFX_ZombieHit"}));
}

TEST_F(AudioTest, UnknownEventIsRecordedAndWarnedAboutOnce) {
    const LogCapture capture;
    audio.FireCustomEvent("CustomEvent_FirePistolWithMonsterAmmo_0", {});
    audio.FireCustomEvent("CustomEvent_FirePistolWithMonsterAmmo_0", {});
    // Only the warning is limited to one per name; both calls still get a log entry.
    EXPECT_EQ(capture.Count("audio: unknown custom event \"CustomEvent_FirePistolWithMonsterAmmo_0\""), 1);
    const auto fired = Entries(AudioLogKind::CustomEvent);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_FALSE(fired[0]->known);
}

TEST_F(AudioTest, BusFadeReachesItsVolumeAtItsTimeAndCompletesOnce) {
    // The round end: fade the laugh out over 0.2 s, then stop the bus and put its volume back.
    audio.FireCustomEvent("SFX_MaleLaugh", {});
    EXPECT_EQ(audio.VoicesOnBus("Player Laugh"), 1);
    int completions = 0;
    // The callback stops the bus and sets its volume while the fade is finishing, so the audio
    // system has to allow calls back into itself at that point.
    Audio::FadeBusToVolume("Player Laugh", 0.0f, 0.2f, [&] {
        ++completions;
        Audio::StopBus("Player Laugh");
        Audio::SetBusVolume("Player Laugh", 1.0f);
    });
    Frames(6, 0.02);
    // Fades are linear: 6 frames of 0.02 s are 0.12 s of 0.2 s, so 60% of the way from 1 to 0
    // leaves 0.4.
    EXPECT_NEAR(audio.GetBusVolume("Player Laugh"), 0.4f, 1e-4f);
    EXPECT_TRUE(audio.IsBusFading("Player Laugh"));
    EXPECT_EQ(completions, 0);
    // Ten frames in all make exactly 0.2 s, the end of the fade.
    Frames(4, 0.02);
    EXPECT_EQ(completions, 1);
    // Back at 1 because the callback restored it after the fade had reached 0.
    EXPECT_EQ(audio.GetBusVolume("Player Laugh"), 1.0f);
    EXPECT_EQ(audio.VoicesOnBus("Player Laugh"), 0);
    Frames(30, 0.02);
    EXPECT_EQ(completions, 1);
    const auto done = Entries(AudioLogKind::BusFadeDone);
    ASSERT_EQ(done.size(), 1u);
    // The entry records the fade's target, not the volume the callback set afterwards.
    EXPECT_EQ(done[0]->value, 0.0f);
    EXPECT_EQ(done[0]->frame, 10);
}

TEST_F(AudioTest, FadesRunOnRealTimeAndASetVolumeCancelsOne) {
    // With scaled time stopped, the fade can only move if it runs on real time.
    Time::SetTimeScale(0.0f);
    bool stopped = false;
    // Rested again: the breathing fades out and its bus stops...
    audio.FireCustomEvent("SFX_FemaleBreathing", {});
    audio.FadeBusToVolume("SFX Breathing", 0.0f, 1.0f, [&] {
        stopped = true;
        audio.StopBus("SFX Breathing");
    });
    Frames(25, 0.02);
    // 25 frames of 0.02 s are half of the one-second fade.
    EXPECT_NEAR(audio.GetBusVolume("SFX Breathing"), 0.5f, 1e-4f);
    // ...but tired again within the second: the new breathing must survive the old fade.
    audio.SetBusVolume("SFX Breathing", 1.0f);
    audio.FireCustomEvent("SFX_FemaleBreathing", {});
    // 1.2 s is well past the 0.5 s the old fade had left, so if it were still alive it would have
    // set stopped and silenced the new loop.
    Frames(60, 0.02);
    EXPECT_FALSE(stopped);
    EXPECT_EQ(audio.GetBusVolume("SFX Breathing"), 1.0f);
    EXPECT_TRUE(audio.IsSoundPlaying("FemaleBreathing"));  // a loop plays until its bus stops
    // The time scale is static state, so it is put back before the test ends.
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioTest, StopBusStopsOnlyThatBusAndOneShotsEndOnTheirOwn) {
    audio.FireCustomEvent("CustomEvent_ReloadShotgun", {});
    audio.FireCustomEvent("SFX_NamedMonsterGrowl", {});
    EXPECT_EQ(audio.VoicesOnBus("Reload"), 1);
    audio.StopBus("Reload");
    EXPECT_EQ(audio.VoicesOnBus("Reload"), 0);
    EXPECT_TRUE(audio.IsSoundPlaying("NamedMonsterGrowl"));
    // 70 frames at 60 a second are about 1.17 s, just over the growl's length.
    Frames(70, 1.0 / 60.0);  // the growl lasts 1.1 s
    EXPECT_FALSE(audio.IsSoundPlaying("NamedMonsterGrowl"));
    // Takes the sound's own name, ZombieHit, not that of the event, SFX_ZombieHit.
    audio.PlaySound("ZombieHit");
    EXPECT_TRUE(audio.IsSoundPlaying("ZombieHit"));
    audio.StopSound("ZombieHit");
    EXPECT_FALSE(audio.IsSoundPlaying("ZombieHit"));
}

TEST_F(AudioTest, ManyVoicesStealTheOldest) {
    // No frame passes between the calls, so no voice ends by itself and the last five need a voice
    // that is already taken.
    for (int i = 0; i < AudioSystem::kVoices + 5; ++i) audio.FireCustomEvent("SFX_ZombieHit", {});
    EXPECT_EQ(audio.VoicesOnBus("Monsters"), AudioSystem::kVoices);
}

TEST_F(AudioTest, PlaylistStateFollowsStartAtSongPauseRestartAndStop) {
    EXPECT_EQ(audio.currentPlaylistName(), "");
    Audio::StartPlaylist("Robby playlist");
    EXPECT_EQ(Audio::currentPlaylistName(), "Robby playlist");
    // Without a song name the playlist begins at its first song.
    EXPECT_EQ(audio.currentSongName(), "Robby/1.Safehouse");
    EXPECT_TRUE(audio.playlistPlaying());
    Audio::PausePlaylist();
    EXPECT_TRUE(audio.playlistPaused());
    EXPECT_FALSE(audio.playlistPlaying());
    Audio::RestartPlaylist();
    // Restarting also lifts the pause.
    EXPECT_TRUE(audio.playlistPlaying());
    Audio::StartPlaylist("Battle playlist", "Battle/4.Let's Rock_loop");
    EXPECT_EQ(Audio::currentPlaylistName(), "Battle playlist");
    EXPECT_EQ(audio.currentSongName(), "Battle/4.Let's Rock_loop");
    Audio::StopPlaylist();
    EXPECT_FALSE(audio.playlistPlaying());
    // Stopping keeps the name, so the name alone does not tell whether music is playing;
    // playlistPlaying() does.
    EXPECT_EQ(Audio::currentPlaylistName(), "Battle playlist");
    Audio::UnpausePlaylist();  // nothing to unpause
    EXPECT_FALSE(audio.playlistPlaying());

    std::vector<AudioLogKind> kinds;
    std::vector<std::string> names;
    for (const AudioLogEntry& e : audio.log()) {
        // Song starts are logged as well; they are left out so that only the playlist calls are
        // compared.
        if (e.kind == AudioLogKind::SongStart) continue;
        kinds.push_back(e.kind);
        names.emplace_back(e.name);
    }
    // The list ends with the stop, which also shows that unpausing a stopped playlist logs
    // nothing.
    EXPECT_EQ(kinds, (std::vector<AudioLogKind>{AudioLogKind::PlaylistStart, AudioLogKind::PlaylistPause,
                                                AudioLogKind::PlaylistRestart, AudioLogKind::PlaylistStart,
                                                AudioLogKind::PlaylistStop}));
    EXPECT_EQ(names, (std::vector<std::string>{"Robby playlist", "Robby playlist", "Robby playlist", "Battle playlist",
                                               "Battle playlist"}));
}

TEST_F(AudioTest, UnknownPlaylistOrSongIsWarnedAndChangesNothingElse) {
    const LogCapture capture;
    audio.StartPlaylist("Robby playlist");
    audio.StartPlaylist("Jukebox");
    // An unknown playlist leaves the current one in place.
    EXPECT_EQ(audio.currentPlaylistName(), "Robby playlist");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "audio: unknown playlist \"Jukebox\""));
    audio.StartPlaylist("Battle playlist", "Battle/9.Missing");
    EXPECT_EQ(audio.currentPlaylistName(), "Battle playlist");
    // An unknown song in a known playlist is milder: the playlist still changes and starts at its
    // first song.
    EXPECT_EQ(audio.currentSongName(), "Battle/1.First Wave_loop");
    EXPECT_TRUE(capture.ContainsFragment("Battle/9.Missing"));
}

TEST_F(AudioTest, SongsHandOverAtTheirEndUnlessTheyLoop) {
    audio.StartPlaylist("Robby playlist");
    // 8 bars of 4 beats at 92 beats a minute: 20.87 s, on real time.
    Time::SetTimeScale(0.0f);
    // 1000 frames of 0.02 s are 20 s, just short of the song's end; the next 50 bring it to 21 s,
    // just past it.
    Frames(20 * 50, 0.02);
    EXPECT_EQ(audio.currentSongName(), "Robby/1.Safehouse");
    Frames(50, 0.02);
    EXPECT_EQ(audio.currentSongName(), "Robby/2.Supply Run");
    audio.StartPlaylist("Battle playlist", "Battle/4.Let's Rock_loop");
    Frames(60 * 50, 0.02);
    EXPECT_EQ(audio.currentSongName(), "Battle/4.Let's Rock_loop");
    // A paused song does not run out.
    audio.StartPlaylist("Robby playlist");
    audio.PausePlaylist();
    // 30 s would be more than enough to reach the next song if the pause did not hold the clock.
    Frames(30 * 50, 0.02);
    EXPECT_EQ(audio.currentSongName(), "Robby/1.Safehouse");
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioTest, VolumesAreClampedAndRecorded) {
    Audio::SetMasterVolume(0.3f);
    // Above the top of the range, so it is stored as 1.
    Audio::SetPlaylistMasterVolume(1.7f);
    EXPECT_EQ(Audio::masterVolume(), 0.3f);
    EXPECT_EQ(Audio::playlistMasterVolume(), 1.0f);
    const auto master = Entries(AudioLogKind::MasterVolume);
    const auto music = Entries(AudioLogKind::PlaylistMasterVolume);
    // One entry per call; loading the content in SetUp adds none.
    ASSERT_EQ(master.size(), 1u);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(master[0]->value, 0.3f);
}

TEST_F(AudioTest, LogKeepsItsNewestEntriesWithinItsCapacity) {
    audio.SetLogCapacity(100);
    // The last of the 1000 events has a different name, so back() can tell the newest entry from
    // the older ones.
    for (int i = 0; i < 1000; ++i) audio.FireCustomEvent(i == 999 ? "SFX_GetCoin" : "SFX_ZombieHit", {});
    // At most 100, not exactly 100: the log may drop several old entries at a time.
    EXPECT_LE(audio.log().size(), 100u);
    EXPECT_EQ(audio.log().back().name, "SFX_GetCoin");
}

TEST_F(AudioTest, DeviceOpensOnTheDummyDriverAndPlaysWithoutTrouble) {
    // The final 0 means do not overwrite, so a driver already chosen in the environment wins. It
    // must be set before the device opens.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!audio.OpenDevice()) GTEST_SKIP() << "no audio driver here";
    EXPECT_TRUE(audio.deviceOpen());
    audio.StartPlaylist("Battle playlist");
    for (int i = 0; i < 10; ++i) {
        audio.FireCustomEvent("CustomEvent_FireAssaultRifleWithBullet", {});
        audio.FireCustomEvent("SFX_ZombieHit", {});
        Frames(1);
    }
    audio.FadeBusToVolume("Monsters", 0.2f, 0.1f);
    audio.SetPlaylistMasterVolume(0.5f);
    Frames(10);
    audio.CloseDevice();
    EXPECT_FALSE(audio.deviceOpen());
    audio.FireCustomEvent("SFX_ZombieHit", {});  // still fine without a device
}

class AudioListenTest : public AudioTest {
protected:
    // The base SetUp runs first, so the shipped content is in place when the output opens. At
    // 11025 samples a second, a block of 1024 lasts about 93 ms.
    void SetUp() override {
        AudioTest::SetUp();
        audio.OpenOfflineOutput(11025);
    }
    // The loudest sample of the next 1024 the output plays (about 93 ms).
    float Listen() {
        // Pulling a block also plays it: each call moves the output on by 93 ms, without stepping
        // a frame.
        audio.PullOutput(block_);
        float peak = 0.0f;
        for (const float v : block_) peak = std::max(peak, std::fabs(v));
        return peak;
    }
    // Lets a volume change ramp in (one block) and listens to the block after.
    float ListenAfterRamp() {
        (void)Listen();
        return Listen();
    }

private:
    // The parentheses matter: braces would make a vector holding the single value 1024.
    std::vector<float> block_ = std::vector<float>(1024);
};

TEST_F(AudioListenTest, EachEventIsHeardAsItsOwnSoundAndEndsOnItsOwn) {
    struct Case {
        const char* event;
        const char* sound;
    };
    const Case cases[] = {
        {"CustomEvent_FireShotgunWithLaser", "FireShotgunLaser"}, {"SFX_ZombieHit", "ZombieHit"},
        {"SFX_NamedMonsterGrowl", "NamedMonsterGrowl"},           {"SFX_GetCoin", "GetCoin"},
        {"SFX_CameraWhoosh", "CameraWhoosh"},
    };
    EXPECT_EQ(Listen(), 0.0f);  // nothing fired: silence
    for (const Case& c : cases) {
        audio.FireCustomEvent(c.event, {});
        EXPECT_TRUE(audio.IsSoundPlaying(c.sound)) << c.event;
        EXPECT_GT(Listen(), 0.02f) << c.event;
        // With the block above that makes 16 blocks, about 1.49 s of output, before silence is
        // expected.
        for (int i = 0; i < 15; ++i) (void)Listen();  // 1.4 s: every one of them is over
        EXPECT_EQ(Listen(), 0.0f) << c.event;
        // Listening does not move the system's own clock, so 1.5 s of frames let it finish with
        // the voice too before the next case.
        Frames(90, 1.0 / 60.0);
    }
}

TEST_F(AudioListenTest, BusVolumesStopsAndTheMasterVolumeSilenceEffectsButNotTheMusic) {
    audio.FireCustomEvent("SFX_FemaleBreathing", {});  // loops until its bus stops
    EXPECT_GT(ListenAfterRamp(), 0.02f);
    audio.SetBusVolume("SFX Breathing", 0.0f);
    // The block right after a volume change still holds the ramp, so only the second one can be
    // exactly silent.
    EXPECT_EQ(ListenAfterRamp(), 0.0f);
    audio.SetBusVolume("SFX Breathing", 1.0f);
    EXPECT_GT(ListenAfterRamp(), 0.02f);
    audio.SetMasterVolume(0.0f);
    EXPECT_EQ(ListenAfterRamp(), 0.0f);
    audio.SetMasterVolume(1.0f);
    EXPECT_GT(ListenAfterRamp(), 0.02f);
    audio.StopBus("SFX Breathing");
    // A stop takes effect at once, so plain Listen() is enough here, as it is for the pause and
    // playlist stop below.
    EXPECT_EQ(Listen(), 0.0f);

    // Stays at 0 while the playlist starts, so whatever is heard next can only be music.
    audio.SetMasterVolume(0.0f);
    audio.StartPlaylist("Battle playlist");
    EXPECT_GT(ListenAfterRamp(), 0.02f);
    audio.SetPlaylistMasterVolume(0.0f);
    EXPECT_EQ(ListenAfterRamp(), 0.0f);
    audio.SetPlaylistMasterVolume(1.0f);
    audio.PausePlaylist();
    EXPECT_EQ(Listen(), 0.0f);
    audio.UnpausePlaylist();
    EXPECT_GT(ListenAfterRamp(), 0.02f);
    audio.StopPlaylist();
    EXPECT_EQ(Listen(), 0.0f);
}

// Three one-bar playlists: enough songs for the worker to be busy, quick to render.
AudioContent ShortPlaylists() {
    AudioContent content;
    content.buses.push_back({"SFX", 1.0f});
    // Runs on across the playlists, giving First/1_loop and First/2_loop, then Second/3_loop and
    // so on, so no two songs share a name.
    int n = 0;
    for (const char* name : {"First", "Second", "Third"}) {
        PlaylistRecipe p{name, {}};
        for (const Mood mood : {Mood::Battle, Mood::Calm}) {
            SongRecipe song;
            song.name = std::string(name) + "/" + std::to_string(++n) + "_loop";
            song.mood = mood;
            // One bar of four beats at 240 a minute lasts one second, which keeps each render
            // short.
            song.tempo = 240.0f;
            song.bars = 1;
            song.loop = true;
            p.songs.push_back(song);
        }
        content.playlists.push_back(std::move(p));
    }
    return content;
}

TEST_F(AudioListenTest, ASongAskedForWhileItIsStillRenderingIsHeardOnceItIsDone) {
    // A content load with the output open renders the songs on the worker again, so the start
    // below may come before its buffer exists; it must not stay silent once it does.
    ASSERT_TRUE(audio.LoadContent(ShortPlaylists()).empty());
    // Third is the last playlist in the content, and nothing has waited for the worker yet.
    audio.StartPlaylist("Third");
    (void)Listen();
    audio.WaitForSongs();
    EXPECT_TRUE(audio.songsReady());
    // Lets the system run a frame after the render is done, before the output is checked.
    Frames(1);
    EXPECT_GT(ListenAfterRamp(), 0.02f);
}

TEST_F(AudioTest, TheRealOutputRendersTheSongsAwayFromTheFrameAndSwitchesWithoutThem) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Loaded before the device opens, unlike the load further down, which happens with the device
    // open.
    ASSERT_TRUE(audio.LoadContent(ShortPlaylists()).empty());
    if (!audio.OpenDevice()) GTEST_SKIP() << "no audio driver here";
    audio.StartPlaylist("First");
    audio.WaitForSongs();
    ASSERT_TRUE(audio.songsReady());
    // Every playlist change, pause and stop while the audio thread mixes on its own.
    for (int round = 0; round < 20; ++round) {
        for (const char* playlist : {"Second", "Third", "First"}) {
            audio.StartPlaylist(playlist);
            Frames(1);
        }
        audio.PausePlaylist();
        audio.UnpausePlaylist();
        audio.SetPlaylistMasterVolume(0.5f);
        Frames(1);
    }
    audio.StopPlaylist();
    // A content load mid-render is safe: the worker is stopped before the songs go.
    ASSERT_TRUE(audio.LoadContent(ShortPlaylists()).empty());
    audio.StartPlaylist("Second");
    // Comes right after a load and a start with no wait between, so the worker may still be
    // rendering when the device closes.
    audio.CloseDevice();
    // Closing the device also ends the songs' ready state.
    EXPECT_FALSE(audio.songsReady());
}

TEST(AudioContentParse, BadRecordsNameTheRecordAndFieldAndFallBack) {
    struct Case {
        const char* json;
        const char* expectedFragment;
    };
    // 100000 open brackets could exhaust the stack of a parser that recurses for each level, so
    // the depth limit has to act first. The cases below keep a pointer into this string, so it
    // must outlive them.
    const std::string deep = R"({"sounds": {"Zap": )" + std::string(100000, '[') + std::string(100000, ']') + "}}";
    const Case cases[] = {
        {R"({"sounds": {"Zap": {"synth": "bzz"}}})", "sound \"Zap\": field \"synth\": unknown synth \"bzz\""},
        {R"({"sounds": {"Zap": {"synth": "beep", "duration": "long"}}})", "field \"duration\": expected a number"},
        {R"({"sounds": {"Zap": {"synth": "beep", "bus": "Nowhere"}}})", "sound \"Zap\": field \"bus\": no bus \"Nowhere\""},
        {R"({"events": {"E": ["Missing"]}})", "event \"E\": no sound \"Missing\""},
        {R"({"playlists": {"P": [{"mood": "calm"}]}})", "playlist \"P[0]\": field \"song\""},
        {R"({"playlists": {"P": [{"song": "S", "mood": "grumpy"}]}})", "unknown mood \"grumpy\""},
        {R"({"buses": {"SFX": "loud"}})", "bus \"SFX\": field \"volume\""},
        {R"(not json)", "not a JSON object"},
        {deep.c_str(), "audio.json: field \"sounds.Zap[0][0][0][0]...\": nested deeper than 128 levels"},
        {R"({"sounds": {"Zap": {"synth": "beep", "duration": 1e300}}})", "expected a number from"},
    };
    for (const Case& c : cases) {
        // A fresh content for each case, so nothing from one bad document can satisfy or upset the
        // next.
        AudioContent content;
        const std::vector<std::string> errors = ParseAudioContent(c.json, "audio.json", content);
        ASSERT_FALSE(errors.empty()) << c.json;
        bool found = false;
        for (const std::string& e : errors) found = found || e.find(c.expectedFragment) != std::string::npos;
        EXPECT_TRUE(found) << c.json << " gave: " << errors.front();
        // rfind with position 0 is a starts-with test: each first error begins with the file name.
        EXPECT_EQ(errors.front().rfind("audio.json: ", 0), 0u);
    }
    AudioContent content;
    (void)ParseAudioContent(R"({"sounds": {"Zap": {"synth": "bzz", "duration": -3, "volume": 0.5}}})", "a", content);
    // A sound with bad fields is kept, not dropped; each bad field falls back on its own.
    ASSERT_EQ(content.sounds.size(), 1u);
    EXPECT_EQ(content.sounds[0].synth, Synth::Beep);      // safe default
    EXPECT_EQ(content.sounds[0].duration, 0.2f);          // out of range: default kept
    EXPECT_EQ(content.sounds[0].volume, 0.5f);            // the good fields still read
}

TEST(AudioContentParse, MissingFileIsAnErrorNotACrash) {
    AudioContent content;
    const auto errors = LoadAudioContentFile("/nonexistent/audio.json", content);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot be read"), std::string::npos);
}

TEST(AudioMixerTest, MixesVoicesThroughBusAndMasterGainsAndMusic) {
    AudioMixer mixer;
    // 4096 samples cover the eight 512-frame blocks mixed below, so the silences come from gains
    // and never from the voice running out.
    const std::vector<float> tone(4096, 0.5f);
    std::vector<float> out(512 * 2);
    mixer.Play(0, tone.data(), tone.size(), 1.0f, 3, false);
    mixer.Mix(out.data(), 512, 2);
    // The mix passes through tanh, which keeps it within -1 and 1: 0.5 comes out as about 0.462.
    EXPECT_NEAR(out[100], std::tanh(0.5f), 1e-6f);
    // Two channels are interleaved, so 100 and 101 are left and right of frame 50.
    EXPECT_EQ(out[100], out[101]);  // both channels
    mixer.SetBusGain(3, 0.0f);
    mixer.Mix(out.data(), 512, 2);  // ramps down across this block instead of clicking
    // Index 2 is frame 1, where the ramp has hardly begun; index 1022 is the last frame, where
    // about 1/512 of the gain is left at most.
    EXPECT_GT(out[2], 0.4f);
    EXPECT_LT(std::fabs(out[1022]), 0.002f);
    mixer.Mix(out.data(), 512, 2);
    EXPECT_EQ(out[100], 0.0f);
    // The bus is opened again so that the silence below is due to the master gain alone.
    mixer.SetBusGain(3, 1.0f);
    mixer.SetMasterGain(0.0f);
    mixer.Mix(out.data(), 512, 2);
    // A second block each time, because the first one still carries the ramp.
    mixer.Mix(out.data(), 512, 2);
    EXPECT_EQ(out[100], 0.0f);
    // Music ignores the master gain and stops when paused.
    mixer.SetMusic(tone.data(), tone.size(), true);
    mixer.SetMusicGain(1.0f);
    mixer.Mix(out.data(), 512, 2);
    mixer.Mix(out.data(), 512, 2);
    EXPECT_NEAR(out[100], std::tanh(0.5f), 1e-6f);
    mixer.SetMusicPaused(true);
    // A pause needs no second block: the first one is already silent.
    mixer.Mix(out.data(), 512, 2);
    EXPECT_EQ(out[100], 0.0f);
}

TEST(AudioMixerTest, OneShotEndsAndLoopWraps) {
    AudioMixer mixer;
    const std::vector<float> shortSound(100, 0.25f);
    std::vector<float> out(256);
    mixer.Play(1, shortSound.data(), shortSound.size(), 1.0f, 0, false);
    mixer.Play(2, shortSound.data(), shortSound.size(), 1.0f, 0, true);
    // 256 samples run past the end of the 100-sample sound, so the one-shot finishes and the loop
    // wraps twice.
    mixer.Mix(out.data(), 256, 1);
    EXPECT_FALSE(mixer.Playing(1));
    EXPECT_TRUE(mixer.Playing(2));
    // At 50 both voices sound, 0.25 + 0.25; at 200 only the loop is left, at 0.25.
    EXPECT_NEAR(out[50], std::tanh(0.5f), 1e-6f);
    EXPECT_NEAR(out[200], std::tanh(0.25f), 1e-6f);
}

TEST(AudioMixerTest, AnEmptyLoopPlaysSilenceInsteadOfHangingTheAudioThread) {
    AudioMixer mixer;
    const float one = 0.5f;
    // Filled with 1 so that the silence below must have been written by the mixer.
    std::vector<float> out(64, 1.0f);
    // Length 0 with looping on is the risky pair: wrapping by a length of zero would never get any
    // further.
    mixer.SetMusic(&one, 0, true);  // a song that rendered to nothing
    mixer.Play(0, &one, 0, 1.0f, 0, true);
    mixer.Mix(out.data(), 64, 1);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);
    // A voice with no samples is ended even though it was asked to loop.
    EXPECT_FALSE(mixer.Playing(0));
}

TEST(Synthesis, EverySynthMakesABoundedAudibleSoundOfItsLength) {
    // Counts on Thud being the last enumerator and on values without gaps; a synth added after it
    // would not be tested until this bound moves.
    for (int s = 0; s <= static_cast<int>(Synth::Thud); ++s) {
        SoundRecipe r;
        r.name = std::string(SynthName(static_cast<Synth>(s)));
        r.synth = static_cast<Synth>(s);
        r.duration = 0.3f;
        const std::vector<float> samples = RenderSound(r, 22050);
        // 0.3 s at 22050 samples a second is 6615 samples, with any fraction cut off.
        ASSERT_EQ(samples.size(), static_cast<std::size_t>(0.3f * 22050.0f)) << r.name;
        float peak = 0.0f;
        for (const float v : samples) {
            // Has to be checked for each sample: std::max(peak, NaN) returns peak, so a NaN would
            // slip past the peak checks below.
            ASSERT_TRUE(std::isfinite(v)) << r.name;
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.1f) << r.name;
        EXPECT_LE(peak, 1.0f) << r.name;
    }
}

TEST(Synthesis, SongsLastTheirBarsAndAreNotSilent) {
    for (const Mood mood : {Mood::Calm, Mood::Ambient, Mood::Bright, Mood::Battle, Mood::Boss}) {
        SongRecipe song;
        song.name = "test";
        song.mood = mood;
        song.tempo = 120.0f;
        song.bars = 2;
        const std::vector<float> samples = RenderSong(song, 8000);
        // Two bars of four beats at 120 a minute are 8 × 0.5 s = 4 s, which is 32000 samples at
        // this rate.
        EXPECT_EQ(samples.size(), 4u * 8000u);
        float peak = 0.0f;
        for (const float v : samples) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.5f);
        EXPECT_LE(peak, 1.0f);
    }
}

}  // namespace
