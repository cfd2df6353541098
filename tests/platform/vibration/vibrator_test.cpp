// Vibration: durations reach the device, patterns play in real time and repeat, cancel stops,
// and without a controller (or without SDL) there is simply no vibrator.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/vibration/vibrator.h"

using namespace Engine;

namespace {

struct Calls {
    std::vector<std::int64_t> rumbles;
    int stops = 0;
    bool present = true;
};

class FakeRumble final : public IRumbleDevice {
public:
    explicit FakeRumble(Calls& calls) : calls_(calls) {}
    bool Available() override { return calls_.present; }
    bool Rumble(std::int64_t ms) override {
        calls_.rumbles.push_back(ms);
        return true;
    }
    void Stop() override { ++calls_.stops; }

private:
    Calls& calls_;
};

TEST(VibratorTest, VibrateForMilliseconds) {
    Calls calls;
    Vibrator v(std::make_unique<FakeRumble>(calls));
    EXPECT_TRUE(v.HasVibrator());
    v.Vibrate(20);
    v.Vibrate();
    v.Vibrate(0);  // nothing to feel
    EXPECT_EQ(calls.rumbles, (std::vector<std::int64_t>{20, Vibrator::kDefaultMilliseconds}));
}

TEST(VibratorTest, PatternPlaysInRealTimeAndRepeatsFromItsIndex) {
    Calls calls;
    Vibrator v(std::make_unique<FakeRumble>(calls));
    const std::int64_t pattern[] = {100, 50, 200, 30};  // wait, buzz, wait, buzz
    v.Vibrate(pattern, 2);
    EXPECT_TRUE(calls.rumbles.empty());
    v.Tick(0.099f);
    EXPECT_TRUE(calls.rumbles.empty());
    v.Tick(0.002f);  // 101 ms: the first buzz
    EXPECT_EQ(calls.rumbles, (std::vector<std::int64_t>{50}));
    v.Tick(0.25f);  // 351 ms: the second buzz
    EXPECT_EQ(calls.rumbles, (std::vector<std::int64_t>{50, 30}));
    v.Tick(0.23f);  // 581 ms: from index 2 again (200 wait, then buzz 30)
    EXPECT_EQ(calls.rumbles, (std::vector<std::int64_t>{50, 30, 30}));
    EXPECT_TRUE(v.isPlayingPattern());
    v.Cancel();
    EXPECT_FALSE(v.isPlayingPattern());
    EXPECT_GE(calls.stops, 1);
    v.Tick(5.0f);
    EXPECT_EQ(calls.rumbles.size(), 3u);
}

TEST(VibratorTest, PatternWithoutRepeatEndsAndBadRepeatIsIgnored) {
    Calls calls;
    Vibrator v(std::make_unique<FakeRumble>(calls));
    const std::int64_t pattern[] = {0, 40, 10, 40};
    v.Vibrate(pattern, 9);  // outside the pattern: play once
    EXPECT_EQ(calls.rumbles, (std::vector<std::int64_t>{40}));  // no initial wait
    v.Tick(1.0f);
    EXPECT_EQ(calls.rumbles.size(), 2u);
    EXPECT_FALSE(v.isPlayingPattern());
    const std::int64_t zeros[] = {0, 0};
    v.Vibrate(zeros, 0);  // repeating nothing must not hang
    v.Tick(0.1f);
    EXPECT_EQ(calls.rumbles.size(), 2u);
}

TEST(VibratorTest, NoDeviceMeansNoVibratorAndNoTrouble) {
    Calls calls;
    calls.present = false;
    Vibrator v(std::make_unique<FakeRumble>(calls));
    EXPECT_FALSE(v.HasVibrator());
    v.Vibrate(50);
    const std::int64_t pattern[] = {0, 50};
    v.Vibrate(pattern, -1);
    v.Tick(1.0f);
    EXPECT_TRUE(calls.rumbles.empty());
    Vibrator none(nullptr);
    EXPECT_FALSE(none.HasVibrator());
    none.Vibrate(10);
    none.Cancel();
}

TEST(VibratorTest, ControllerRumbleWithoutSdlOrWithoutAControllerIsAbsent) {
    Vibrator v(MakeControllerRumble());
    ASSERT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    EXPECT_FALSE(v.HasVibrator());
    v.Vibrate(20);
    v.Cancel();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        if (SDL_NumJoysticks() == 0) {
            EXPECT_FALSE(v.HasVibrator());
        }
        v.Vibrate(20);  // whatever is attached, this must not fail
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    EXPECT_FALSE(v.HasVibrator());
}

}  // namespace
