/*
 * Emits, ages and moves the particles of one system. Play and Simulate begin a cycle through
 * Restart. Step then ages the existing particles, walks the emission cycle to spawn bursts and
 * rate particles, and stops the system once emission has ended and nothing is alive. Pausing makes
 * Step return early but keeps the phase, so Play can resume it. Headless mode stores no new
 * particles and records in tailUntil_ when the last one would have died.
 */
#include "platform/effects/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/effects/effects_system.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"

namespace Engine {

namespace {
constexpr Vector3 kGravity{0.0f, -9.81f, 0.0f};
// Keeps a cycle longer than zero, so that a segment in Step makes progress.
constexpr float kMinDuration = 0.01f;
// Bounds the work of one Step: with the shortest cycle of 0.01 s, a looping system emits for at
// most 0.64 s of it.
constexpr int kMaxSegmentsPerStep = 64;
bool gHeadless = false;

// Equal bounds draw no random number, so turning a constant into a range shifts the later draws of
// the same seed.
float Pick(RandomGenerator& rng, ParticleRange r) { return r.min == r.max ? r.min : rng.Range(r.min, r.max); }

Color Pick(RandomGenerator& rng, const ParticleColorRange& r) {
    if (r.min == r.max) return r.min;
    // One draw serves all channels, so the result lies on the line between the two colours.
    return Color::Lerp(r.min, r.max, rng.value());
}
}  // namespace

// Copies settings only; particles, phase and registration are not taken over.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      main(other.main),
      emission(other.emission),
      shape(other.shape),
      overLifetime(other.overLifetime),
      useAutoRandomSeed(other.useAutoRandomSeed),
      randomSeed(other.randomSeed),
      useUnscaledTime(other.useUnscaledTime) {}

ParticleSystem::~ParticleSystem() {
    if (!registered_) return;
    // Looks the service up without creating it, as the world may already be gone.
    if (World* w = World::CurrentOrNull()) {
        if (EffectsSystem* s = w->FindService<EffectsSystem>()) s->Unregister(this);
    }
}

void ParticleSystem::SetHeadless(bool headless) { gHeadless = headless; }
bool ParticleSystem::headless() { return gHeadless; }

void ParticleSystem::Awake() { EnsureCapacity(); }

void ParticleSystem::ClearParticles() {
    particles_.clear();
    // Ends the headless tail now, as clearing the vector ends the stored particles.
    tailUntil_ = clock_;
}

void ParticleSystem::OnEnable() {
    EffectsSystem::Of(World::Current()).Register(this);
    registered_ = true;
    if (main.playOnAwake && phase_ == Phase::Stopped && !paused_) Play(false);
}

// Phase and particles are kept: the system stands still while unregistered and carries on when
// enabled again.
void ParticleSystem::OnDisable() {
    if (registered_) EffectsSystem::Of(World::Current()).Unregister(this);
    registered_ = false;
}

void ParticleSystem::EnsureCapacity() {
    // Only when the capacity setting changed: never while stepping.
    const auto wanted = static_cast<std::size_t>(std::max(0, main.maxParticles));
    if (particles_.capacity() == wanted) return;
    // A new vector is needed because reserve does not lower a capacity. Particles beyond the new
    // limit are dropped, and references into the old buffer become invalid.
    std::vector<Particle> resized;
    resized.reserve(wanted);
    for (std::size_t i = 0; i < particles_.size() && i < wanted; ++i) resized.push_back(particles_[i]);
    particles_.swap(resized);
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    f(*this);
    if (!withChildren) return;
    transform()->ForEachDepthFirst([&](Transform& t) {
        // f has already run on this system, so its own object is passed over.
        if (&t == transform()) return;
        for (const auto& c : t.gameObject()->components()) {
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) f(*ps);
        }
    });
}

// ---------------------------------------------------------------- control

void ParticleSystem::Restart() {
    time_ = 0.0f;
    rateCarry_ = 0.0f;
    emitting_ = true;
    phase_ = Phase::Playing;
    // Seeding comes before the delay is picked, so a fixed seed repeats the delay as well as the
    // particles.
    rng_.Seed(useAutoRandomSeed ? static_cast<std::uint64_t>(Random::Global().NextUInt()) : randomSeed);
    delayLeft_ = std::max(0.0f, Pick(rng_, main.startDelay));
}

// A paused system resumes where it was, a playing one is left alone, and a stopped or stopping one
// begins a new cycle.
void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        if (ps.paused_ && ps.phase_ != Phase::Stopped) {
            ps.paused_ = false;
            return;
        }
        ps.paused_ = false;
        if (ps.phase_ == Phase::Playing) return;
        ps.EnsureCapacity();
        ps.Restart();  // live particles of a stopping system carry on
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        if (ps.phase_ != Phase::Stopped) ps.paused_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
        ps.emitting_ = false;
        ps.paused_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps.ClearParticles();
        ps.phase_ = ps.HasLiveParticles() ? Phase::Stopping : Phase::Stopped;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.ClearParticles(); });
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    ForSelfAndChildren(withChildren, [seconds, restart](ParticleSystem& ps) {
        ps.EnsureCapacity();
        // A stopped system restarts even without `restart`, because Step ignores stopped systems.
        if (restart || ps.phase_ == Phase::Stopped) {
            ps.ClearParticles();
            ps.Restart();
        }
        ps.paused_ = false;
        // Counted in double so that many small subtractions add little rounding error. Zero or
        // negative seconds take no step, yet the restart and the final pause still apply.
        double left = seconds > 0.0f ? seconds : 0.0f;
        while (left > 1e-9 && ps.phase_ != Phase::Stopped) {
            const double step = std::min(left, static_cast<double>(kSimulateStep));
            ps.Step(static_cast<float>(step));
            left -= step;
        }
        // Holds the system at the moment reached until Play resumes it.
        ps.paused_ = ps.phase_ != Phase::Stopped;
    });
}

// ---------------------------------------------------------------- stepping

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return main.simulationSpace == ParticleSystemSimulationSpace::World ? p.position : transform()->TransformPoint(p.position);
}

void ParticleSystem::AgeAndMove(float dt) {
    const Vector3 gravityWorld = kGravity * main.gravityModifier;
    // In local space gravity is turned into the object's frame, so particles still fall along the
    // world's down.
    const Vector3 gravity = main.simulationSpace == ParticleSystemSimulationSpace::World
                                ? gravityWorld
                                : transform()->InverseTransformDirection(gravityWorld);
    // Drag 4 over 0.1 s keeps 0.6 of the velocity; from 0.25 s on, the clamp stops the particle
    // instead of reversing it.
    const float keep = overLifetime.drag > 0.0f ? std::max(0.0f, 1.0f - overLifetime.drag * dt) : 1.0f;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) {
            // The index stays put, so the particle moved into this place is handled next.
            p = particles_.back();  // order does not matter for drawing
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        // Runs from 0 at birth towards 1 at death. Size and alpha are computed from the start
        // values, so no error builds up: size 0.1 with end factor 0.25 is 0.0625 at half life.
        const float f = 1.0f - p.remainingLifetime / p.startLifetime;
        p.size = p.startSize * Mathf::LerpUnclamped(1.0f, overLifetime.endSizeMultiplier, f);
        p.color = p.startColor.WithAlpha(p.startColor.a * Mathf::LerpUnclamped(1.0f, overLifetime.endAlphaMultiplier, f));
        ++i;
    }
}

// `age` is the time from the particle's birth to the end of the current step.
void ParticleSystem::EmitOne(float age) {
    if (gHeadless) {
        // Only how long it would live matters; `age` is counted back from the end of the step.
        const float lifetime = std::max(main.startLifetime.min, main.startLifetime.max);
        // Uses the longest possible lifetime. At clock 2.0, a particle of age 0.1 living 0.5 s
        // keeps the tail until 2.4.
        if (age < lifetime) tailUntil_ = std::max(tailUntil_, clock_ - age + lifetime);
        return;
    }
    // Staying within the reserved capacity keeps push_back from reallocating.
    const std::size_t limit = std::min(static_cast<std::size_t>(std::max(0, main.maxParticles)), particles_.capacity());
    // The draws happen even for a full buffer, so capacity never changes the others' randomness.
    Vector3 pos{};
    Vector3 dir{0.0f, 0.0f, 1.0f};
    if (shape.enabled) {
        switch (shape.shapeType) {
            case ParticleSystemShapeType::Point:
                break;
            case ParticleSystemShapeType::Sphere:
            case ParticleSystemShapeType::Hemisphere: {
                // A uniform z with a uniform angle spreads directions evenly over the sphere;
                // starting at 0 keeps the half facing +z.
                const float z = rng_.Range(shape.shapeType == ParticleSystemShapeType::Sphere ? -1.0f : 0.0f, 1.0f);
                const float phi = rng_.Range(0.0f, 2.0f * Mathf::PI);
                const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
                dir = {s * std::cos(phi), s * std::sin(phi), z};
                // The cube root fills the volume evenly instead of crowding the centre: a draw of
                // 0.125 lands at half the radius.
                pos = dir * (shape.radius * std::cbrt(rng_.value()));
                break;
            }
            case ParticleSystemShapeType::Cone: {
                // The square root fills the base disc evenly. The same u sets the tilt, so
                // particles at the rim lean out by the full angle and those at the centre go
                // straight along z.
                const float u = std::sqrt(rng_.value());
                const float phi = rng_.Range(0.0f, 2.0f * Mathf::PI);
                const float tilt = Mathf::Clamp(shape.angle, 0.0f, 90.0f) * Mathf::Deg2Rad * u;
                pos = Vector3{std::cos(phi), std::sin(phi), 0.0f} * (shape.radius * u);
                dir = {std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi), std::cos(tilt)};
                break;
            }
        }
    }
    Particle p;
    p.startLifetime = std::max(1e-3f, Pick(rng_, main.startLifetime));
    const float speed = Pick(rng_, main.startSpeed);
    p.startSize = Pick(rng_, main.startSize);
    p.startColor = Pick(rng_, main.startColor);
    // Tested after the draws; a particle that would be dead by the end of the step is not stored
    // either.
    if (particles_.size() >= limit || age >= p.startLifetime) return;
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        pos = transform()->TransformPoint(pos);
        dir = transform()->TransformDirection(dir);
    }
    p.position = pos;
    p.velocity = dir * speed;
    p.size = p.startSize;
    p.color = p.startColor;
    p.remainingLifetime = p.startLifetime;
    particles_.push_back(p);
    // Born part-way through the step: catch up with the rest of it.
    if (age > 0.0f) {
        Particle& q = particles_.back();
        q.remainingLifetime -= age;
        const Vector3 g = (main.simulationSpace == ParticleSystemSimulationSpace::World
                               ? kGravity
                               : transform()->InverseTransformDirection(kGravity)) * main.gravityModifier;
        q.velocity += g * age;
        q.position += q.velocity * age;
    }
}

void ParticleSystem::EmitCount(int count, float age) {
    for (int i = 0; i < count; ++i) EmitOne(age);
}

void ParticleSystem::Step(float seconds) {
    if (phase_ == Phase::Stopped || paused_) return;
    if (particles_.capacity() != static_cast<std::size_t>(std::max(0, main.maxParticles))) EnsureCapacity();
    const float dt = seconds * main.simulationSpeed;
    // Written as a negation so that NaN returns here too.
    if (!(dt > 0.0f)) return;
    clock_ += dt;
    // Runs before emission, so new particles, which catch up in EmitOne, are not moved twice.
    AgeAndMove(dt);

    if (phase_ == Phase::Playing && emitting_) {
        float left = dt;
        if (delayLeft_ > 0.0f) {
            // The delay uses up only its part of the step: 0.03 s left of it in a 0.05 s step
            // leaves 0.02 s for emission.
            const float d = std::min(delayLeft_, left);
            delayLeft_ -= d;
            left -= d;
        }
        const float duration = std::max(main.duration, kMinDuration);
        for (int seg = 0; seg < kMaxSegmentsPerStep && left > 0.0f && emitting_; ++seg) {
            // A segment ends with the step or the cycle. At time 0.95 of a 1.0 s loop, a 0.1 s
            // step becomes 0.05 s here and 0.05 s in the next cycle.
            const float span = std::min(left, duration - time_);
            const float stepEnd = time_ + left;  // cycle time at the end of the step
            if (emission.enabled) {
                // A burst fires in the segment that reaches its time; one at 0 when its cycle begins.
                for (const ParticleBurst& b : emission.bursts) {
                    // The start of a segment is excluded and its end included, so a burst on the
                    // border of two segments fires once. The small margin absorbs rounding.
                    const bool after = time_ == 0.0f ? b.time >= 0.0f : b.time > time_ + 1e-6f;
                    if (after && b.time <= time_ + span + 1e-6f) EmitCount(b.count, std::max(0.0f, stepEnd - b.time));
                }
                // Carries fractions between steps: 30 a second over 0.016 s adds 0.48, so the
                // first particle comes in the third step and 0.44 stays.
                rateCarry_ += emission.rateOverTime * span;
                const int n = static_cast<int>(rateCarry_);
                rateCarry_ -= static_cast<float>(n);
                for (int i = 0; i < n; ++i) {
                    // Spaces the births inside the segment: two in 0.03 s fall at 0.01 and 0.02.
                    const float at = time_ + span * (static_cast<float>(i) + 1.0f) / (static_cast<float>(n) + 1.0f);
                    EmitOne(stepEnd - at);
                }
            }
            time_ += span;
            left -= span;
            if (time_ >= duration - 1e-6f) {
                if (main.loop) {
                    time_ = 0.0f;
                } else {
                    time_ = duration;
                    emitting_ = false;
                }
            }
        }
    }
    // A system that is still emitting, or waiting out its delay, keeps playing even with no
    // particle alive.
    if (!emitting_ && !HasLiveParticles()) {
        phase_ = Phase::Stopped;
        paused_ = false;
    }
}

}  // namespace Engine
