// The device vibration as the game reaches it: one controller for the run, buzzes and patterns
// reach the device once it has started, patterns run on real time, and nothing ever fails.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/runtime/engine.h"
#include "platform/vibration/vibrator.h"
#include "player/handheld_controller.h"
#include "support/world_fixture.h"

using VeldmarkStudio::Common::HandheldController;

namespace {

struct Device {
    std::vector<std::int64_t> rumbles;
    int stops = 0;
    bool present = true;
    bool throws = false;
    int made = 0;
};

class FakeRumble final : public Engine::IRumbleDevice {
public:
    explicit FakeRumble(Device& d) : d_(d) {}
    bool Available() override {
        Fail();
        return d_.present;
    }
    bool Rumble(std::int64_t ms) override {
        Fail();
        d_.rumbles.push_back(ms);
        return true;
    }
    void Stop() override {
        Fail();
        ++d_.stops;
    }

private:
    void Fail() const {
        if (d_.throws) throw std::runtime_error("vibrator service gone");
    }
    Device& d_;
};

class HandheldControllerTest : public Brannock::Testing::WorldTest {
protected:
    HandheldController::DeviceFactory Factory() {
        return [this]() -> std::unique_ptr<Engine::IRumbleDevice> {
            ++device.made;
            if (device.throws) throw std::runtime_error("no activity");
            return std::make_unique<FakeRumble>(device);
        };
    }
    HandheldController* Create(const char* name = "HandheldController") {
        return Make(name)->AddComponent<HandheldController>(Factory());
    }
    Device device;
};

TEST_F(HandheldControllerTest, VibratesOnceStartedAndPatternsRunOnRealTime) {
    HandheldController* h = Create();
    ASSERT_EQ(HandheldController::Instance, h);
    h->MyVibrate->DoVibrate(20);  // before it starts there is no platform vibrator yet
    EXPECT_FALSE(h->MyVibrate->HasVibrator());
    EXPECT_TRUE(device.rumbles.empty());

    Frames(1);
    EXPECT_EQ(device.made, 1);
    EXPECT_TRUE(h->MyVibrate->HasVibrator());
    h->MyVibrate->DoVibrate(40);
    h->MyVibrate->DoVibrate();
    EXPECT_EQ(device.rumbles, (std::vector<std::int64_t>{40, Engine::Vibrator::kDefaultMilliseconds}));

    // Slow motion does not stretch a pattern: wait 100 ms, buzz 50, wait 200, buzz 30, from 2 again.
    Engine::Time::SetTimeScale(0.0f);
    device.rumbles.clear();
    const std::int64_t pattern[] = {100, 50, 200, 30};
    h->MyVibrate->DoVibrate(pattern, 2);
    Frames(6, 0.02);  // 120 ms
    EXPECT_EQ(device.rumbles, (std::vector<std::int64_t>{50}));
    Frames(13, 0.02);  // 380 ms
    EXPECT_EQ(device.rumbles, (std::vector<std::int64_t>{50, 30}));
    Frames(12, 0.02);  // 620 ms: the repeat from index 2
    EXPECT_EQ(device.rumbles, (std::vector<std::int64_t>{50, 30, 30}));
    const int stopsBefore = device.stops;
    h->MyVibrate->Cancel();
    EXPECT_GT(device.stops, stopsBefore);
    Frames(50, 0.02);
    EXPECT_EQ(device.rumbles.size(), 3u);
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(HandheldControllerTest, OneForTheRunSurvivingSceneLoads) {
    world.RegisterScene("0.Brannock-Title", [this] { Create(); });
    world.RegisterScene("1.Brannock-Robby", [this] {
        Create();
        Engine::GameObject::Create("Lobby");
    });
    world.LoadSceneNow(0);
    HandheldController* first = HandheldController::Instance;
    ASSERT_NE(first, nullptr);
    Engine::SceneManager::LoadScene("1.Brannock-Robby");
    Frames(2);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "1.Brannock-Robby");
    EXPECT_EQ(HandheldController::Instance, first);
    EXPECT_EQ(Engine::FindObjectsOfType<HandheldController>().size(), 1u);
    EXPECT_EQ(device.made, 1);  // the copy never opened a device of its own
    first->MyVibrate->DoVibrate(20);
    EXPECT_EQ(device.rumbles, (std::vector<std::int64_t>{20}));

    // Destroyed, it stops any buzz and lets go of the instance.
    const int stopsBefore = device.stops;
    Engine::Object::Destroy(first->gameObject());
    Frames(1);
    EXPECT_EQ(HandheldController::Instance, nullptr);
    EXPECT_GT(device.stops, stopsBefore);
}

TEST_F(HandheldControllerTest, PlatformErrorsAndAMissingVibratorAreSwallowed) {
    // A device that throws on every call.
    HandheldController* h = Create();
    Frames(1);
    device.throws = true;
    const auto everyCall = [&] {
        EXPECT_FALSE(h->MyVibrate->HasVibrator());
        h->MyVibrate->DoVibrate(20);
        h->MyVibrate->DoVibrate();
        const std::int64_t pattern[] = {0, 50, 10, 50};
        h->MyVibrate->DoVibrate(pattern, 0);
        Frames(5);
        h->MyVibrate->Cancel();
        h->MyVibrate->Create();  // the factory itself throws now
        h->MyVibrate->DoVibrate(20);
    };
    EXPECT_NO_THROW(everyCall());
    EXPECT_TRUE(device.rumbles.empty());

    // No device at all: nothing is felt and nothing breaks.
    device.throws = false;
    device.present = false;
    h->MyVibrate->Create();
    EXPECT_FALSE(h->MyVibrate->HasVibrator());
    h->MyVibrate->DoVibrate(20);
    EXPECT_TRUE(device.rumbles.empty());
}

TEST_F(HandheldControllerTest, DesktopWithoutAGameControllerHasNoVibrator) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    auto* h = Make("HandheldController")->AddComponent<HandheldController>();
    Frames(1);
    EXPECT_FALSE(h->MyVibrate->HasVibrator());
    EXPECT_NO_THROW(h->MyVibrate->DoVibrate(20));
    EXPECT_NO_THROW(h->MyVibrate->Cancel());
}

}  // namespace
