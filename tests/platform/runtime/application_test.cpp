// The application around the game: version, quitting, background, and work handed over from
// other threads.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {
// Static Application calls act on whichever World is current, and these tests check them against
// the fixture's world: the version text, the quit request, pause notices and work queued with
// World::Post. Posted work waits in the world until a frame is stepped, so the tests post first,
// check that nothing has run, and then call Frames.
class ApplicationTest : public WorldTest {};

TEST_F(ApplicationTest, VersionIsTheBuiltOneUntilReplaced) {
    const std::string built = Application::version();
    EXPECT_FALSE(built.empty());
    // Digits and dots are the only characters allowed; a suffix of letters would fail here and be
    // printed.
    EXPECT_EQ(built.find_first_not_of("0123456789."), std::string::npos) << built;
    Application::SetVersion("2.3.4");
    EXPECT_EQ(Application::version(), "2.3.4");
    // Puts the first value back, so 2.3.4 does not stay set after the test.
    Application::SetVersion(built);
}

TEST_F(ApplicationTest, QuitIsAskedOfTheRunningWorld) {
    EXPECT_FALSE(Application::isQuitRequested());
    Application::Quit();
    EXPECT_TRUE(world.quitRequested());
    World other;  // current now; a world of its own
    // The request stays with the first world; the new one starts without any.
    EXPECT_FALSE(Application::isQuitRequested());
}

TEST_F(ApplicationTest, PauseChangesAreHeardOnce) {
    std::vector<bool> heard;
    Application::pauseChanged().AddListener([&heard](bool paused) { heard.push_back(paused); });
    Application::SetPaused(true);
    Application::SetPaused(true);
    EXPECT_TRUE(Application::isPaused());
    Application::SetPaused(false);
    // Three calls give two notices, because the second SetPaused(true) changes nothing.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(ApplicationTest, WorkPostedFromOtherThreadsRunsInOrderOnTheMainThreadAtTheNextFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> order;
    bool allOnMain = true;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            world.Post([&, i] {
                order.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            });
        }
    });
    // Once the worker is joined, all 100 actions are posted and order can be read without a race.
    worker.join();
    EXPECT_TRUE(order.empty());
    Frames(1);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(allOnMain);

    // Posted from inside a posted action: the next frame.
    int ran = 0;
    world.Post([&] {
        ++ran;
        world.Post([&] { ++ran; });
    });
    Frames(1);
    // The inner action was posted while the queue was being run, so it waits for the second frame.
    EXPECT_EQ(ran, 1);
    Frames(1);
    EXPECT_EQ(ran, 2);
}

TEST_F(ApplicationTest, PostedWorkRunsBeforeThisFramesStarts) {
    // A posted result may create objects or raise events; components it makes start this frame.
    struct Starter : Component {
        std::int64_t startedIn = -1;
        void Start() override { startedIn = Time::frameCount(); }
    };
    Starter* made = nullptr;
    world.Post([&made] { made = GameObject::Create("made")->AddComponent<Starter>(); });
    Frames(1);
    ASSERT_NE(made, nullptr);
    // Frame 1 is the first one stepped, so the component started in the same frame that created
    // it.
    EXPECT_EQ(made->startedIn, 1);
}

}  // namespace
