#pragma once
// CPU particles for short effects (muzzle flares, impacts, blood, explosions, dust, footsteps).
// Each system keeps its live particles in a buffer of fixed capacity (main.maxParticles, sized when
// the system starts or the capacity changes), so playing allocates nothing per frame; emission
// beyond the capacity is dropped. The EffectsSystem steps every enabled system on an active object
// once per frame with scaled time; Play, Stop, Clear and Simulate also work on inactive objects.
// Simulate(t) fast-forwards in fixed 0.02 s steps from the system's seed, so the same seed gives
// the same particles whatever the frame rate.
// Without a screen (SetHeadless(true)) no particle is made: a system keeps only its cycle and
// how long its particles would live (the longest start lifetime), so playing, stopping and
// IsAlive go through the same states at almost no cost while particleCount stays 0.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/random/random.h"
#include "platform/runtime/component.h"

namespace Engine {

// A value picked uniformly between two constants for each particle (equal ends: a constant).
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;
    constexpr ParticleRange() = default;
    constexpr ParticleRange(float v) : min(v), max(v) {}  // NOLINT: a constant reads naturally
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleColorRange {
    Color min = Color::white();
    Color max = Color::white();
    constexpr ParticleColorRange() = default;
    constexpr ParticleColorRange(Color c) : min(c), max(c) {}  // NOLINT
    constexpr ParticleColorRange(Color lo, Color hi) : min(lo), max(hi) {}
};

enum class ParticleSystemSimulationSpace : std::uint8_t { Local, World };
enum class ParticleSystemShapeType : std::uint8_t { Point, Sphere, Hemisphere, Cone };
enum class ParticleSystemStopBehavior : std::uint8_t { StopEmittingAndClear, StopEmitting };

struct ParticleMainModule {
    float duration = 1.0f;  // one emission cycle, seconds
    bool loop = true;
    ParticleRange startDelay{0.0f};
    ParticleRange startLifetime{1.0f};
    ParticleRange startSpeed{5.0f};
    ParticleRange startSize{1.0f};
    ParticleColorRange startColor{};
    float gravityModifier = 0.0f;  // times the world's gravity (0, -9.81, 0)
    float simulationSpeed = 1.0f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    bool playOnAwake = true;
    int maxParticles = 64;
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 10;
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
};

struct ParticleShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25.0f;  // cone half-angle, degrees
    float radius = 1.0f;
};

// How particles change from birth to death (linear over each particle's life).
struct ParticleOverLifetimeModule {
    float endSizeMultiplier = 1.0f;
    float endAlphaMultiplier = 1.0f;
    float drag = 0.0f;  // fraction of speed lost per second
};

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float size = 1.0f;
    float startSize = 1.0f;
    Color color;
    Color startColor;
    float remainingLifetime = 0.0f;
    float startLifetime = 1.0f;
};

class ParticleSystem final : public Component {
public:
    static constexpr float kSimulateStep = 0.02f;

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleOverLifetimeModule overLifetime;
    // With an automatic seed each restart draws a new seed from the global random stream
    // (reproducible when that stream is seeded); otherwise every restart uses randomSeed.
    bool useAutoRandomSeed = true;
    std::uint32_t randomSeed = 0;
    // Whether the EffectsSystem steps it with unscaled time.
    bool useUnscaledTime = false;

    // For every system of the process: true when nothing will ever draw the particles.
    static void SetHeadless(bool headless);
    [[nodiscard]] static bool headless();

    // Starts (from the beginning when stopped) or resumes a paused system.
    void Play(bool withChildren = true);
    // Holds the system where it is.
    void Pause(bool withChildren = true);
    // Stops emitting; with StopEmittingAndClear the live particles go too.
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes every live particle (the system keeps playing if it was).
    void Clear(bool withChildren = true);
    // Fast-forwards by `seconds` (from a fresh start when `restart`) and leaves the system paused.
    void Simulate(float seconds, bool withChildren = true, bool restart = true);

    // Playing and not paused (emitting, or a non-looping cycle whose particles are still alive).
    [[nodiscard]] bool isPlaying() const { return phase_ == Phase::Playing && !paused_; }
    [[nodiscard]] bool isEmitting() const { return phase_ == Phase::Playing && emitting_; }
    [[nodiscard]] bool isPaused() const { return paused_; }
    [[nodiscard]] bool isStopped() const { return phase_ == Phase::Stopped; }
    // Playing, paused, or stopping with particles still alive.
    [[nodiscard]] bool IsAlive() const { return phase_ != Phase::Stopped || HasLiveParticles(); }
    // Seconds into the current cycle.
    [[nodiscard]] float time() const { return time_; }
    [[nodiscard]] int particleCount() const { return static_cast<int>(particles_.size()); }
    [[nodiscard]] int capacity() const { return static_cast<int>(particles_.capacity()); }

    // The live particles, positions in the simulation space (for drawing as camera-facing quads).
    [[nodiscard]] std::span<const Particle> particles() const { return particles_; }
    [[nodiscard]] Vector3 WorldPosition(const Particle& p) const;

    // One step of `seconds` (the EffectsSystem calls this; tests may too).
    void Step(float seconds);

    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Phase : std::uint8_t { Stopped, Playing, Stopping };

    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& f);
    void Restart();
    void EnsureCapacity();
    void EmitOne(float age);
    void EmitCount(int count, float age);
    void AgeAndMove(float dt);
    // Live particles, or (headless) particles that would still be alive.
    [[nodiscard]] bool HasLiveParticles() const { return !particles_.empty() || clock_ < tailUntil_; }
    void ClearParticles();

    std::vector<Particle> particles_;
    RandomGenerator rng_{1u};
    Phase phase_ = Phase::Stopped;
    bool paused_ = false;
    bool emitting_ = false;
    bool registered_ = false;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    float rateCarry_ = 0.0f;  // fractional particles owed by the rate
    double clock_ = 0.0;      // seconds stepped since the system was made
    double tailUntil_ = 0.0;  // headless: when the last particle emitted would die
};

}  // namespace Engine
