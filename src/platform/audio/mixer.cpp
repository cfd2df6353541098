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
    written_.samples = count > 0 ? samples : nullptr;
    written_.count = written_.samples != nullptr ? count : 0;
    written_.loop = loop;
    ++written_.song;
    PublishMusic();
}

void AudioMixer::SetMusicGain(float gain) {
    written_.gain = gain;
    PublishMusic();
}

void AudioMixer::SetMusicPaused(bool paused) {
    written_.paused = paused;
    PublishMusic();
}

void AudioMixer::PublishMusic() {
    slots_[back_] = written_;
    back_ = shared_.exchange(back_ | kFresh, std::memory_order_acq_rel) & ~kFresh;
}

void AudioMixer::TakeMusic() {
    if ((shared_.load(std::memory_order_relaxed) & kFresh) == 0) return;
    front_ = shared_.exchange(front_, std::memory_order_acq_rel) & ~kFresh;
    const MusicState& next = slots_[front_];
    if (next.song != music_.song) musicPosition_ = 0;
    music_ = next;
}

void AudioMixer::StopAll() {
    for (Voice& v : voices_) v.active = false;
    const float gain = written_.gain;
    const bool paused = written_.paused;
    const std::uint32_t song = written_.song + 1;
    slots_.fill(MusicState{});
    shared_.store(1, std::memory_order_release);
    back_ = 0;
    front_ = 2;
    written_ = MusicState{nullptr, 0, song, gain, true, paused};
    music_ = written_;
    musicPosition_ = 0;
}

namespace {
// Adds `count` samples of `src`, scaled by a gain ramping from g0 by `step` per sample, onto every
// channel of `out`. Locals only, so the compiler keeps the loop in registers and vectorises it.
void AddRamped(float* out, std::size_t channels, const float* src, std::size_t count, float g0, float step) {
    if (channels == 1) {
        for (std::size_t i = 0; i < count; ++i) out[i] += src[i] * (g0 + step * static_cast<float>(i));
        return;
    }
    if (channels == 2) {
        for (std::size_t i = 0; i < count; ++i) {
            const float v = src[i] * (g0 + step * static_cast<float>(i));
            out[2 * i] += v;
            out[2 * i + 1] += v;
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const float v = src[i] * (g0 + step * static_cast<float>(i));
        for (std::size_t c = 0; c < channels; ++c) out[i * channels + c] += v;
    }
}

// Plays `n` frames of a sound from `position`, wrapping when it loops; returns false once a
// one-shot has run out.
bool PlayInto(float* out, std::size_t ch, std::size_t n, const float* samples, std::size_t count, std::size_t& position,
              bool loop, float g0, float g1) {
    if (samples == nullptr || count == 0) return false;  // an empty loop would never end the block
    const float step = (g1 - g0) / static_cast<float>(n);
    std::size_t done = 0;
    while (done < n) {
        if (position >= count) {
            if (!loop) return false;
            position = 0;
        }
        const std::size_t run = std::min(n - done, count - position);
        AddRamped(out + done * ch, ch, samples + position, run, g0 + step * static_cast<float>(done), step);
        position += run;
        done += run;
    }
    if (position >= count && !loop) return false;
    return true;
}
}  // namespace

void AudioMixer::Mix(float* out, int frames, int channels) {
    const auto n = static_cast<std::size_t>(std::max(frames, 0));
    const auto ch = static_cast<std::size_t>(std::max(channels, 1));
    std::fill(out, out + n * ch, 0.0f);
    if (n == 0) return;

    // Gains ramp across the block, so fades and mutes never click.
    for (Voice& v : voices_) {
        if (!v.active) continue;
        const auto bus = static_cast<std::size_t>(v.bus);
        const float g0 = busGainHeard_[bus] * masterHeard_ * v.gain;
        const float g1 = busGain_[bus] * master_ * v.gain;
        std::size_t position = v.position;
        v.active = PlayInto(out, ch, n, v.samples, v.count, position, v.loop, g0, g1);
        v.position = position;
    }
    TakeMusic();
    if (music_.samples != nullptr && !music_.paused) {
        std::size_t position = musicPosition_;
        if (!PlayInto(out, ch, n, music_.samples, music_.count, position, music_.loop, musicGainHeard_, music_.gain)) {
            position = music_.count;
        }
        musicPosition_ = position;
        musicGainHeard_ = music_.gain;
    }
    busGainHeard_ = busGain_;
    masterHeard_ = master_;
    // A soft limit keeps a crowd of hits from clipping harshly. Every channel carries the same
    // signal, so the limit is worked out once per frame.
    for (std::size_t i = 0; i < n; ++i) {
        const float limited = std::tanh(out[i * ch]);
        for (std::size_t c = 0; c < ch; ++c) out[i * ch + c] = limited;
    }
}

}  // namespace Engine
