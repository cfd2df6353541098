/*
 * Renders sound effects and looping songs from small recipes into mono float buffers. RenderSound
 * evaluates one formula per sample, chosen by the recipe's synth, then levels the result and fades
 * its ends unless it loops. RenderSong turns a mood into an arrangement, composes a melody over
 * its chords, and adds every note of each instrument into one buffer whose end wraps to its start.
 * Randomness comes from a generator seeded with the recipe's name, so the order and number of
 * draws are part of the result: an extra draw changes everything random after it.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace Engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Deterministic noise: the same recipe always sounds the same.
class Noise {
public:
    // A zero state would stay zero through every shift and xor, so a zero seed is replaced.
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the 32-bit state onto -1..1. The top end can round to exactly 1, which callers that
        // turn it into an index must allow for.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// FNV-1a over the bytes of the name. The unsigned cast gives bytes above 127 the same hash whether
// or not char is signed.
std::uint32_t Seed(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// One-pole filter: each call moves y the fraction alpha of the way to the input, so a smaller
// alpha sounds duller. An input of 1 at alpha 0.5 gives 0.5, then 0.75. Because y carries over
// between calls, each separate signal needs its own instance.
struct LowPass {
    float y = 0.0f;
    float operator()(float x, float alpha) {
        y += alpha * (x - y);
        return y;
    }
};

// Phases of these three waves count cycles, not radians. Saw gives 0.5 at phase 0.25 and -0.5 at
// 0.75; Triangle runs from -1 at phase 0 to 1 at 0.5.
float Saw(float phase) { return 2.0f * (phase - std::floor(phase + 0.5f)); }
float Square(float phase) { return phase - std::floor(phase) < 0.5f ? 1.0f : -1.0f; }
float Triangle(float phase) { return 4.0f * std::fabs(phase - std::floor(phase + 0.5f)) - 1.0f; }
// Note 69 is 440 Hz and twelve notes double the frequency, so 81 gives 880 Hz. Fractional notes
// work too.
float MidiToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

// Short fades at both ends so one-shots never click.
void Edges(std::vector<float>& s, int sampleRate) {
    // Two milliseconds, or 88 samples at 44100 Hz. Capping it at half the buffer keeps the two
    // fades from overlapping in very short sounds.
    const int n = std::min<int>(static_cast<int>(s.size()) / 2, sampleRate / 500);
    for (int i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        s[static_cast<std::size_t>(i)] *= g;
        s[s.size() - 1 - static_cast<std::size_t>(i)] *= g;
    }
}

void Normalize(std::vector<float>& s, float peak) {
    float m = 0.0f;
    for (const float v : s) m = std::max(m, std::fabs(v));
    // A buffer that is silent or nearly so stays as it is; scaling it would divide by zero or blow
    // up rounding noise.
    if (m < 1e-6f) return;
    const float g = peak / m;
    for (float& v : s) v *= g;
}

}  // namespace

std::vector<float> RenderSound(const SoundRecipe& r, int sampleRate) {
    // The floor keeps u from dividing by zero and still gives about 441 samples at 44100 Hz.
    // sampleRate must be positive.
    const float d = std::max(0.01f, r.duration);
    const auto count = static_cast<std::size_t>(d * static_cast<float>(sampleRate));
    std::vector<float> out(count, 0.0f);
    Noise noise(Seed(r.name));
    LowPass lp;
    LowPass lp2;
    const float p = r.pitch;
    const float dt = 1.0f / static_cast<float>(sampleRate);
    float phase = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * dt;
        const float u = t / d;  // 0..1 through the sound
        float v = 0.0f;
        // Adds up the phase step by step instead of using hz * t, so a pitch that changes from
        // sample to sample bends smoothly without jumps. Wrapping keeps the phase small, where
        // floats are still precise.
        auto advance = [&](float& ph, float hz) {
            ph += hz * dt;
            if (ph > 1.0f) ph -= std::floor(ph);
            return ph;
        };
        switch (r.synth) {
            case Synth::Beep: {
                // Rises over 5 ms and falls over the last 30 percent of the sound, whatever its
                // duration.
                const float env = std::min(1.0f, t / 0.005f) * std::min(1.0f, (1.0f - u) / 0.3f);
                v = std::sin(kTwoPi * advance(phase, 880.0f * p)) * env * 0.6f;
                break;
            }
            case Synth::Shot: {
                // The filter's alpha falls from 0.65 towards 0.05, so the noise gets duller as it
                // fades, while the thump below slides from 160 Hz towards 50 Hz at pitch 1.
                const float body = lp(noise.Next(), 0.6f * std::exp(-t * 8.0f) + 0.05f) * std::exp(-t * 30.0f);
                const float thump = std::sin(kTwoPi * advance(phase, (50.0f + 110.0f * std::exp(-t * 25.0f)) * p));
                v = body * 1.2f + thump * std::exp(-t * 18.0f) * 0.7f;
                break;
            }
            case Synth::Laser: {
                const float hz = (200.0f + 1800.0f * std::exp(-t * 9.0f)) * p;
                v = Square(advance(phase, hz)) * 0.35f * std::exp(-t * 6.0f);
                break;
            }
            case Synth::Plasma: {
                // The pitch wobbles by 30 percent either way, 30 times a second, around a centre
                // that sinks from 600 Hz.
                const float hz = 600.0f * p * (1.0f + 0.3f * std::sin(kTwoPi * 30.0f * t)) * std::exp(-t * 2.0f);
                v = (std::sin(kTwoPi * advance(phase, hz)) + 0.2f * noise.Next()) * std::exp(-t * 5.0f) * 0.6f;
                break;
            }
            case Synth::Hit: {
                const float crack = lp(noise.Next(), 0.3f) * std::exp(-t * 35.0f);
                const float body = std::sin(kTwoPi * advance(phase, (60.0f + 80.0f * std::exp(-t * 30.0f)) * p));
                v = crack * 1.4f + body * std::exp(-t * 25.0f) * 0.8f;
                break;
            }
            case Synth::Growl: {
                // Pitch sways between 65 and 85 Hz while the loudness below pulses between 0.2 and
                // 1 seven times a second. Tone and noise go through separate filters so that each
                // can have its own alpha.
                const float hz = (75.0f + 10.0f * std::sin(kTwoPi * 3.0f * t)) * p;
                const float am = 0.6f + 0.4f * std::sin(kTwoPi * 7.0f * t);
                const float env = std::min(1.0f, t / 0.05f) * std::min(1.0f, (1.0f - u) / 0.25f);
                v = (lp(Saw(advance(phase, hz)), 0.12f) + 0.15f * lp2(noise.Next(), 0.05f)) * am * env;
                break;
            }
            case Synth::Coin: {
                const bool second = t > 0.08f;
                // Time restarts with the second note, so it begins at full level instead of
                // continuing the first one's decay. A sound shorter than 0.08 s stays on the first
                // note.
                const float local = second ? t - 0.08f : t;
                v = Square(advance(phase, (second ? 1319.0f : 988.0f) * p)) * 0.3f * std::exp(-local * (second ? 6.0f : 2.0f));
                break;
            }
            case Synth::Whoosh: {
                // One half sine drives both the filter and the loudness, so the noise is brightest
                // and loudest midway. Noise has no pitch of its own, so the recipe's pitch opens
                // the filter instead.
                const float shape = std::sin(3.14159265f * u);
                v = lp2(lp(noise.Next(), 0.02f + 0.25f * shape * p), 0.3f) * shape * 2.5f;
                break;
            }
            case Synth::Click: {
                v = std::sin(kTwoPi * advance(phase, 2000.0f * p)) * std::exp(-t * 200.0f);
                break;
            }
            case Synth::Footstep: {
                v = lp(noise.Next(), 0.1f) * std::exp(-t * 40.0f) * 1.5f +
                    std::sin(kTwoPi * advance(phase, 80.0f * p)) * std::exp(-t * 30.0f) * 0.5f;
                break;
            }
            case Synth::Reload: {
                // Two mechanical clicks with a short metallic ring each.
                const float second = 0.55f * d;
                // Both clicks share one decay curve by restarting its clock: with d = 1, t = 0.65
                // gives local = 0.1.
                const float local = t < second ? t : t - second;
                const float ring = std::sin(kTwoPi * 2500.0f * p * t) + 0.6f * std::sin(kTwoPi * 3700.0f * p * t);
                v = (lp(noise.Next(), 0.5f) * 0.8f + ring * 0.3f) * std::exp(-local * 45.0f);
                break;
            }
            case Synth::Laugh: {
                // A few "ha"s: a buzzy voice through a soft filter, pulsed.
                const float syllables = 4.0f;
                const float s = u * syllables;
                const float inSyllable = s - std::floor(s);
                // Each syllable sounds for its first 60 percent and is silent for the rest. At u =
                // 0.3, s is 1.2, so the second syllable is a third of the way through its swell,
                // at about 0.87.
                const float env = inSyllable < 0.6f ? std::sin(3.14159265f * inSyllable / 0.6f) : 0.0f;
                const float hz = 210.0f * p * (1.0f - 0.15f * u);
                v = lp(Saw(advance(phase, hz)) + 0.3f * noise.Next(), 0.18f) * env * 1.6f;
                break;
            }
            case Synth::Breath: {
                // The swell is 0 at both ends and 1 in the middle, so the sound also meets itself
                // quietly when looped, where Edges is not applied.
                const float env = 0.5f - 0.5f * std::cos(kTwoPi * u);
                v = lp2(lp(noise.Next(), 0.05f * p), 0.2f) * env * 3.0f;
                break;
            }
            case Synth::Hurt: {
                const float hz = (180.0f + 140.0f * std::exp(-t * 8.0f)) * p;
                const float env = std::min(1.0f, t / 0.01f) * std::min(1.0f, (1.0f - u) / 0.4f);
                v = lp(Saw(advance(phase, hz)), 0.25f) * env;
                break;
            }
            case Synth::Death: {
                // Falls in a straight line from 260 to 80 Hz at pitch 1, together with the
                // loudness, so both reach their lowest point at the end.
                const float hz = (80.0f + 180.0f * (1.0f - u)) * p;
                const float env = std::min(1.0f, t / 0.02f) * (1.0f - u);
                v = (lp(Saw(advance(phase, hz)), 0.2f) + 0.2f * noise.Next()) * env;
                break;
            }
            case Synth::Explosion: {
                const float rumble = std::sin(kTwoPi * advance(phase, 45.0f * p)) * 0.6f;
                // Two filters in series take more treble off than one. The first closes from alpha
                // 0.32 towards 0.02, leaving mostly rumble late in the sound.
                v = (lp2(lp(noise.Next(), 0.3f * std::exp(-t * 4.0f) + 0.02f), 0.5f) * 2.0f + rumble) * std::exp(-t * 3.0f);
                break;
            }
            case Synth::Thud: {
                v = std::sin(kTwoPi * advance(phase, (40.0f + 70.0f * std::exp(-t * 20.0f)) * p)) * std::exp(-t * 15.0f);
                break;
            }
        }
        out[i] = v;
    }
    // Sets the final level, so the multipliers in the cases above matter only for the balance
    // between parts of one sound.
    Normalize(out, 0.8f);
    // A looped sound keeps its ends, since fading them would leave a dip at every repeat.
    if (!r.loop) Edges(out, sampleRate);
    return out;
}

namespace {

// Arrange fills this by position, so adding or moving a field means changing every row there too.
struct Arrangement {
    std::vector<std::vector<int>> chords;  // semitones above the root, one chord per bar
    std::vector<int> scale;                // the key's notes, semitones above the root
    bool drums = false;
    bool heavy = false;
    int arpPerBeat = 2;  // 0: none
    // Bass notes per beat; 0 leaves the bass out.
    int bassPerBeat = 1;
    float padLevel = 0.12f;
    float leadLevel = 0.1f;
    int leadShortest = 1;  // the melody's shortest note, in eighths (ambient songs move slowly)
};

const std::vector<int> kMajor{0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor{0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kPhrygian{0, 1, 3, 5, 7, 8, 10};

Arrangement Arrange(Mood mood) {
    switch (mood) {
        case Mood::Calm: return {{{0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}}, kMajor, false, false, 2, 1, 0.12f, 0.11f, 2};
        case Mood::Ambient: return {{{0, 3, 7}, {8, 12, 15}}, kMinor, false, false, 0, 0, 0.2f, 0.07f, 4};
        case Mood::Bright: return {{{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}}, kMajor, false, false, 4, 1, 0.08f, 0.1f, 1};
        case Mood::Battle: return {{{0, 3, 7}, {10, 14, 17}, {8, 12, 15}, {10, 14, 17}}, kMinor, true, false, 2, 2, 0.08f, 0.09f, 1};
        case Mood::Boss: return {{{0, 3, 7}, {1, 5, 8}, {0, 3, 7}, {6, 10, 13}}, kPhrygian, true, true, 4, 4, 0.1f, 0.08f, 1};
    }
    // Reached only by a value without a case above, so every mood still gets at least one chord,
    // which Compose and RenderSong rely on.
    return {{{0, 4, 7}}, kMajor, false, false, 2, 1, 0.1f, 0.1f, 1};
}

// Adds a note into a looping buffer (the tail wraps to the start, so the loop point is as
// smooth as any other moment). Every note fades in and out over a few milliseconds: a wave that
// starts or stops mid-swing clicks.
template <class Voice>
void AddNote(std::vector<float>& buf, int sampleRate, float start, float length, Voice&& voice) {
    // Start and length are in seconds, and buf must not be empty because of the modulo below. With
    // 1000 samples, a note starting at 900 puts its sample 100 at index 0; a note longer than the
    // buffer overlaps itself. voice gets the time in seconds and the fraction played, once per
    // sample and in order, which voices with a filter or a running phase depend on.
    const auto n = static_cast<std::size_t>(length * static_cast<float>(sampleRate));
    const auto s0 = static_cast<std::size_t>(start * static_cast<float>(sampleRate));
    const float dt = 1.0f / static_cast<float>(sampleRate);
    const float ramp = std::max(1.0f, 0.004f * static_cast<float>(sampleRate));
    for (std::size_t i = 0; i < n; ++i) {
        const float edge = std::min({1.0f, static_cast<float>(i) / ramp, static_cast<float>(n - i) / ramp});
        buf[(s0 + i) % buf.size()] +=
            voice(static_cast<float>(i) * dt, static_cast<float>(i) / static_cast<float>(n)) * edge;
    }
}

// The scale note nearest to `semitone` (both above the root, any octave).
int Snap(int semitone, const std::vector<int>& scale) {
    int best = semitone;
    int bestDistance = 99;
    // Candidates rise and only a strictly closer one wins, so a tie goes to the lower note: 6 in
    // kMajor gives 5, not 7. The octaves searched cover -24 to 47 at most.
    for (int octave = -2; octave <= 3; ++octave) {
        for (const int step : scale) {
            const int candidate = step + 12 * octave;
            const int distance = std::abs(candidate - semitone);
            if (distance < bestDistance) {
                best = candidate;
                bestDistance = distance;
            }
        }
    }
    return best;
}

// Moves `steps` scale notes up or down from `semitone` (which is on the scale).
int StepInScale(int semitone, int steps, const std::vector<int>& scale) {
    int note = semitone;
    const int dir = steps > 0 ? 1 : -1;
    for (int k = 0; k != steps; k += dir) {
        // Walks by semitones until Snap leaves the note unchanged, which marks a scale note. Two
        // steps up from 4 in kMajor pass 5 and end on 7. Zero steps return the note as given.
        // Notes must stay within the octaves Snap searches, or no match is found.
        do {
            note += dir;
        } while (Snap(note, scale) != note);
    }
    return note;
}

struct MelodyNote {
    int eighth = 0;   // start, in eighths from the bar's start
    int length = 1;   // in eighths
    int semitone = 0; // above the root
};

// One motif bar (a rhythm and a contour), sung over every chord, with the phrase's last bar
// landing on the chord's root: repetition over moving harmony is what makes a loop hummable.
std::vector<std::vector<MelodyNote>> Compose(const Arrangement& a, int bars, Noise& noise) {
    // Gives 0 to n - 1. The 0.999 keeps a draw of exactly 1 from returning n.
    const auto random = [&](int n) { return static_cast<int>((noise.Next() * 0.5f + 0.5f) * static_cast<float>(n) * 0.999f); };
    // Rhythm: lengths in eighths filling the bar, with a rest now and then.
    std::vector<std::pair<int, int>> rhythm;  // (start, length)
    // Lengths are multiples of leadShortest: 1 to 3 eighths when it is 1, and 4 or 8 when it is 4.
    // The last one is cut to fit the bar. The first slot is never a rest, so the rhythm always has
    // a note on the strong beat.
    for (int at = 0; at < 8;) {
        int length = a.leadShortest * (1 + random(a.leadShortest >= 4 ? 2 : 3));
        length = std::min(length, 8 - at);
        if (random(5) != 0 || at == 0) rhythm.emplace_back(at, length);
        at += length;
    }
    // Scale steps from the previous note: one contour per four-bar phrase, alternating, so a
    // long song answers its opening phrase instead of repeating it.
    std::array<std::vector<int>, 2> contours;
    for (std::vector<int>& contour : contours) {
        for (std::size_t k = 0; k < rhythm.size(); ++k) contour.push_back(random(5) - 2);
    }
    std::vector<std::vector<MelodyNote>> out(static_cast<std::size_t>(bars));
    int previous = 5 + a.chords.front().front();
    for (int bar = 0; bar < bars; ++bar) {
        const std::vector<int>& chord = a.chords[static_cast<std::size_t>(bar) % a.chords.size()];
        // The fourth bar of each phrase: bars 3, 7, 11 and so on.
        const bool cadence = bar % 4 == 3;
        const std::vector<int>& contour = contours[static_cast<std::size_t>(bar / 4) % 2];
        for (std::size_t k = 0; k < rhythm.size(); ++k) {
            const auto [start, length] = rhythm[k];
            int note = 0;
            if (k == 0) {
                // Strong beat: the chord tone nearest the line so far.
                note = chord[0];
                // With previous = 5 and chord 0, 4, 7, the choice moves from 0 to 4, one semitone
                // away; 7 is two away and loses.
                for (const int c : chord) {
                    for (const int octave : {-12, 0, 12}) {
                        if (std::abs(c + octave - previous) < std::abs(note - previous)) note = c + octave;
                    }
                }
            } else {
                note = StepInScale(Snap(previous, a.scale), contour[k], a.scale);
            }
            // Keeps the line within an octave and a half, however far the contour pulls it.
            note = std::clamp(note, 0, 17);
            if (cadence && k + 1 == rhythm.size()) note = chord[0] % 12;
            // A chord tone can lie off the scale, as 6 does in kPhrygian, where it is stored as 5.
            // previous keeps the unsnapped value and is snapped before the next step.
            out[static_cast<std::size_t>(bar)].push_back(MelodyNote{start, length, Snap(note, a.scale)});
            previous = note;
        }
    }
    return out;
}

}  // namespace

std::vector<float> RenderSong(const SongRecipe& r, int sampleRate) {
    const Arrangement a = Arrange(r.mood);
    // Seconds per beat, so tempo must be above zero. At 120, four bars of four beats last 8 s, or
    // 352800 samples at 44100 Hz.
    const float beat = 60.0f / r.tempo;
    const int bars = std::max(1, r.bars);
    const auto total = static_cast<std::size_t>(static_cast<float>(bars) * 4.0f * beat * static_cast<float>(sampleRate));
    // At least one sample, because AddNote takes positions modulo the size.
    std::vector<float> buf(std::max<std::size_t>(total, 1), 0.0f);
    Noise noise(Seed(r.name));
    const auto root = static_cast<float>(r.root);
    // Composing before any drum is rendered means the melody takes the first draws, so changes to
    // the drums leave the tune alone.
    const std::vector<std::vector<MelodyNote>> melody = Compose(a, bars, noise);
    // Registers: the melody sits in the octave above middle C whatever the key, and the arpeggio
    // an octave below it, so a high key never turns shrill nor a low one muddy.
    float leadBase = root + 12.0f;
    while (leadBase > 72.0f) leadBase -= 12.0f;
    while (leadBase < 60.0f) leadBase += 12.0f;
    // The shifts are whole octaves, which keeps the key: root 62 gives 74, lowered to 62 for the
    // lead and 50 here.
    const float arpBase = leadBase - 12.0f;

    for (int bar = 0; bar < bars; ++bar) {
        const std::vector<int>& chord = a.chords[static_cast<std::size_t>(bar) % a.chords.size()];
        const float barStart = static_cast<float>(bar) * 4.0f * beat;
        // Pad: soft detuned saws held through the bar and into the next, where they cross-fade
        // with its chord; a pad that faded out before each bar line left a hole at every one.
        for (const int step : chord) {
            const float hz = MidiToHz(root + static_cast<float>(step));
            LowPass lp;
            // The extra quarter bar is exactly a fifth of the note, the same share env uses for
            // each fade. The old chord therefore fades out just while the next fades in, and the
            // last bar's tail does so over the first bar.
            AddNote(buf, sampleRate, barStart, 4.0f * beat * 1.25f, [&](float t, float u) {
                const float env = std::min(1.0f, u / 0.2f) * std::min(1.0f, (1.0f - u) / 0.2f);
                // The second saw is half a percent sharp: 220 Hz against 221.1 Hz beats about once
                // a second, which makes the pad shimmer.
                const float s = Saw(hz * t) + Saw(hz * 1.005f * t);
                return lp(s, 0.05f) * env * a.padLevel;
            });
        }
        // Bass on the chord's root.
        if (a.bassPerBeat > 0) {
            const float hz = MidiToHz(root - 12.0f + static_cast<float>(chord[0]));
            const float len = beat / static_cast<float>(a.bassPerBeat);
            for (int k = 0; k < 4 * a.bassPerBeat; ++k) {
                // Stopping at 95 percent leaves a small gap, so repeated notes on one pitch stay
                // distinct.
                AddNote(buf, sampleRate, barStart + static_cast<float>(k) * len, len * 0.95f, [&](float t, float u) {
                    const float wave = a.heavy ? Saw(hz * t) * 0.6f : Triangle(hz * t);
                    return wave * std::exp(-u * 3.0f) * 0.35f;
                });
            }
        }
        // Arpeggio through the chord an octave up.
        if (a.arpPerBeat > 0) {
            const float len = beat / static_cast<float>(a.arpPerBeat);
            for (int k = 0; k < 4 * a.arpPerBeat; ++k) {
                // The pattern restarts in each bar: eight notes over a three-note chord play tones
                // 0, 1, 2, 0, 1, 2, 0, 1.
                const float hz = MidiToHz(arpBase + static_cast<float>(chord[static_cast<std::size_t>(k) % chord.size()]));
                LowPass lp;
                AddNote(buf, sampleRate, barStart + static_cast<float>(k) * len, len, [&](float t, float u) {
                    return lp(Square(hz * t), 0.2f) * std::exp(-u * 5.0f) * 0.06f;
                });
            }
        }
        // Lead: a soft triangle with a late vibrato, an octave above the chords.
        for (const MelodyNote& m : melody[static_cast<std::size_t>(bar)]) {
            const float hz = MidiToHz(leadBase + static_cast<float>(m.semitone));
            const float len = static_cast<float>(m.length) * beat * 0.5f;
            float phase = 0.0f;
            const float dt = 1.0f / static_cast<float>(sampleRate);
            AddNote(buf, sampleRate, barStart + static_cast<float>(m.eighth) * beat * 0.5f, len * 0.92f, [&, hz](float t, float u) {
                // Vibrato grows to 0.4 percent over the first 0.3 s, so short notes stay almost
                // straight. As it changes the frequency, the phase below is summed per sample.
                const float vibrato = 1.0f + 0.004f * std::min(1.0f, t / 0.3f) * std::sin(kTwoPi * 5.5f * t);
                phase += hz * vibrato * dt;
                phase -= std::floor(phase);
                // Attacks in 20 ms, settles towards 75 percent and releases over the last quarter.
                const float env = std::min(1.0f, t / 0.02f) * (0.75f + 0.25f * std::exp(-t * 6.0f)) * std::min(1.0f, (1.0f - u) / 0.25f);
                return (Triangle(phase) * 0.8f + std::sin(kTwoPi * 2.0f * phase) * 0.2f) * env * a.leadLevel * 3.2f;
            });
        }
        // Drums: kick on every beat, snare on two and four, hats on the eighths.
        if (a.drums) {
            for (int k = 0; k < 4; ++k) {
                const float at = barStart + static_cast<float>(k) * beat;
                // Drum lengths are in seconds, so a hit sounds the same at any tempo. The pitch
                // starts at 135 Hz and drops quickly.
                AddNote(buf, sampleRate, at, 0.18f, [&](float t, float u) {
                    const float hz = 45.0f + 90.0f * std::exp(-t * 30.0f);
                    return std::sin(kTwoPi * hz * t) * (1.0f - u) * (a.heavy ? 0.8f : 0.6f);
                });
                if (k % 2 == 1) {
                    AddNote(buf, sampleRate, at, 0.15f, [&](float t, float u) {
                        return (noise.Next() * 0.5f + std::sin(kTwoPi * 180.0f * t) * 0.2f) * (1.0f - u) * std::exp(-t * 20.0f);
                    });
                }
                for (int h = 0; h < 2; ++h) {
                    LowPass lp;
                    AddNote(buf, sampleRate, at + static_cast<float>(h) * beat * 0.5f, 0.04f, [&](float, float u) {
                        const float n = noise.Next();
                        // Taking the low-passed noise away from the noise leaves the treble. Both
                        // terms must use the same draw, hence n.
                        return (n - lp(n, 0.3f)) * (1.0f - u) * 0.15f;
                    });
                }
            }
        }
    }
    // Runs once over the finished mix, so the part levels above set only the balance between
    // instruments.
    Normalize(buf, 0.9f);
    return buf;
}

}  // namespace Engine
