// Services of a world that lean on one another are torn down newest first, so a service's
// destructor may still use the one it found or installed when it was made.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/world.h"

namespace {

std::vector<std::string>* gLog = nullptr;

// Like the user interface's event system with the input system: a service that takes another
// when it is made and talks to it when it goes.
struct Node {
    std::string name;
    Node* partner = nullptr;
    bool alive = true;
    explicit Node(std::string n) : name(std::move(n)) {}
    virtual ~Node() {
        alive = false;
        gLog->push_back(name + (partner == nullptr ? "" : partner->alive ? ", its partner still there" : ", its partner already gone"));
    }
};
struct A final : Node {
    A() : Node("A") {}
};
struct B final : Node {
    B() : Node("B") {}
};
struct C final : Node {
    C() : Node("C") {}
};

TEST(WorldServicesTest, AreDestroyedNewestFirstWhateverTheirTypes) {
    std::vector<std::string> log;
    gLog = &log;
    {
        Engine::World world;
        A& a = world.AddService(std::make_unique<A>());
        world.AddService(std::make_unique<C>());
        B& b = world.AddService(std::make_unique<B>());
        // Replacing a service keeps the place of its first addition.
        C& c = world.AddService(std::make_unique<C>());
        EXPECT_EQ(log, (std::vector<std::string>{"C"}));
        log.clear();
        c.partner = &a;
        b.partner = &c;
    }
    // B goes first (its partner C still there), then C (A still there), then A.
    EXPECT_EQ(log, (std::vector<std::string>{"B, its partner still there", "C, its partner still there", "A"}));
    gLog = nullptr;
}

template <int N>
struct Link final : Node {
    Link() : Node("L" + std::to_string(N)) {}
};

template <int... N>
void AddChain(Engine::World& world, std::integer_sequence<int, N...>) {
    Node* previous = nullptr;
    ((previous = [&] {
         Node& n = world.AddService(std::make_unique<Link<N>>());
         n.partner = previous;
         return &n;
     }()),
     ...);
}

TEST(WorldServicesTest, ALongChainEachLeaningOnTheOneBeforeGoesNewestFirst) {
    // Enough types that their place in a hash table says nothing about when they came.
    std::vector<std::string> log;
    gLog = &log;
    {
        Engine::World world;
        AddChain(world, std::make_integer_sequence<int, 40>{});
    }
    ASSERT_EQ(log.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        const int n = 39 - i;
        EXPECT_EQ(log[static_cast<std::size_t>(i)], "L" + std::to_string(n) + (n == 0 ? "" : ", its partner still there"));
    }
    gLog = nullptr;
}

}  // namespace
