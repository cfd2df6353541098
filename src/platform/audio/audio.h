#pragma once
// The audio manager: buses with volumes and fades, named custom events fired at a position,
// named sound groups, and named playlists of songs, with a master volume for sound effects and
// a playlist master volume for music. Game code calls Engine::Audio::..., which routes to the
// current world's AudioSystem (made on first use, world system order 40).
//
// Without an open device (headless runs, tests, --mute) nothing is heard, but every state is
// kept: volumes, fades and their timing, which sounds play and for how long, the playlist and
// its song. Every fired event, sound and playlist change is written to an inspectable log.
// Fades and songs run on real time, so slow motion and a stopped game do not stretch them.
//
// With an output open, every song is rendered once, on a worker thread, as soon as the content
// and the output are known; a playlist change then only hands a finished buffer to the audio
// thread (no lock, no allocation). A song asked for before its buffer is done starts when it is.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/audio_content.h"
#include "platform/math/vector.h"
#include "platform/runtime/world.h"

namespace Engine {

class AudioMixer;
class AudioDevice;

enum class AudioLogKind : std::uint8_t {
    CustomEvent,           // name: the event; known: false for an event the content lacks
    SoundPlay,             // name: the sound group
    SoundStop,
    BusVolume,             // name: the bus; value: the volume set
    BusFade,               // value: the target volume; seconds: the fade time
    BusFadeDone,           // value: the volume reached
    BusStop,
    PlaylistStart,         // name: the playlist; detail: the first song
    PlaylistPause,
    PlaylistUnpause,
    PlaylistRestart,
    PlaylistStop,
    SongStart,             // name: the playlist; detail: the song (also when a song hands over)
    MasterVolume,          // value
    PlaylistMasterVolume,  // value
};

struct AudioLogEntry {
    AudioLogKind kind = AudioLogKind::CustomEvent;
    std::string_view name;    // stays valid for the life of the audio system
    std::string_view detail;
    Vector3 position{};
    float value = 0.0f;
    float seconds = 0.0f;
    std::int64_t frame = 0;   // Time::frameCount when it happened
    double time = 0.0;        // unscaled seconds since start
    bool known = true;
};

class AudioSystem final : public IWorldSystem {
public:
    static constexpr int kOrder = 40;
    static constexpr int kVoices = 32;

    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The current world's audio system, made and registered on first use.
    [[nodiscard]] static AudioSystem& Current();
    [[nodiscard]] static AudioSystem* CurrentOrNull();

    // ----- content
    // Replaces the content (stopping every sound); returns the problems found, also logged as errors.
    std::vector<std::string> LoadContent(AudioContent content);
    // Reads content/audio/audio.json or another file; returns (and logs) the error lines.
    std::vector<std::string> LoadContentFile(const std::string& path);

    // ----- output device
    // Opens the sound card and renders the sounds; false (with a warning) when there is none.
    bool OpenDevice();
    // An output without a sound card (tools and tests that listen): the sounds are rendered at
    // `sampleRate` as for a card, but mixed only when PullOutput asks. Closes an open device.
    void OpenOfflineOutput(int sampleRate = 22050);
    // Mixes the next mono samples of the offline output into `out` (silence without one).
    void PullOutput(std::span<float> out);
    void CloseDevice();
    [[nodiscard]] bool deviceOpen() const;
    // True once every song of the content has been rendered for the open output (always false
    // without one).
    [[nodiscard]] bool songsReady() const;
    // Blocks until the songs are rendered (tools and tests; the game never waits).
    void WaitForSongs();

    // ----- custom events and sound groups
    // Plays the event's sound groups; an unknown name is logged and warned about once.
    void FireCustomEvent(std::string_view name, Vector3 position);
    void PlaySound(std::string_view group, Vector3 position = {});
    // Stops every playing voice of the group.
    void StopSound(std::string_view group);
    [[nodiscard]] bool IsSoundPlaying(std::string_view group) const;

    // ----- buses (an unknown bus is warned about once and then kept at volume 1)
    [[nodiscard]] float GetBusVolume(std::string_view bus);
    // Sets the volume at once; a running fade of the bus ends without its completion.
    void SetBusVolume(std::string_view bus, float volume);
    // Fades linearly to `volume` over `seconds` of real time, then calls `onComplete` once.
    // A new fade or volume on the same bus replaces it (the replaced completion never runs).
    void FadeBusToVolume(std::string_view bus, float volume, float seconds, std::function<void()> onComplete = {});
    [[nodiscard]] bool IsBusFading(std::string_view bus);
    // Stops every sound playing on the bus (its volume stays).
    void StopBus(std::string_view bus);
    [[nodiscard]] int VoicesOnBus(std::string_view bus);

    // ----- playlists (an unknown playlist is warned about once and changes nothing)
    // Starts the playlist from its first song (again, when it is the current one).
    void StartPlaylist(std::string_view playlist);
    // Starts the playlist at the named song (its first song, with a warning, when it has none so named).
    void StartPlaylist(std::string_view playlist, std::string_view song);
    void PausePlaylist();
    void UnpausePlaylist();
    // Plays the current playlist again from its first song.
    void RestartPlaylist();
    // Stops the music; the playlist stays the current one.
    void StopPlaylist();
    // The current playlist's name ("" before any was started).
    [[nodiscard]] std::string_view currentPlaylistName() const;
    [[nodiscard]] std::string_view currentSongName() const;
    [[nodiscard]] bool playlistPlaying() const { return playlist_ >= 0 && playing_ && !paused_; }
    [[nodiscard]] bool playlistPaused() const { return paused_; }

    // ----- volumes
    // Scales every sound effect (not the music).
    [[nodiscard]] float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);
    // Scales the music.
    [[nodiscard]] float playlistMasterVolume() const { return playlistMasterVolume_; }
    void SetPlaylistMasterVolume(float volume);

    // ----- log
    [[nodiscard]] const std::vector<AudioLogEntry>& log() const { return log_; }
    // Names of the custom events fired, in order (for tests).
    [[nodiscard]] std::vector<std::string> FiredEventNames() const;
    void ClearLog() { log_.clear(); }
    // Keeps at most about this many entries (the oldest go first).
    void SetLogCapacity(std::size_t entries);

    void Update(float dt, float unscaledDt) override;

private:
    struct Fade {
        bool active = false;
        float from = 0.0f;
        float to = 0.0f;
        double start = 0.0;
        double seconds = 0.0;
        std::function<void()> done;
    };
    struct Bus {
        std::string_view name;
        float volume = 1.0f;
        Fade fade;
    };
    struct Sound {
        std::string_view name;
        SoundRecipe recipe;
        int bus = 0;
        std::vector<float> samples;  // rendered while a device is open
    };
    struct Event {
        std::string_view name;
        std::vector<int> sounds;
    };
    struct Playlist {
        std::string_view name;
        std::vector<SongRecipe> songs;
        std::vector<std::string_view> songNames;
        int firstSong = 0;  // index of its first song in songBuffers_
    };
    struct SongBuffer {
        std::vector<float> samples;
        std::atomic<bool> ready{false};
    };
    struct Voice {
        int sound = -1;
        int bus = -1;
        double end = 0.0;
        std::uint64_t order = 0;
        bool loop = false;
        bool active = false;
    };

    enum class Unknown : std::uint8_t { Event, Sound, Bus, Playlist, Song, Count };
    std::string_view Intern(std::string_view name);
    void WarnOnce(Unknown what, std::string_view name);
    int BusIndex(std::string_view bus);
    int Find(const std::unordered_map<std::string_view, int>& index, std::string_view name) const;
    void Record(AudioLogKind kind, std::string_view name, std::string_view detail = {}, Vector3 position = {},
                float value = 0.0f, float seconds = 0.0f, bool known = true);
    void StartVoice(int sound);
    void StopVoice(int slot);
    void SetVolumeNow(int bus, float volume);
    void PushMasterToMixer();
    void StartSong(int song, AudioLogKind kind);
    void PushMusicToMixer();
    [[nodiscard]] double Now() const;
    void RenderAll();
    void StartSongRenderer();
    void StopSongRenderer();

    World& world_;
    std::unique_ptr<AudioMixer> mixer_;
    std::unique_ptr<AudioDevice> device_;

    std::deque<std::string> names_;  // every name the log or the tables refer to
    std::unordered_set<std::string_view> interned_;
    std::array<std::unordered_set<std::string_view>, static_cast<std::size_t>(Unknown::Count)> warned_;

    std::vector<Bus> buses_;
    std::vector<Sound> sounds_;
    std::vector<Event> events_;
    std::vector<Playlist> playlists_;
    std::unordered_map<std::string_view, int> busIndex_;
    std::unordered_map<std::string_view, int> soundIndex_;
    std::unordered_map<std::string_view, int> eventIndex_;
    std::unordered_map<std::string_view, int> playlistIndex_;

    std::array<Voice, kVoices> voices_{};
    std::uint64_t voiceOrder_ = 0;

    int playlist_ = -1;
    int song_ = -1;
    bool playing_ = false;
    bool paused_ = false;
    double songElapsed_ = 0.0;
    // One buffer per song of every playlist, filled by renderer_; freed only after the mixer has
    // been stopped under the device lock.
    std::unique_ptr<SongBuffer[]> songBuffers_;
    int songCount_ = 0;
    std::thread renderer_;
    std::atomic<bool> stopRenderer_{false};
    std::atomic<int> songsRendered_{0};
    bool musicWaiting_ = false;  // the current song's buffer was not ready when it started

    float masterVolume_ = 1.0f;
    float playlistMasterVolume_ = 1.0f;

    std::vector<AudioLogEntry> log_;
    std::size_t logCapacity_ = 4096;
};

// The current world's audio manager, for game code.
namespace Audio {
inline void FireCustomEvent(std::string_view name, Vector3 position) {
    AudioSystem::Current().FireCustomEvent(name, position);
}
inline void PlaySound(std::string_view group, Vector3 position = {}) { AudioSystem::Current().PlaySound(group, position); }
inline void StopSound(std::string_view group) { AudioSystem::Current().StopSound(group); }
[[nodiscard]] inline float GetBusVolume(std::string_view bus) { return AudioSystem::Current().GetBusVolume(bus); }
inline void SetBusVolume(std::string_view bus, float volume) { AudioSystem::Current().SetBusVolume(bus, volume); }
inline void FadeBusToVolume(std::string_view bus, float volume, float seconds, std::function<void()> onComplete = {}) {
    AudioSystem::Current().FadeBusToVolume(bus, volume, seconds, std::move(onComplete));
}
inline void StopBus(std::string_view bus) { AudioSystem::Current().StopBus(bus); }
inline void StartPlaylist(std::string_view playlist) { AudioSystem::Current().StartPlaylist(playlist); }
inline void StartPlaylist(std::string_view playlist, std::string_view song) {
    AudioSystem::Current().StartPlaylist(playlist, song);
}
inline void PausePlaylist() { AudioSystem::Current().PausePlaylist(); }
inline void UnpausePlaylist() { AudioSystem::Current().UnpausePlaylist(); }
inline void RestartPlaylist() { AudioSystem::Current().RestartPlaylist(); }
inline void StopPlaylist() { AudioSystem::Current().StopPlaylist(); }
[[nodiscard]] inline std::string_view currentPlaylistName() { return AudioSystem::Current().currentPlaylistName(); }
[[nodiscard]] inline float masterVolume() { return AudioSystem::Current().masterVolume(); }
inline void SetMasterVolume(float volume) { AudioSystem::Current().SetMasterVolume(volume); }
[[nodiscard]] inline float playlistMasterVolume() { return AudioSystem::Current().playlistMasterVolume(); }
inline void SetPlaylistMasterVolume(float volume) { AudioSystem::Current().SetPlaylistMasterVolume(volume); }
}  // namespace Audio

}  // namespace Engine
