/*
 * Turns JSON text into an AudioContent in two passes. The first walks the four top-level sections
 * and copies records into the output, where the Read helpers overwrite a default only with a value
 * that passed its check. The second pass compares names across sections, so it must come after all
 * of them have been read. One Errors object goes through both passes and its lines become the
 * return value. A text that cannot be used at all leaves the output empty, with a single line
 * saying why.
 */
#include "platform/audio/audio_content.h"

#include <array>
#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/json/json_text.h"

namespace Engine {

namespace {

// Searched in both directions: by value in SynthName, by name in ParseSynth. A new Synth needs a
// row here and a higher array size; without the row its name is refused by ParseSynth and
// SynthName answers "beep" for it.
constexpr std::array<std::pair<Synth, std::string_view>, 17> kSynths{{
    {Synth::Beep, "beep"},         {Synth::Shot, "shot"},       {Synth::Laser, "laser"},
    {Synth::Plasma, "plasma"},     {Synth::Hit, "hit"},         {Synth::Growl, "growl"},
    {Synth::Coin, "coin"},         {Synth::Whoosh, "whoosh"},   {Synth::Click, "click"},
    {Synth::Footstep, "footstep"}, {Synth::Reload, "reload"},   {Synth::Laugh, "laugh"},
    {Synth::Breath, "breath"},     {Synth::Hurt, "hurt"},       {Synth::Death, "death"},
    {Synth::Explosion, "explosion"}, {Synth::Thud, "thud"},
}};

constexpr std::array<std::pair<Mood, std::string_view>, 5> kMoods{{
    {Mood::Calm, "calm"}, {Mood::Ambient, "ambient"}, {Mood::Bright, "bright"}, {Mood::Battle, "battle"},
    {Mood::Boss, "boss"},
}};

using Json = nlohmann::json;

// Collects error lines in one format: where, which record, which field, what was wrong.
class Errors {
public:
    // Keeps only a view of the source name, so the string behind it must outlive this object.
    explicit Errors(std::string_view source) : source_(source) {}
    // Builds lines such as: audio.json: sound "ZombieHit": field "pitch": expected a number from
    // 0.05 to 20, got 90 (using 1). An empty field drops the field part, for faults that concern
    // the whole record.
    void Add(std::string_view kind, std::string_view record, std::string_view field, const std::string& what) {
        std::string line(source_);
        line += ": ";
        line += kind;
        line += " \"";
        line += JsonText::Excerpt(record, 60);
        line += "\"";
        if (!field.empty()) {
            line += ": field \"";
            line += field;
            line += "\"";
        }
        line += ": ";
        line += what;
        lines_.push_back(std::move(line));
    }
    // For faults outside a single record, such as a section of the wrong type.
    void AddTop(const std::string& what) { lines_.push_back(std::string(source_) + ": " + what); }
    // Moves the lines out, so call it last, when returning.
    std::vector<std::string> Take() { return std::move(lines_); }

private:
    std::string_view source_;
    std::vector<std::string> lines_;
};

// Dumping as JSON keeps the quotes of a string, so a "5" written in place of a number 5 can be
// told apart in the message.
std::string Shown(const Json& j) { return JsonText::Excerpt(j.dump()); }

// Reads an optional number field; a wrong type keeps the default and says so.
template <class T>
void ReadNumber(const Json& obj, const char* field, T& value, Errors& errors, std::string_view kind,
                std::string_view record, double lo, double hi) {
    // A missing field is not an error: the default already in value stands.
    const auto it = obj.find(field);
    if (it == obj.end()) return;
    // Both limits are themselves accepted. The type test must come first, because get throws on a
    // value that is not a number.
    if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi) {
        std::ostringstream what;
        what << "expected a number from " << lo << " to " << hi << ", got " << Shown(*it) << " (using " << value << ")";
        errors.Add(kind, record, field, what.str());
        return;
    }
    // The range was checked as a double, so converting to an int cannot overflow, but it does cut
    // off the fraction: bars 2.7 gives 2, while bars 0.5 was already refused for being under 1.
    value = it->get<T>();
}

void ReadSound(const std::string& name, const Json& j, AudioContent& out, Errors& errors) {
    SoundRecipe s;
    s.name = name;
    if (!j.is_object()) {
        errors.Add("sound", name, "", "expected an object, got " + Shown(j) + " (using a beep)");
        // The record is kept under its name with all defaults, so events that name this sound
        // still find it.
        out.sounds.push_back(std::move(s));
        return;
    }
    if (const auto it = j.find("synth"); it == j.end()) {
        errors.Add("sound", name, "synth", "missing (using \"beep\")");
    } else if (!it->is_string() || !ParseSynth(it->get<std::string>(), s.synth)) {
        errors.Add("sound", name, "synth", "unknown synth " + Shown(*it) + " (using \"beep\")");
    }
    ReadNumber(j, "duration", s.duration, errors, "sound", name, 0.01, 30.0);
    ReadNumber(j, "pitch", s.pitch, errors, "sound", name, 0.05, 20.0);
    ReadNumber(j, "volume", s.volume, errors, "sound", name, 0.0, 4.0);
    if (const auto it = j.find("bus"); it != j.end()) {
        if (it->is_string()) {
            s.bus = it->get<std::string>();
        } else {
            errors.Add("sound", name, "bus", "expected a bus name, got " + Shown(*it) + " (using \"SFX\")");
        }
    }
    if (const auto it = j.find("loop"); it != j.end()) {
        if (it->is_boolean()) {
            s.loop = it->get<bool>();
        } else {
            errors.Add("sound", name, "loop", "expected true or false, got " + Shown(*it) + " (using false)");
        }
    }
    out.sounds.push_back(std::move(s));
}

void ReadSong(const std::string& playlist, const Json& j, std::size_t index, PlaylistRecipe& out, Errors& errors) {
    SongRecipe song;
    // The index is the position in the file's list, counted from 0 and including skipped songs, so
    // "Robby playlist[2]" is the third entry as written.
    const std::string record = playlist + "[" + std::to_string(index) + "]";
    if (!j.is_object()) {
        errors.Add("playlist", record, "", "expected a song object, got " + Shown(j) + " (skipped)");
        return;
    }
    if (const auto it = j.find("song"); it == j.end() || !it->is_string() || it->get<std::string>().empty()) {
        // With the field absent there is no value to dereference, hence the "nothing" branch
        // before Shown.
        errors.Add("playlist", record, "song", "expected the song's name, got " +
                                                   (it == j.end() ? std::string("nothing") : Shown(*it)) + " (skipped)");
        return;
    } else {
        song.name = it->get<std::string>();
    }
    // The name sets the default: "Robby/1.Lobby_loop" repeats. The size test keeps the subtraction
    // from wrapping on names under five characters. This must run before the "loop" field is read
    // below, which overrides it either way.
    song.loop = song.name.size() >= 5 && song.name.compare(song.name.size() - 5, 5, "_loop") == 0;
    if (const auto it = j.find("mood"); it != j.end()) {
        if (!it->is_string() || !ParseMood(it->get<std::string>(), song.mood)) {
            errors.Add("playlist", record, "mood", "unknown mood " + Shown(*it) + " (using \"calm\")");
        }
    }
    // The lower limit above zero also keeps lengthSeconds from dividing by zero.
    ReadNumber(j, "tempo", song.tempo, errors, "playlist", record, 30.0, 300.0);
    ReadNumber(j, "root", song.root, errors, "playlist", record, 24.0, 96.0);
    ReadNumber(j, "bars", song.bars, errors, "playlist", record, 1.0, 64.0);
    ReadNumber(j, "volume", song.volume, errors, "playlist", record, 0.0, 2.0);
    if (const auto it = j.find("loop"); it != j.end()) {
        if (it->is_boolean()) {
            song.loop = it->get<bool>();
        } else {
            errors.Add("playlist", record, "loop", "expected true or false, got " + Shown(*it));
        }
    }
    out.songs.push_back(std::move(song));
}

}  // namespace

std::string_view SynthName(Synth synth) {
    for (const auto& [s, name] : kSynths) {
        if (s == synth) return name;
    }
    return "beep";
}

// On failure out is untouched, so callers can pass a field that already holds its default.
bool ParseSynth(std::string_view name, Synth& out) {
    for (const auto& [s, n] : kSynths) {
        if (n == name) {
            out = s;
            return true;
        }
    }
    return false;
}

bool ParseMood(std::string_view name, Mood& out) {
    for (const auto& [m, n] : kMoods) {
        if (n == name) {
            out = m;
            return true;
        }
    }
    return false;
}

std::vector<std::string> ParseAudioContent(std::string_view text, std::string_view source, AudioContent& out) {
    Errors errors(source);
    // Cleared first, so an early return leaves empty content and not what the caller had before.
    out = AudioContent{};
    // Refused before parsing: copies of a value walk it recursively.
    if (const auto deep = JsonText::FindNestingFault(text)) {
        errors.AddTop("field \"" + deep->field + "\": " + deep->message + " (no audio content loaded)");
        return errors.Take();
    }
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // tested next.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        errors.AddTop("not a JSON object (no audio content loaded)");
        return errors.Take();
    }
    if (const auto it = root.find("buses"); it != root.end()) {
        if (!it->is_object()) {
            errors.AddTop("field \"buses\": expected an object of bus volumes, got " + Shown(*it));
        } else {
            // The JSON library keeps object members sorted by key, so buses, sounds, events and
            // playlists arrive in name order, not file order. Songs sit in an array and keep
            // theirs.
            for (const auto& [name, value] : it->items()) {
                BusRecipe bus{name, 1.0f};
                if (!value.is_number() || value.get<double>() < 0.0 || value.get<double>() > 4.0) {
                    errors.Add("bus", name, "volume", "expected a number from 0 to 4, got " + Shown(value) + " (using 1)");
                } else {
                    bus.volume = value.get<float>();
                }
                out.buses.push_back(std::move(bus));
            }
        }
    }
    if (const auto it = root.find("sounds"); it != root.end()) {
        if (!it->is_object()) {
            errors.AddTop("field \"sounds\": expected an object of sound groups, got " + Shown(*it));
        } else {
            for (const auto& [name, value] : it->items()) ReadSound(name, value, out, errors);
        }
    }
    if (const auto it = root.find("events"); it != root.end()) {
        if (!it->is_object()) {
            errors.AddTop("field \"events\": expected an object of custom events, got " + Shown(*it));
        } else {
            for (const auto& [name, value] : it->items()) {
                EventRecipe e{name, {}};
                // A lone string is wrapped into a list of one, so "ZombieHit" and ["ZombieHit"]
                // mean the same.
                const Json list = value.is_string() ? Json::array({value}) : value;
                if (!list.is_array()) {
                    errors.Add("event", name, "", "expected a list of sound names, got " + Shown(value) + " (silent)");
                } else {
                    for (const Json& s : list) {
                        if (s.is_string()) {
                            e.sounds.push_back(s.get<std::string>());
                        } else {
                            errors.Add("event", name, "", "expected a sound name, got " + Shown(s) + " (skipped)");
                        }
                    }
                }
                // Added even when its list was unusable, so the event's name is still known and
                // simply has no sounds.
                out.events.push_back(std::move(e));
            }
        }
    }
    if (const auto it = root.find("playlists"); it != root.end()) {
        if (!it->is_object()) {
            errors.AddTop("field \"playlists\": expected an object of playlists, got " + Shown(*it));
        } else {
            for (const auto& [name, value] : it->items()) {
                PlaylistRecipe p{name, {}};
                if (!value.is_array()) {
                    errors.Add("playlist", name, "", "expected a list of songs, got " + Shown(value) + " (empty)");
                } else {
                    for (std::size_t i = 0; i < value.size(); ++i) ReadSong(name, value[i], i, p, errors);
                }
                out.playlists.push_back(std::move(p));
            }
        }
    }
    // Every sound's bus and every event's sounds must exist.
    for (SoundRecipe& s : out.sounds) {
        // A bus made here is seen by the sounds that follow: two sounds on an undeclared "UI" give
        // one error and one bus. Sounds that fell back to the default "SFX" are checked too, so
        // that bus is also made if undeclared.
        bool found = false;
        for (const BusRecipe& b : out.buses) found = found || b.name == s.bus;
        if (!found) {
            errors.Add("sound", s.name, "bus", "no bus \"" + JsonText::Excerpt(s.bus, 60) + "\" (one is made at volume 1)");
            out.buses.push_back(BusRecipe{s.bus, 1.0f});
        }
    }
    for (const EventRecipe& e : out.events) {
        for (const std::string& name : e.sounds) {
            bool found = false;
            for (const SoundRecipe& s : out.sounds) found = found || s.name == name;
            // Only reports: the name stays in e.sounds, so code that uses the list must cope with
            // names that match no sound.
            if (!found) errors.Add("event", e.name, "", "no sound \"" + JsonText::Excerpt(name, 60) + "\" (skipped)");
        }
    }
    return errors.Take();
}

std::vector<std::string> LoadAudioContentFile(const std::string& path, AudioContent& out) {
    std::string text;
    // ReadFile returns the reason for a failure, and an empty string means the text was read.
    if (const std::string why = JsonText::ReadFile(path, text); !why.empty()) {
        out = AudioContent{};
        // A reason that already begins with "cannot" is used as it is; others get "cannot be read:
        // " in front, so the line reads as a sentence in both cases.
        return {path + ": " + (why.starts_with("cannot") ? why : "cannot be read: " + why) + " (no audio content loaded)"};
    }
    return ParseAudioContent(text, path, out);
}

}  // namespace Engine
