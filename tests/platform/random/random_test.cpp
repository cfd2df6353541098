/*
 * Checks the engine's random numbers: repeatable sequences, the limits of the integer and float
 * ranges, and how the global stream feeds generators made without a seed. Seeds are fixed
 * throughout, so even the statistical bounds give the same result on each run. Draw turns a
 * generator into a list of integers, which lets whole sequences be compared at once.
 */
#include "platform/random/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace Engine {
namespace {

std::vector<int> Draw(RandomGenerator& rng, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(rng.Range(0, 1000));
    return out;
}

TEST(RandomGenerator, SameSeedSameSequenceDifferentSeedDifferentSequence) {
    RandomGenerator a(42), b(42), c(43);
    const auto sa = Draw(a, 50);
    EXPECT_EQ(sa, Draw(b, 50));
    EXPECT_NE(sa, Draw(c, 50));
}

TEST(RandomGenerator, IntRangeExcludesTopAndCoversEveryValue) {
    RandomGenerator rng(7);
    std::array<int, 5> seen{};
    for (int i = 0; i < 5000; ++i) {
        const int v = rng.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        // Shifts -2..2 to the indices 0..4. The assertions above end the test before a stray value
        // could index outside the array.
        ++seen[static_cast<std::size_t>(v + 2)];
    }
    // Each of the five values should come out about 1000 times.
    for (int count : seen) {
        EXPECT_GT(count, 850);
        EXPECT_LT(count, 1150);
    }
}

TEST(RandomGenerator, IntRangeEdgeSpans) {
    RandomGenerator rng(1);
    // An empty or reversed range returns its first argument, so (9, 3) gives 9.
    EXPECT_EQ(rng.Range(5, 5), 5);
    EXPECT_EQ(rng.Range(5, 6), 5);
    EXPECT_EQ(rng.Range(9, 3), 9);
    for (int i = 0; i < 1000; ++i) {
        // This span is 4294967295, too wide for an int, so computing it in signed arithmetic would
        // overflow.
        const int v = rng.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(RandomGenerator, FloatsStayInsideClosedRange) {
    RandomGenerator rng(3);
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = rng.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float r = rng.Range(-1.5f, 2.5f);
        ASSERT_GE(r, -1.5f);
        ASSERT_LE(r, 2.5f);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(rng.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, InitStateMakesGlobalStreamAndUnseededGeneratorsReproducible) {
    Random::InitState(1234);
    const int first = Random::Range(0, 1 << 30);
    const float second = Random::value();
    // Takes its seed from the global stream, so the draws made before it must be repeated in the
    // same order below.
    RandomGenerator derived;
    const auto derivedDraws = Draw(derived, 20);

    Random::InitState(1234);
    EXPECT_EQ(Random::Range(0, 1 << 30), first);
    EXPECT_EQ(Random::value(), second);
    RandomGenerator again;
    EXPECT_EQ(Draw(again, 20), derivedDraws);

    // Two generators made one after the other get different streams.
    RandomGenerator other;
    EXPECT_NE(Draw(other, 20), derivedDraws);
}

}  // namespace
}  // namespace Engine
