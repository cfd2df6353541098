// The stamina gauge: drain and recovery ticks every 0.5 s by stick power, with clocks that keep
// their remainders, the bar colour and the display.
#include <gtest/gtest.h>

#include <vector>

#include "player/input/stick_fixture.h"
#include "platform/bars/bars.h"
#include "player/stamina/stamina_manager.h"

using VeldmarkStudio::Brannock::Stamina::IStaminaView;
using VeldmarkStudio::Brannock::Stamina::StaminaManager;

namespace {

class RecordingView final : public IStaminaView {
public:
    void UpdateMaxStamina(int m) override { maxima.push_back(m); }
    void UpdateStamina(int s) override { values.push_back(s); }
    std::vector<int> maxima;
    std::vector<int> values;
};

class StaminaTest : public Brannock::Testing::StickWorldTest {
protected:
    RecordingView view;
    StaminaManager* stamina = nullptr;

    void SetUp() override {
        StickWorldTest::SetUp();
        Engine::GameObject* o = Make("StaminaManager");
        stamina = o->AddComponent<StaminaManager>();
        stamina->PlayerCanvasPresenter = &view;
    }
    // Frames of 0.1 s: five of them make one tick.
    void Tenths(int n) { Frames(n, 0.1); }
};

TEST_F(StaminaTest, StandingStillRecoversSevenPerHalfSecondUpToTheMaximum) {
    Frames(1);
    EXPECT_EQ(view.maxima, std::vector<int>{100});
    stamina->Stamina = 60;
    stamina->upStaminaDeltaTime = 0.0f;
    Tenths(30);
    EXPECT_EQ(view.values, (std::vector<int>{67, 74, 81, 88, 95, 100}));
    EXPECT_EQ(stamina->Stamina, 100);
}

TEST_F(StaminaTest, PushingTheStickDrainsOnePerTickAndNeverBelowZero) {
    Stick(0.0f, 1.0f);
    Frames(1);
    stamina->Stamina = 2;
    stamina->downStaminaDeltaTime = 0.0f;
    Tenths(15);
    EXPECT_EQ(view.values, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(stamina->Stamina, 0);
}

TEST_F(StaminaTest, PowerExactlyAtTheThresholdCountsAsMoving) {
    stamina->MinPower = 0.25f;
    Stick(0.5f, 0.0f);  // 0.5^2 == 0.25 exactly
    Frames(1);
    stamina->Stamina = 50;
    Tenths(5);
    EXPECT_FLOAT_EQ(stamina->power, 0.25f);
    EXPECT_LT(stamina->Stamina, 50);
}

TEST_F(StaminaTest, MovingAndRestingInTurnKeepBothRemainders) {
    Frames(1);
    stamina->Stamina = 50;
    stamina->downStaminaDeltaTime = 0.0f;
    stamina->upStaminaDeltaTime = 0.0f;
    // 0.3 s moving, 0.3 s resting, 0.3 s moving, 0.3 s resting: each clock reaches 0.6 s.
    for (int i = 0; i < 2; ++i) {
        Stick(0.0f, 1.0f);
        Tenths(3);
        Stick(0.0f, 0.0f);
        Tenths(3);
    }
    // One frame lags each stick change (the change lands in the next frame), so count ticks.
    EXPECT_EQ(view.values.size(), 2u);
    EXPECT_EQ(stamina->Stamina, 50 - 1 + 7);
}

TEST_F(StaminaTest, ResetRefillsAndTheBarColourFollowsTheLowFlag) {
    Engine::GameObject* barObject = Make("Stamina Bar");
    barObject->AddComponent<Engine::Bar>();
    auto* bar = barObject->AddComponent<Engine::BarFilledRenderer>();
    stamina->FilledRenderer = bar;
    stamina->SetStaminaColor(true);
    EXPECT_EQ(bar->barColor(), stamina->LowStaminaColor);
    stamina->Stamina = 10;
    stamina->Reset();
    EXPECT_EQ(stamina->Stamina, 100);
    EXPECT_EQ(bar->barColor(), stamina->StaminaColor);
}

TEST_F(StaminaTest, WithoutAStickInputNothingTicks) {
    Engine::Object::Destroy(joystickInput->gameObject());
    Frames(1);
    stamina->Stamina = 60;
    Tenths(20);
    EXPECT_EQ(stamina->Stamina, 60);
    EXPECT_TRUE(view.values.empty());
}

}  // namespace
