// A world's services go in the reverse of their install order, so one that holds another (the
// pointer events hold the input) can still reach it while it goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/world.h"

namespace {

std::vector<std::string>* gGone = nullptr;

struct Held {
    bool alive = true;
    ~Held() {
        alive = false;
        gGone->push_back("held");
    }
};

struct Holder {
    explicit Holder(Held& h) : held(h) {}
    Held& held;
    ~Holder() {
        gGone->push_back(held.alive ? "holder (held alive)" : "holder (held gone)");
    }
};

template <int N>
struct Filler {};

TEST(WorldServices, GoInReverseInstallOrder) {
    std::vector<std::string> gone;
    gGone = &gone;
    {
        Engine::World world;
        Held& held = world.AddService(std::make_unique<Held>());
        // A few more services, so the order is not the lookup table's by luck.
        world.AddService(std::make_unique<Filler<1>>());
        world.AddService(std::make_unique<Filler<2>>());
        world.AddService(std::make_unique<Holder>(held));
        world.AddService(std::make_unique<Filler<3>>());
    }
    gGone = nullptr;
    EXPECT_EQ(gone, (std::vector<std::string>{"holder (held alive)", "held"}));
}

}  // namespace
