// A world's services go in the reverse order of their arrival, so one that holds on to an earlier
// one (the UI's event system and the input) can still reach it while it goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/world.h"

namespace {

std::vector<std::string>* gLog = nullptr;

template <int N>
struct Service {
    std::string name = "s" + std::to_string(N);
    ~Service() { gLog->push_back(name); }
};

TEST(WorldServices, GoInTheReverseOrderOfTheirArrival) {
    std::vector<std::string> log;
    gLog = &log;
    {
        Engine::World world;
        world.AddService(std::make_unique<Service<0>>());
        world.AddService(std::make_unique<Service<1>>());
        world.AddService(std::make_unique<Service<2>>());
        world.AddService(std::make_unique<Service<3>>());
        world.AddService(std::make_unique<Service<4>>());
        // A replaced service goes at once; its successor keeps its place in the order.
        world.AddService(std::make_unique<Service<1>>()).name = "s1 again";
        EXPECT_EQ(log, std::vector<std::string>{"s1"});
        EXPECT_EQ(world.FindService<Service<1>>()->name, "s1 again");
    }
    EXPECT_EQ(log, (std::vector<std::string>{"s1", "s4", "s3", "s2", "s1 again", "s0"}));
    gLog = nullptr;
}

}  // namespace
