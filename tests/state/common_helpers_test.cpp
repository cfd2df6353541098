/*
 * Checks two shared helpers: an in-place list shuffle driven by the engine's random generator, and
 * a base class that publishes a scene component through a static instance pointer. The shuffle
 * tests seed the generator first, so their results repeat from run to run. The singleton test
 * needs a world in which to create the component.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

#include "platform/random/random.h"
#include "state/list_extention.h"
#include "state/single_instance_base.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Common {
namespace {

std::vector<int> Iota(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

TEST(ListExtention, ShuffleIsAPermutationReproducibleUnderASeed) {
    Engine::Random::InitState(99);
    std::vector<int> a = Iota(20);
    ListExtention::Shuffle(a);
    Engine::Random::InitState(99);
    std::vector<int> b = Iota(20);
    ListExtention::Shuffle(b);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, Iota(20));
    // Sorting back to 0..19 proves that no element was lost or doubled.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, Iota(20));

    std::vector<int> empty, one{7};
    ListExtention::Shuffle(empty);
    ListExtention::Shuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(ListExtention, EveryOrderIsAboutEquallyLikely) {
    Engine::Random::InitState(5);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> v = Iota(3);
        ListExtention::Shuffle(v);
        ++seen[v];
    }
    // Three elements have 3! = 6 orders, so 6000 shuffles should give about 1000 of each. The
    // standard deviation is about 29, which puts the bounds of 850 and 1150 roughly five
    // deviations out.
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        EXPECT_GT(count, 850);
        EXPECT_LT(count, 1150);
    }
}

class Counter : public SingleInstanceBase<Counter> {
public:
    int inits = 0;

protected:
    void Init() override { ++inits; }
};

class SingleInstanceBaseTest : public ::Brannock::Testing::WorldTest {};

TEST_F(SingleInstanceBaseTest, FindsTheSceneComponentAndCallsInit) {
    Counter* counter = Make("counter")->AddComponent<Counter>();
    // No frame is run first: the instance is set and Init has been called by the time AddComponent
    // returns.
    EXPECT_EQ(Counter::instance, counter);
    EXPECT_EQ(counter->inits, 1);
    counter->OnApplicateQuit();
    EXPECT_EQ(Counter::instance, nullptr);
}

}  // namespace
}  // namespace VeldmarkStudio::Common
