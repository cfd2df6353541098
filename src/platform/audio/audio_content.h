#pragma once
// The audio content: buses, sound groups (each a synthesised recipe on a bus), custom events
// (each plays some sound groups) and playlists of synthesised songs, read from a JSON file:
//
//   { "buses":     { "SFX": 1.0, "Reload": 1.0 },
//     "sounds":    { "ZombieHit": { "synth": "hit", "duration": 0.2, "pitch": 0.8, "volume": 0.7, "bus": "SFX" } },
//     "events":    { "SFX_ZombieHit": ["ZombieHit"] },
//     "playlists": { "Robby playlist": [ { "song": "Robby/1.Lobby_loop", "mood": "calm", "tempo": 92, "root": 57 } ] } }
//
// Bad records produce an error naming the record and the field, keep the bad text in the
// message, and fall back to a safe default, so one typo never silences the whole game.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The synthesised voices a sound group can use.
enum class Synth : std::uint8_t {
    Beep, Shot, Laser, Plasma, Hit, Growl, Coin, Whoosh, Click, Footstep, Reload, Laugh, Breath, Hurt, Death,
    Explosion, Thud,
};
[[nodiscard]] std::string_view SynthName(Synth synth);
// The synth named `name`; false when there is none.
[[nodiscard]] bool ParseSynth(std::string_view name, Synth& out);

struct BusRecipe {
    std::string name;
    float volume = 1.0f;
};

struct SoundRecipe {
    std::string name;
    Synth synth = Synth::Beep;
    float duration = 0.2f;  // seconds (one cycle when looping)
    float pitch = 1.0f;     // frequency factor
    float volume = 1.0f;
    std::string bus = "SFX";
    bool loop = false;
};

struct EventRecipe {
    std::string name;
    std::vector<std::string> sounds;  // sound group names, played together
};

// Moods pick the arrangement of a synthesised song.
enum class Mood : std::uint8_t { Calm, Ambient, Bright, Battle, Boss };
[[nodiscard]] bool ParseMood(std::string_view name, Mood& out);

struct SongRecipe {
    std::string name;
    Mood mood = Mood::Calm;
    float tempo = 100.0f;  // beats per minute
    int root = 57;         // MIDI note of the key's root
    int bars = 4;          // length of one pass, in 4-beat bars
    float volume = 0.6f;
    bool loop = false;     // repeats forever instead of handing over to the next song ("_loop" names)
    [[nodiscard]] float lengthSeconds() const { return static_cast<float>(bars) * 4.0f * 60.0f / tempo; }
};

struct PlaylistRecipe {
    std::string name;
    std::vector<SongRecipe> songs;
};

struct AudioContent {
    std::vector<BusRecipe> buses;
    std::vector<SoundRecipe> sounds;
    std::vector<EventRecipe> events;
    std::vector<PlaylistRecipe> playlists;
};

// Reads the content from JSON text; `source` names the file in the error lines. Returns the
// error lines (empty when all is well); what could be read is in `out` either way.
std::vector<std::string> ParseAudioContent(std::string_view json, std::string_view source, AudioContent& out);
// Reads the content from a file (an error line when it cannot be read).
std::vector<std::string> LoadAudioContentFile(const std::string& path, AudioContent& out);

}  // namespace Engine
