#pragma once
// Sums the playing voices and the music into the output. The audio thread calls Mix; the main
// thread changes voices, gains and music only while the device is locked (AudioDevice::Lock),
// or freely when no device runs. Nothing here allocates.
#include <array>
#include <cstddef>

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
    // The music loop (nullptr for none); it restarts from its beginning.
    void SetMusic(const float* samples, std::size_t count, bool loop);
    void SetMusicGain(float gain) { musicGain_ = gain; }
    void SetMusicPaused(bool paused) { musicPaused_ = paused; }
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
    const float* music_ = nullptr;
    std::size_t musicCount_ = 0;
    std::size_t musicPosition_ = 0;
    bool musicLoop_ = true;
    float musicGain_ = 1.0f;
    float musicGainHeard_ = 0.0f;
    bool musicPaused_ = false;
};

}  // namespace Engine
