/*
 * Passes the music and sound levels to the audio system, taking music first and sound second; both
 * are floats, so swapped arguments would still compile.
 */
#include "economy/music/music_volumes.h"

#include "platform/audio/audio.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

void ApplyVolumes(Engine::AudioSystem& audio, float music, float sound) {
    audio.SetMasterVolume(sound);
    audio.SetPlaylistMasterVolume(music);
}

void ApplyStoredVolumes(Engine::AudioSystem& audio) {
    const GlobalDataController* game = GlobalDataController::Instance;
    if (game == nullptr) return;
    ApplyVolumes(audio, game->MusicValue(), game->SoundValue());
}

}  // namespace VeldmarkStudio::Brannock
