/*
 * Produces the random numbers of the game from small four-word generators. Seed expands one 64-bit
 * seed into the state, NextUInt advances it, and the integer and float ranges are built on
 * NextUInt. The global generator is seeded from system entropy on first use, and a generator made
 * without a seed takes two draws from it, so creating one shifts the global sequence.
 */
#include "platform/random/random.h"

#include <random>

namespace Engine {

namespace {

// Advances x as well as returning a mixed value, so two calls in a row give Seed two different
// words from one seed.
std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must lie between 1 and 31, since a shift by 32 is undefined for a 32-bit value.
constexpr std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t EntropySeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

std::uint64_t SeedFromGlobal() {
    RandomGenerator& global = Random::Global();
    // The two draws stand in separate statements to fix which becomes the high half; in one
    // expression the order would be open and a seeded run could differ between builds.
    const std::uint64_t high = global.NextUInt();
    return (high << 32) | global.NextUInt();
}

}  // namespace

RandomGenerator::RandomGenerator() { Seed(SeedFromGlobal()); }

RandomGenerator::RandomGenerator(std::uint64_t seed) { Seed(seed); }

void RandomGenerator::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix64(x);
    const std::uint64_t b = SplitMix64(x);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state never leaves zero
}

std::uint32_t RandomGenerator::NextUInt() {
    // The result comes from the state before it is advanced. The updates below build on one
    // another, so changing their order changes the sequence.
    const std::uint32_t result = Rotl(s_[1] * 5u, 7) * 9u;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    // Subtracting in 64 bits avoids overflow: the full int range gives a span of 4294967295, which
    // still fits.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift with rejection of the short bucket, so every value is equally likely.
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
    // The high half of m is the result and the low half decides rejection. With span 10, a draw of
    // 3000000000 gives 30000000000, whose high half is 6.
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 modulo span, 6 for a span of 10. The division runs just when low is below
        // span, which is rare for small spans.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

float RandomGenerator::value() {
    // 24 bits fill a float's mantissa; dividing by the largest one makes 1 reachable.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float min, float max) {
    // Written as a negation so that a NaN bound also returns min.
    if (!(max > min)) return min;
    const float result = min + (max - min) * value();
    // Rounding in the sum can land slightly above max, so the result is capped.
    return result > max ? max : result;
}

RandomGenerator& Random::Global() {
    static RandomGenerator global(EntropySeed());
    return global;
}

// Goes through a signed 64-bit value, so negative seeds are sign-extended and stay distinct from
// positive ones.
void Random::InitState(int seed) { Global().Seed(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed))); }

int Random::Range(int min, int max) { return Global().Range(min, max); }

float Random::Range(float min, float max) { return Global().Range(min, max); }

float Random::value() { return Global().value(); }

}  // namespace Engine
