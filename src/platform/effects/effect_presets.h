#pragma once
// Ready settings for the game's effect kinds, so a template can say "this is blood" in one call.
// Every kind is a short non-looping burst (the dust and the blood fountain loop) whose particles
// outlive its cycle, so an effect restarted with Clear, Simulate(main.duration), Play still shows
// its particles at once.
#include <cstdint>
#include <string_view>

namespace Engine {

class ParticleSystem;

enum class EffectPreset : std::uint8_t {
    MuzzleFlare,
    BulletShell,
    Impact,
    BloodDrop,
    BloodFountain,
    Spark,
    Explosion,
    GroundDust,
    Footstep,
};

// Overwrites the system's modules with the preset's settings.
void ConfigureEffect(ParticleSystem& system, EffectPreset preset);
// The preset named exactly like its enumerator ("MuzzleFlare", "BloodDrop", ...); false if none.
[[nodiscard]] bool EffectPresetFromName(std::string_view name, EffectPreset& out);

}  // namespace Engine
