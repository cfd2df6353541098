#pragma once
// Sums the playing voices and the music into the output. The audio thread calls Mix; the main
// thread changes voices and gains only while the device is locked (AudioDevice::Lock), or freely
// when no device runs. The music is handed over without a lock: the main thread publishes whole
// music states through a triple buffer and Mix takes the newest, so switching songs during play
// never waits for the audio thread. Nothing here allocates.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Engine {

class AudioMixer {
public:
    static constexpr int kVoices = 32;
    static constexpr int kBuses = 32;

    AudioMixer() {
        busGain_.fill(1.0f);
        busGainHeard_.fill(1.0f);
    }

    // Starts `samples` (owned by the caller, kept alive while playing) in voice `slot`.
    void Play(int slot, const float* samples, std::size_t count, float gain, int bus, bool loop);
    void Stop(int slot);
    [[nodiscard]] bool Playing(int slot) const;
    void SetBusGain(int bus, float gain);
    void SetMasterGain(float gain) { master_ = gain; }
    // The music loop (nullptr for none); it restarts from its beginning. The samples must stay
    // alive until StopAll (under the device lock) or until another song has been heard.
    void SetMusic(const float* samples, std::size_t count, bool loop);
    // These three never block: they publish to the audio thread (main thread only).
    void SetMusicGain(float gain);
    void SetMusicPaused(bool paused);
    // Stops voices and music and forgets every published music state (under the device lock, or
    // with no device running), so no sample pointer handed over before it is used afterwards.
    void StopAll();

    // Writes `frames` interleaved frames of `channels` floats (the same signal on every channel).
    void Mix(float* out, int frames, int channels);

private:
    struct Voice {
        const float* samples = nullptr;
        std::size_t count = 0;
        std::size_t position = 0;
        float gain = 0.0f;
        int bus = 0;
        bool loop = false;
        bool active = false;
    };
    std::array<Voice, kVoices> voices_{};
    std::array<float, kBuses> busGain_{};
    std::array<float, kBuses> busGainHeard_{};  // last block's gains, ramped toward busGain_
    float master_ = 1.0f;
    float masterHeard_ = 1.0f;
    struct MusicState {
        const float* samples = nullptr;
        std::size_t count = 0;
        std::uint32_t song = 0;  // changes with every SetMusic: the audio thread starts over
        float gain = 1.0f;
        bool loop = true;
        bool paused = false;
    };
    void PublishMusic();
    void TakeMusic();

    // Triple buffer: the writer fills slots_[back_], swaps it into shared_ (marked fresh); the
    // reader swaps fresh ones out into front_. Each side owns its slot; only shared_ is atomic.
    static constexpr unsigned kFresh = 4;
    std::array<MusicState, 3> slots_{};
    std::atomic<unsigned> shared_{1};
    unsigned back_ = 0;   // main thread
    unsigned front_ = 2;  // audio thread
    MusicState written_;  // main thread: the state last published

    MusicState music_;    // audio thread: what is heard
    std::size_t musicPosition_ = 0;
    float musicGainHeard_ = 0.0f;
};

}  // namespace Engine
