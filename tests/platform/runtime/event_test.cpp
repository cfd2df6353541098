// Events: order, removal, and changes made by listeners while the event runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

// Listeners write numbers or words into a vector, and each test compares that vector with the
// exact sequence it expects, so a wrong order, a missed call and an extra call all show up.
// Listener supplies two bound members with different marks, which lets removal of one be told from
// removal of the other. The last test needs a world, because it is about a component that is
// destroyed while still subscribed.
struct Listener {
    std::vector<int>* out;
    int id;
    // Packs the listener and the value into one number: listener 2 hearing 7 writes 207.
    void OnValue(int v) { out->push_back(id * 100 + v); }
    void Other(int) { out->push_back(-1); }
};

}  // namespace

TEST(EventTest, ListenersRunInSubscriptionOrder) {
    Event<int> e;
    std::vector<int> out;
    Listener a{&out, 1}, b{&out, 2};
    e.AddListener(&b, &Listener::OnValue);
    e.AddListener([&](int v) { out.push_back(v); });
    e.AddListener(&a, &Listener::OnValue);
    e.Invoke(7);
    // b was added first, so 207 comes before the lambda's 7 and a's 107.
    EXPECT_EQ(out, (std::vector<int>{207, 7, 107}));
}

TEST(EventTest, RemoveByHandleByBoundMemberAndAll) {
    Event<int> e;
    std::vector<int> out;
    Listener a{&out, 1};
    const ListenerId lambda = e.AddListener([&](int v) { out.push_back(v); });
    e.AddListener(&a, &Listener::OnValue);
    e.AddListener(&a, &Listener::Other);
    EXPECT_TRUE(e.RemoveListener(&a, &Listener::OnValue));
    EXPECT_FALSE(e.RemoveListener(&a, &Listener::OnValue));  // already gone
    EXPECT_TRUE(e.RemoveListener(lambda));
    EXPECT_FALSE(e.RemoveListener(lambda));
    e.Invoke(1);
    EXPECT_EQ(out, (std::vector<int>{-1}));  // only the other member of the same object stays
    e.RemoveAllListeners();
    e.Invoke(2);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(e.ListenerCount(), 0);
}

TEST(EventTest, BoundMemberRemovalTakesTheLatestSubscription) {
    Event<int> e;
    std::vector<int> out;
    Listener a{&out, 1};
    e.AddListener(&a, &Listener::OnValue);
    e.AddListener([&](int) { out.push_back(0); });
    e.AddListener(&a, &Listener::OnValue);
    e.RemoveListener(&a, &Listener::OnValue);
    e.Invoke(5);
    // The later of the two equal subscriptions went. Had the first one gone, the result would be
    // 0, 105.
    EXPECT_EQ(out, (std::vector<int>{105, 0}));
}

TEST(EventTest, ChangesDuringACallAreSafe) {
    Event<> e;
    std::vector<std::string> out;
    // Declared ahead of the lambda, which captures them by reference and reads them only when
    // invoked, after both ids have been assigned.
    ListenerId self = 0, second = 0;
    self = e.AddListener([&] {
        out.push_back("first removes itself and the second, adds a fourth");
        e.RemoveListener(self);
        e.RemoveListener(second);
        e.AddListener([&] { out.push_back("fourth"); });
    });
    second = e.AddListener([&] { out.push_back("second"); });
    e.AddListener([&] { out.push_back("third"); });
    e.Invoke();
    // The removed second listener is skipped at once, while the added fourth waits for the next
    // Invoke.
    EXPECT_EQ(out, (std::vector<std::string>{"first removes itself and the second, adds a fourth", "third"}));
    out.clear();
    e.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"third", "fourth"}));
}

TEST(EventTest, NestedInvocationSeesTheSameListeners) {
    Event<int> e;
    std::vector<int> out;
    e.AddListener([&](int depth) {
        out.push_back(depth);
        if (depth == 0) e.Invoke(1);
    });
    e.AddListener([&](int depth) { out.push_back(10 + depth); });
    e.Invoke(0);
    // The inner call runs to its end inside the first listener, writing 1 and 11, before the outer
    // call reaches the second listener and writes 10.
    EXPECT_EQ(out, (std::vector<int>{0, 1, 11, 10}));
}

class EventWorldTest : public WorldTest {};

TEST_F(EventWorldTest, ListenerOnADestroyedComponentIsDropped) {
    struct Counter : Component {
        int hits = 0;
        void OnHit(int) { ++hits; }
    };
    Event<int> e;
    auto* c = Make("c")->AddComponent<Counter>();
    e.AddListener(c, &Counter::OnHit);
    e.Invoke(1);
    EXPECT_EQ(c->hits, 1);
    Object::Destroy(c->gameObject());
    Frames(1);
    // c is dangling by now, so its hits can't be read; the listener count is checked instead.
    e.Invoke(2);  // would touch freed memory if kept
    EXPECT_EQ(e.ListenerCount(), 0);
}
