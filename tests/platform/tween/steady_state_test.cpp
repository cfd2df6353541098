// Running tweens in steady play allocate nothing: endless pulses and bobs every frame, and short
// pulses made, finished and killed over and over from the warm pool.
#include <gtest/gtest.h>

#include <vector>

#include "alloc_probe.h"
#include "platform/runtime/engine.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_system.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::AllocationProbe;
using Brannock::Testing::WorldTest;

namespace {

class TweenSteadyState : public WorldTest {};

TEST_F(TweenSteadyState, EndlessTweensAndRecycledPulsesAllocateNothingPerFrame) {
    std::vector<float> values(64, 0.0f);
    int updates = 0;
    for (int i = 0; i < 64; ++i) {
        Transform* t = Make("node")->transform();
        switch (i % 4) {
            case 0: Tween::Scale(t, 1.5f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo); break;
            case 1:
                Tween::LocalMoveY(t, 2.0f, 0.3f).SetLoops(-1, LoopType::Restart).OnUpdate([&updates] { ++updates; });
                break;
            case 2:
                Tween::Float(0.0f, 1.0f, 0.4f, [&values, i](float v) { values[static_cast<std::size_t>(i)] = v; })
                    .SetLoops(-1, LoopType::Yoyo)
                    .SetUpdate(true);
                break;
            default: Tween::LocalRotate(t, Vector3{0, 45, 0}, 0.7f).SetLoops(-1, LoopType::Yoyo); break;
        }
    }
    Transform* label = Make("label")->transform();
    Transform* cutShort = Make("cut short")->transform();
    int pulses = 0;
    int fades = 0;
    const auto pulse = [&](Transform* t) {
        // "Stop its tweens", then pulse; the completion chains a fade.
        Tween::KillTweensOf(t);
        Tween::Scale(t, 2.0f, 0.075f).SetEase(Ease::InOutSine).SetLoops(2, LoopType::Yoyo).OnComplete([&pulses, &fades] {
            ++pulses;
            Tween::Float(1.0f, 0.0f, 0.05f, [&fades](float) { ++fades; });
        });
    };
    const auto play = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            if (f % 12 == 0) pulse(label);    // runs to its end
            if (f % 4 == 0) pulse(cutShort);  // always cut short by the next one
            Frames(1);
        }
    };
    play(240);  // warm: the pool has grown to what the scene needs
    const int capacity = TweenSystem::Current().capacity();
    pulses = 0;
    fades = 0;
    const AllocationProbe probe;
    play(600);
    EXPECT_EQ(probe.Count(), 0u);
    EXPECT_EQ(TweenSystem::Current().capacity(), capacity);
    EXPECT_EQ(pulses, 50);  // every full pulse completed, none of the cut ones
    EXPECT_GT(fades, 50);
    EXPECT_GT(updates, 600 * 16);
}

}  // namespace
