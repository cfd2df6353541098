// The hero walking the player range once warm: the stick circles, so every frame the walk, the
// turn (toward the walk or the aimed target), the legs, footsteps, stamina, the tired switch, the
// camera follow points, the zoom and the shakes run, with the guns firing at the targets. The
// same scene with the hero frozen (walking, turning and the stick off) is timed beside it, so the
// difference is the walking hero's share of a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "content/content_loader.h"
#include "content/scene_builder.h"
#include "platform/input/input_system.h"
#include "platform/runtime/engine.h"
#include "player/camera/cam_follow.h"
#include "player/controller/player_controller.h"
#include "player_range_scene.h"

using namespace Engine;
namespace B = VeldmarkStudio::Brannock;
namespace Content = VeldmarkStudio::Brannock::Content;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Range {
    std::unique_ptr<Content::ContentPack> pack;
    World world;
    InputSystem* input = nullptr;
    float angle = 0.0f;

    Range() {
        auto loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR, {.runRegisteredChecks = false});
        pack = std::make_unique<Content::ContentPack>(std::move(loaded.pack));
        world.MakeCurrent();
        std::string error;
        (void)Brannock::App::RegisterPlayerRangeScene(world, *pack, &error);
        world.LoadSceneNow(world.SceneIndex(Brannock::App::kPlayerRangeSceneName));
        input = &InputSystem::Install(world);
        for (int i = 0; i < 60 * 15 && !Playing(); ++i) world.StepFrames(1, kFrame);
    }
    [[nodiscard]] bool Playing() const {
        const GameObject* axis = GameObject::Find(std::string(Content::SceneNames::CameraPositionAxis));
        return axis != nullptr && axis->GetComponent<VeldmarkStudio::Camera::CustomCamFollow>() != nullptr;
    }
    // One frame with the stick a little further round its circle.
    void Frame() {
        angle += 0.02f;
        input->PushEvent(InputEvent::Analog(AnalogAxis::LeftStickX, std::cos(angle)));
        input->PushEvent(InputEvent::Analog(AnalogAxis::LeftStickY, std::sin(angle)));
        world.StepFrames(1, kFrame);
    }
};

void Run(benchmark::State& state, bool walking) {
    Range range;
    B::PlayerController* hero = B::PlayerController::Instance;
    if (!walking) hero->Deactive();
    for (int i = 0; i < 600; ++i) range.Frame();  // warm: pools grown, the tired switch met
    const Brannock::Bench::AllocationScope allocations;
    std::int64_t frames = 0;
    for (auto _ : state) {
        range.Frame();
        ++frames;
    }
    const double f = static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / f;
}

void BM_RangeHeroWalking(benchmark::State& state) { Run(state, true); }
void BM_RangeHeroFrozen(benchmark::State& state) { Run(state, false); }

}  // namespace

BENCHMARK(BM_RangeHeroWalking)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_RangeHeroFrozen)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK_MAIN();
