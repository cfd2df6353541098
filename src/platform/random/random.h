#pragma once
// Pseudo-random numbers. One global stream serves the whole game; seeding it with InitState
// makes a run reproducible, including every RandomGenerator created afterwards without a seed
// (those draw their own seed from the global stream).
#include <cstdint>

namespace Engine {

// An independent stream of pseudo-random numbers (xoshiro128**). Cheap to copy; allocates nothing.
class RandomGenerator {
public:
    // Seeds from the global stream, so a seeded run stays reproducible.
    RandomGenerator();
    // Seeds explicitly; equal seeds give equal sequences.
    explicit RandomGenerator(std::uint64_t seed);

    // Integer in [min, max), the top excluded; returns min when max <= min.
    [[nodiscard]] int Range(int min, int max);
    // Float in [min, max], both ends included; returns min when max <= min.
    [[nodiscard]] float Range(float min, float max);
    // Float in [0, 1], both ends included.
    [[nodiscard]] float value();
    // The next raw 32 bits.
    [[nodiscard]] std::uint32_t NextUInt();
    // Restarts the stream from a seed.
    void Seed(std::uint64_t seed);

private:
    std::uint32_t s_[4]{};
};

// The global stream, as the engine's static random API.
struct Random {
    // Restarts the global stream; the same seed gives the same run.
    static void InitState(int seed);
    // Integer in [min, max), the top excluded; returns min when max <= min.
    [[nodiscard]] static int Range(int min, int max);
    // Float in [min, max], both ends included.
    [[nodiscard]] static float Range(float min, float max);
    // Float in [0, 1], both ends included.
    [[nodiscard]] static float value();
    // The global stream itself (seeded from the system entropy source until InitState is called).
    [[nodiscard]] static RandomGenerator& Global();
};

}  // namespace Engine
