// Services of a world go with it, newest first: a service that keeps a reference to one it
// installed earlier can still use it while it is torn down.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/world.h"

namespace {

std::vector<std::string> gTornDown;

template <int N>
struct Service {
    std::string name;
    explicit Service(std::string n) : name(std::move(n)) {}
    ~Service() { gTornDown.push_back(name); }
};

// Holds on to the first service and reads it when it goes.
struct Dependent {
    Service<0>& first;
    explicit Dependent(Service<0>& f) : first(f) {}
    ~Dependent() { gTornDown.push_back("dependent saw " + first.name); }
};

TEST(WorldServices, GoNewestFirst) {
    gTornDown.clear();
    {
        Engine::World world;
        Service<0>& first = world.AddService(std::make_unique<Service<0>>("first"));
        world.AddService(std::make_unique<Service<1>>("second"));
        world.AddService(std::make_unique<Dependent>(first));
        world.AddService(std::make_unique<Service<2>>("fourth"));
        // Replacing a service keeps its place in the order.
        world.AddService(std::make_unique<Service<1>>("second again"));
        EXPECT_EQ(gTornDown, std::vector<std::string>{"second"});
        gTornDown.clear();
    }
    EXPECT_EQ(gTornDown, (std::vector<std::string>{"fourth", "dependent saw first", "second again", "first"}));
}

}  // namespace
