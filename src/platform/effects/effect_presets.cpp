/*
 * Holds a constant table of particle settings, one row per effect kind, with two ways into it.
 * ConfigureEffect copies a row over a system's modules, and EffectPresetFromName turns a row's
 * name into its enumerator. Both use the enumerator's value as the row index, so the rows must
 * stay in the order of EffectPreset. Configuring does not start the system.
 */
#include "platform/effects/effect_presets.h"

#include "platform/effects/particle_system.h"

namespace Engine {

namespace {

// Rows are filled by position, so a field added or moved here has to be added or moved in the
// whole table.
struct Preset {
    std::string_view name;
    float duration;
    bool loop;
    ParticleRange lifetime;
    ParticleRange speed;
    ParticleRange size;
    // A range from which a particle picks its start colour, not a change over its life: an
    // explosion mixes flame-coloured and smoke-coloured particles from the start.
    ParticleColorRange color;
    // Multiplies normal gravity; the negative value of GroundDust makes it drift upwards.
    float gravity;
    ParticleSystemShapeType shape;
    // Read for cones only, so the sphere and hemisphere rows leave it at 0.
    float angle;
    float radius;
    float rate;
    // Particles released at the start of a cycle; 0 adds no burst and leaves emission to the rate.
    int burst;
    // Must leave room for the particles alive together. BloodFountain emits 30 a second that live
    // up to 1 s, so about 30 are alive, within its 40.
    int capacity;
    // Factor on the start size, reached linearly at the end of life: an Impact spark of 0.1
    // shrinks to 0.025.
    float endSize;
    float endAlpha;
    // Share of the speed lost per second, applied step by step: 4 over a 0.02 s step keeps 0.92 of
    // it.
    float drag;
};

constexpr Color kFlame{1.0f, 0.78f, 0.35f, 1.0f};
constexpr Color kFlameDeep{1.0f, 0.45f, 0.1f, 1.0f};
constexpr Color kBlood{0.55f, 0.02f, 0.02f, 1.0f};
constexpr Color kBloodDark{0.3f, 0.0f, 0.0f, 1.0f};
constexpr Color kDust{0.55f, 0.5f, 0.42f, 0.8f};
constexpr Color kDustLight{0.7f, 0.66f, 0.58f, 0.6f};
constexpr Color kBrass{0.85f, 0.65f, 0.25f, 1.0f};
constexpr Color kSpark{1.0f, 0.95f, 0.6f, 1.0f};
constexpr Color kSmoke{0.25f, 0.23f, 0.22f, 0.8f};

// An impact is a spray of sparks off the struck surface, gone in a quarter second: strong drag
// keeps the spray within about half a unit, the size of a body part, and the sparks shrink as
// they cool instead of swelling into a blot over the target.
constexpr Preset kPresets[] = {
    //  name            dur   loop  lifetime      speed         size          colour                  grav  shape                               angle radius rate  burst cap  endSize endAlpha drag
    {"MuzzleFlare",   0.05f, false, {0.08f, 0.12f}, {1.0f, 2.0f}, {0.3f, 0.5f}, {kFlame, kFlameDeep},   0.0f, ParticleSystemShapeType::Cone,      15.0f, 0.02f, 0.0f,  6,  8,  1.6f, 0.0f, 0.0f},
    {"BulletShell",   0.05f, false, {1.0f, 1.2f},   {1.5f, 2.5f}, {0.05f},      {kBrass},               1.0f, ParticleSystemShapeType::Cone,      20.0f, 0.0f,  0.0f,  1,  2,  1.0f, 1.0f, 0.0f},
    {"Impact",        0.05f, false, {0.12f, 0.28f}, {2.5f, 6.0f}, {0.06f, 0.14f}, {kSpark, kFlame},     0.6f, ParticleSystemShapeType::Cone,      40.0f, 0.03f, 0.0f, 12, 16,  0.25f, 0.0f, 4.0f},
    {"BloodDrop",     0.05f, false, {0.4f, 0.8f},   {1.5f, 4.0f}, {0.06f, 0.15f}, {kBlood, kBloodDark}, 1.0f, ParticleSystemShapeType::Cone,      30.0f, 0.05f, 0.0f, 14, 20,  0.8f, 0.6f, 0.0f},
    {"BloodFountain", 1.0f,  true,  {0.6f, 1.0f},   {2.0f, 3.5f}, {0.08f, 0.16f}, {kBlood, kBloodDark}, 1.0f, ParticleSystemShapeType::Cone,      15.0f, 0.05f, 30.0f, 0, 40,  0.8f, 0.5f, 0.0f},
    {"Spark",         0.05f, false, {0.3f, 0.6f},   {4.0f, 9.0f}, {0.03f, 0.07f}, {kSpark},             0.8f, ParticleSystemShapeType::Sphere,     0.0f, 0.1f,  0.0f, 24, 32,  0.3f, 0.0f, 1.5f},
    {"Explosion",     0.1f,  false, {0.6f, 1.2f},   {3.0f, 8.0f}, {0.6f, 1.4f}, {kFlame, kSmoke},       0.0f, ParticleSystemShapeType::Sphere,     0.0f, 0.5f,  0.0f, 40, 48,  2.2f, 0.0f, 2.0f},
    {"GroundDust",    0.1f,  false, {0.8f, 1.5f},   {0.5f, 1.5f}, {0.4f, 0.9f}, {kDust, kDustLight},   -0.05f, ParticleSystemShapeType::Hemisphere, 0.0f, 0.3f,  0.0f, 16, 24,  2.0f, 0.0f, 1.0f},
    {"Footstep",      0.05f, false, {0.4f, 0.7f},   {0.3f, 0.8f}, {0.15f, 0.3f}, {kDust, kDustLight},   0.0f, ParticleSystemShapeType::Hemisphere, 0.0f, 0.15f, 0.0f,  5,  8,  1.8f, 0.0f, 1.0f},
};

}  // namespace

void ConfigureEffect(ParticleSystem& system, EffectPreset preset) {
    // The index is not checked, so the preset has to be one of the enumerators.
    const Preset& p = kPresets[static_cast<int>(preset)];
    system.main.duration = p.duration;
    system.main.loop = p.loop;
    system.main.startDelay = 0.0f;
    system.main.startLifetime = p.lifetime;
    system.main.startSpeed = p.speed;
    system.main.startSize = p.size;
    system.main.startColor = p.color;
    system.main.gravityModifier = p.gravity;
    system.main.simulationSpeed = 1.0f;
    // Effects stay where they were spawned when their object moves on (a recycled copy).
    system.main.simulationSpace = ParticleSystemSimulationSpace::World;
    // Sets the limit only; the particle buffer is resized by the next Play, Simulate or Step.
    system.main.maxParticles = p.capacity;
    system.emission.enabled = true;
    system.emission.rateOverTime = p.rate;
    // Without this, configuring a system again would add a second burst to the first.
    system.emission.bursts.clear();
    if (p.burst > 0) system.emission.bursts.push_back({0.0f, p.burst});
    system.shape.enabled = true;
    system.shape.shapeType = p.shape;
    system.shape.angle = p.angle;
    system.shape.radius = p.radius;
    system.overLifetime.endSizeMultiplier = p.endSize;
    system.overLifetime.endAlphaMultiplier = p.endAlpha;
    system.overLifetime.drag = p.drag;
}

// The match is exact, case included, and `out` is left untouched when there is none.
bool EffectPresetFromName(std::string_view name, EffectPreset& out) {
    for (int i = 0; i < static_cast<int>(sizeof(kPresets) / sizeof(kPresets[0])); ++i) {
        if (kPresets[i].name == name) {
            out = static_cast<EffectPreset>(i);
            return true;
        }
    }
    return false;
}

}  // namespace Engine
