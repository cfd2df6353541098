// The world's services at teardown: a service that keeps a reference to one it installed before
// (the event system keeps the input system) must be destroyed first, or its destructor reads
// freed memory at every exit of the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/world.h"

namespace {

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Service N keeps service N-1 (added before it) and reads it in its destructor.
template <int N>
struct Chained {
    explicit Chained(Engine::World& world) : before(N > 0 ? world.FindService<Chained<(N > 0 ? N - 1 : 0)>>() : nullptr) {}
    ~Chained() {
        const bool beforeAlive = before == nullptr || before->alive;
        Log().push_back(std::to_string(N) + (beforeAlive ? "" : " outlived its dependency"));
        alive = false;
    }
    Chained<(N > 0 ? N - 1 : 0)>* before;
    bool alive = true;
};

template <int N>
void AddChain(Engine::World& world) {
    if constexpr (N > 0) AddChain<N - 1>(world);
    world.AddService(std::make_unique<Chained<N>>(world));
}

TEST(ServiceTeardownTest, ServicesDieInTheReverseOrderOfTheirAdding) {
    Log().clear();
    {
        Engine::World world;
        // Eight, so that any order but the right one (a hash table's, say) shows.
        AddChain<7>(world);
    }
    const std::vector<std::string> expected{"7", "6", "5", "4", "3", "2", "1", "0"};
    EXPECT_EQ(Log(), expected);
}

// During the teardown a service looking itself up finds nothing, the others still alive do.
struct LooksAround {
    explicit LooksAround(Engine::World& w) : world(w) {}
    ~LooksAround() { foundSelf = world.FindService<LooksAround>() != nullptr; }
    Engine::World& world;
    static inline bool foundSelf = true;
};

TEST(ServiceTeardownTest, ADyingServiceIsNoLongerFound) {
    {
        Engine::World world;
        world.AddService(std::make_unique<LooksAround>(world));
    }
    EXPECT_FALSE(LooksAround::foundSelf);
}

}  // namespace
