#pragma once
// The sound card, through SDL audio: a callback on SDL's audio thread pulls from the mixer.
// Opened only when asked (a windowed game); headless runs and --mute never open it. An offline
// output mixes exactly like the card but only when pulled, for tools and tests that listen.
#include <string>

namespace Engine {

class AudioMixer;

class AudioDevice {
public:
    explicit AudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
    ~AudioDevice() { Close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default output; false (with lastError()) when there is none.
    bool Open(int sampleRate = 44100);
    // An output without a sound card: nothing plays until Pull asks for samples.
    void OpenOffline(int sampleRate, int channels);
    // Mixes `frames` interleaved frames into `out` (offline outputs only; silence otherwise).
    void Pull(float* out, int frames);
    void Close();
    [[nodiscard]] bool isOpen() const { return device_ != 0 || offline_; }
    [[nodiscard]] bool isOffline() const { return offline_; }
    [[nodiscard]] int channels() const { return channels_; }
    [[nodiscard]] int sampleRate() const { return sampleRate_; }
    [[nodiscard]] const std::string& lastError() const { return lastError_; }
    // Keeps the audio thread out of the mixer while the main thread changes it.
    void Lock();
    void Unlock();

private:
    static void Callback(void* self, unsigned char* stream, int bytes);

    AudioMixer& mixer_;
    unsigned int device_ = 0;
    int sampleRate_ = 44100;
    int channels_ = 2;
    bool initialisedSubsystem_ = false;
    bool offline_ = false;
    std::string lastError_;
};

}  // namespace Engine
