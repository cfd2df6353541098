/*
 * Opens and closes sound output for a world when audio is built in; otherwise opening reports
 * false and closing does nothing.
 */
#include "platform/render/audio_hook.h"

#if defined(BRANNOCK_RENDER_HAS_AUDIO)
#include "platform/audio/audio.h"
#endif
#include "platform/runtime/world.h"

namespace Engine::RenderDetail {

#if defined(BRANNOCK_RENDER_HAS_AUDIO)
bool OpenAudioDevice(World& world) {
    // AudioSystem is looked up through the current world, so the switch must come first; it is not
    // undone here.
    world.MakeCurrent();
    return AudioSystem::Current().OpenDevice();
}

void CloseAudioDevice(World& world) {
    world.MakeCurrent();
    if (AudioSystem* audio = AudioSystem::CurrentOrNull()) audio->CloseDevice();
}
#else
bool OpenAudioDevice(World& /*world*/) { return false; }
void CloseAudioDevice(World& /*world*/) {}
#endif

}  // namespace Engine::RenderDetail
