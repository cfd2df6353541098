#pragma once
// Synthesised sounds and songs: every sound the game makes is generated from a small recipe,
// so the game needs no recorded audio. Mono samples in -1..1 at the given rate.
#include <vector>

#include "platform/audio/audio_content.h"

namespace Engine {

// One sound group's samples (its duration long; loopable when the recipe loops).
[[nodiscard]] std::vector<float> RenderSound(const SoundRecipe& recipe, int sampleRate);
// One pass of a song; the end runs seamlessly into the start.
[[nodiscard]] std::vector<float> RenderSong(const SongRecipe& recipe, int sampleRate);

}  // namespace Engine
