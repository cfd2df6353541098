#pragma once
// The player's music and sound volumes, as the audio manager hears them.
namespace Engine {
class AudioSystem;
}

namespace VeldmarkStudio::Brannock {

// Effects follow `sound` (the master volume), music follows `music` (the playlist master volume).
void ApplyVolumes(Engine::AudioSystem& audio, float music, float sound);
// Applies the volumes stored in the game record; without a game state the volumes stay as they are.
void ApplyStoredVolumes(Engine::AudioSystem& audio);

}  // namespace VeldmarkStudio::Brannock
