#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void AudioMixer::Play(int slot, const float* samples, std::size_t count, float gain, int bus, bool loop) {
    if (slot < 0 || slot >= kVoices || samples == nullptr || count == 0) return;
    Voice& v = voices_[static_cast<std::size_t>(slot)];
    v = Voice{samples, count, 0, gain, std::clamp(bus, 0, kBuses - 1), loop, true};
}

void AudioMixer::Stop(int slot) {
    if (slot >= 0 && slot < kVoices) voices_[static_cast<std::size_t>(slot)].active = false;
}

bool AudioMixer::Playing(int slot) const {
    return slot >= 0 && slot < kVoices && voices_[static_cast<std::size_t>(slot)].active;
}

void AudioMixer::SetBusGain(int bus, float gain) {
    if (bus >= 0 && bus < kBuses) busGain_[static_cast<std::size_t>(bus)] = gain;
}

void AudioMixer::SetMusic(const float* samples, std::size_t count, bool loop) {
    music_ = samples;
    musicCount_ = samples != nullptr ? count : 0;
    musicPosition_ = 0;
    musicLoop_ = loop;
}

void AudioMixer::StopAll() {
    for (Voice& v : voices_) v.active = false;
    music_ = nullptr;
    musicCount_ = 0;
}

void AudioMixer::Mix(float* out, int frames, int channels) {
    const auto n = static_cast<std::size_t>(std::max(frames, 0));
    const auto ch = static_cast<std::size_t>(std::max(channels, 1));
    std::fill(out, out + n * ch, 0.0f);
    if (n == 0) return;
    const float inv = 1.0f / static_cast<float>(n);

    // Gains ramp across the block, so fades and mutes never click.
    for (Voice& v : voices_) {
        if (!v.active) continue;
        const auto bus = static_cast<std::size_t>(v.bus);
        const float g0 = busGainHeard_[bus] * masterHeard_ * v.gain;
        const float g1 = busGain_[bus] * master_ * v.gain;
        for (std::size_t i = 0; i < n; ++i) {
            if (v.position >= v.count) {
                if (!v.loop) {
                    v.active = false;
                    break;
                }
                v.position = 0;
            }
            const float g = g0 + (g1 - g0) * static_cast<float>(i) * inv;
            const float s = v.samples[v.position++] * g;
            for (std::size_t c = 0; c < ch; ++c) out[i * ch + c] += s;
        }
    }
    if (music_ != nullptr && !musicPaused_) {
        const float g0 = musicGainHeard_;
        const float g1 = musicGain_;
        for (std::size_t i = 0; i < n; ++i) {
            if (musicPosition_ >= musicCount_) {
                if (!musicLoop_) break;
                musicPosition_ = 0;
            }
            const float s = music_[musicPosition_++] * (g0 + (g1 - g0) * static_cast<float>(i) * inv);
            for (std::size_t c = 0; c < ch; ++c) out[i * ch + c] += s;
        }
        musicGainHeard_ = g1;
    }
    busGainHeard_ = busGain_;
    masterHeard_ = master_;
    // A soft limit keeps a crowd of hits from clipping harshly.
    for (std::size_t i = 0; i < n * ch; ++i) out[i] = std::tanh(out[i]);
}

}  // namespace Engine
