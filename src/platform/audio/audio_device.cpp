/*
 * Connects a mixer to whoever listens, in one of two modes. Open starts an SDL device whose
 * callback asks the mixer for interleaved float frames on SDL's audio thread; OpenOffline starts
 * no device, and the mixing happens inside Pull on the caller's thread. Entering either mode goes
 * through Close, which drops the other one. Both size their blocks by channels_.
 */
#include "platform/audio/audio_device.h"

#include <algorithm>
#include <cstddef>

#include <SDL.h>

#include "platform/audio/mixer.h"

namespace Engine {

bool AudioDevice::Open(int sampleRate) {
    // A device that is already open is kept as it is, even when another rate is asked for; Close
    // it first to change the rate.
    if (device_ != 0) return true;
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        lastError_ = SDL_GetError();
        return false;
    }
    initialisedSubsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Rate and channel count may differ from the request; SDL converts the format.
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (id == 0) {
        lastError_ = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialisedSubsystem_ = false;
        return false;
    }
    device_ = id;
    sampleRate_ = have.freq;
    channels_ = have.channels;
    // SDL opens a device paused, so the callback first runs after this line, when channels_
    // already holds the count it divides by.
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void AudioDevice::OpenOffline(int sampleRate, int channels) {
    Close();
    offline_ = true;
    sampleRate_ = sampleRate > 0 ? sampleRate : 22050;
    channels_ = channels > 0 ? channels : 1;
}

void AudioDevice::Pull(float* out, int frames) {
    if (frames <= 0) return;
    if (!offline_) {
        std::fill(out, out + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_), 0.0f);
        return;
    }
    mixer_.Mix(out, frames, channels_);
}

void AudioDevice::Close() {
    offline_ = false;
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (initialisedSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialisedSubsystem_ = false;
    }
}

void AudioDevice::Lock() {
    if (device_ != 0) SDL_LockAudioDevice(device_);
}

void AudioDevice::Unlock() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void AudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    // For stereo, 8192 bytes / 4 / 2 gives 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / device->channels_;
    device->mixer_.Mix(reinterpret_cast<float*>(stream), frames, device->channels_);
}

}  // namespace Engine
