#include "economy/music/audio_delay.h"

#include <cstdio>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/ui/text.h"

namespace VeldmarkStudio::Brannock {

void AudioDelay::Awake() {
    if (audio == nullptr) audio = &Engine::AudioSystem::Current();
}

void AudioDelay::Update() {
    elapsedTime += Engine::Time::deltaTime();
    if (text == nullptr) return;
    // Formatted into a fixed buffer: the readout runs every frame and must not allocate.
    const int n = std::snprintf(shown.data(), shown.size(), "%.2f", static_cast<double>(elapsedTime));
    if (n > 0) text->SetText(std::string_view(shown.data(), static_cast<std::size_t>(n)));
}

}  // namespace VeldmarkStudio::Brannock
