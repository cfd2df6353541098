// Frame cost at 1280x720 on this machine's GL (llvmpipe here): the first stage scene with 100
// monster bodies (or none) in view of the play camera, split into simulation (World::Step), gathering
// (scene to instance lists, CPU) and drawing (GL submission, the UI layer, and waiting for the
// picture to finish). Allocations are counted per frame once warm.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <ctime>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "content/scene_builder.h"
#include "platform/camera/camera.h"
#include "platform/graphics/graphics.h"
#include "platform/render/frame_data.h"
#include "platform/render/gl_window.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/ui_layer.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/screen.h"

using namespace Engine;

namespace {

namespace Content = VeldmarkStudio::Brannock::Content;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Sways its body a little every frame, so transforms change as they do in play.
struct Sway final : Component {
    float phase = 0.0f;
    Vector3 home{};
    void Update() override {
        phase += Time::deltaTime() * 2.0f;
        transform()->SetPosition(home + Vector3{std::sin(phase) * 0.15f, 0.0f, 0.0f});
        transform()->SetEulerAngles({0.0f, 180.0f + std::sin(phase * 0.7f) * 25.0f, 0.0f});
    }
};

// One world and one offscreen window for every benchmark of the binary.
struct Stage {
    World world;
    RenderDetail::GlWindow window;
    std::unique_ptr<RenderDetail::SceneRenderer> scene;
    std::unique_ptr<RenderDetail::UiLayer> ui;
    RenderDetail::FrameData frame;
    RenderDetail::OverlayFigures figures;
    std::string error;
    bool ok = false;
    int monsterCount = 0;

    explicit Stage(int monsters) : monsterCount(monsters) {
        world.MakeCurrent();
        const std::vector<std::string> maps{"2.Brannock-Downtown"};
        if (!Content::RegisterStageScenes(world, BRANNOCK_CONTENT_DIR, maps).empty()) {
            error = "the stage scene did not build";
            return;
        }
        world.LoadSceneNow(world.SceneIndex(maps[0]));
        AddMonsters();
        if (!window.Open("bench", kWidth, kHeight, false, false, true, error)) return;
        scene = std::make_unique<RenderDetail::SceneRenderer>();
        if (!scene->Initialize()) {
            error = "shaders";
            return;
        }
        ui = std::make_unique<RenderDetail::UiLayer>();
        if (!ui->Initialize(window.window(), window.context())) ui.reset();
        Screen::SetSize(kWidth, kHeight);
        for (int i = 0; i < 30; ++i) Frame();  // warm: buffers grown, shaders compiled by the driver
        ok = true;
    }

    ~Stage() {
        ui.reset();
        scene.reset();
        window.Close();
    }

    // Up to a 10 x 10 block of monster bodies where the play camera looks at the ground.
    void AddMonsters() {
        Camera* cam = Camera::main();
        Vector3 focus{};
        if (cam != nullptr) {
            const Vector3 o = cam->transform()->position();
            const Vector3 d = cam->transform()->forward();
            if (d.y < -0.05f) focus = o + d * (-o.y / d.y);
        }
        const int ids[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 1000};
        for (int i = 0; i < monsterCount; ++i) {
            MaterialPtr m = Material::Create("Monster");
            m->SetColor(MaterialProperty::OutlineColor, Color{0, 220 / 255.0f, 0, 1});
            const BodyRig rig = BodyBuilder::Build(BodyBuilder::MonsterLook(ids[i % 10]), "Monster", nullptr, m);
            auto* sway = rig.root->AddComponent<Sway>();
            sway->home = focus + Vector3{(static_cast<float>(i % 10) - 4.5f) * 1.4f, 0.0f, (static_cast<float>(i / 10) - 4.5f) * 1.2f};
            sway->phase = static_cast<float>(i) * 0.37f;
            rig.root->transform()->SetPosition(sway->home);
        }
    }

    void Simulate() { world.Step(1.0 / 60.0); }
    void Gather() { RenderDetail::CollectFrame(world, kWidth, kHeight, frame); }
    void Draw() {
        scene->Draw(frame);
        if (ui) {
            scene->BindTarget();
            ui->Draw(world, frame, kWidth, kHeight, figures);
        }
        glFinish();  // the picture is done, as a swap would need it
    }
    void Frame() {
        Simulate();
        Gather();
        Draw();
    }
};

// One stage at a time (one GL context); a benchmark asking for another monster count replaces it.
// main() drops it before the registries its objects talk to on teardown are gone.
std::unique_ptr<Stage> stage;

Stage& TheStage(int monsters) {
    if (!stage || stage->monsterCount != monsters) {
        stage.reset();
        stage = std::make_unique<Stage>(monsters);
    }
    return *stage;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of the whole process (llvmpipe draws on worker threads), in milliseconds.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The whole frame, with each part's wall time reported as a counter.
void BM_StageFrame(benchmark::State& state) {
    Stage& s = TheStage(static_cast<int>(state.range(0)));
    if (!s.ok) {
        state.SkipWithError(("no GL: " + s.error).c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    double sim = 0, gather = 0, draw = 0, simCpu = 0, drawCpu = 0;
    std::uint64_t frames = 0;
    std::uint64_t simAllocs = 0, drawAllocs = 0;
    for (auto _ : state) {
        const double cpu0 = ProcessCpuMs();
        const auto a = Clock::now();
        {
            const Brannock::Bench::AllocationScope allocs;
            s.Simulate();
            simAllocs += allocs.Count();
        }
        const auto b = Clock::now();
        const double cpu1 = ProcessCpuMs();
        const Brannock::Bench::AllocationScope allocs;
        s.Gather();
        const auto c = Clock::now();
        s.Draw();
        drawAllocs += allocs.Count();
        const auto d = Clock::now();
        const double cpu2 = ProcessCpuMs();
        simCpu += cpu1 - cpu0;
        drawCpu += cpu2 - cpu1;
        sim += Ms(b - a);
        gather += Ms(c - b);
        draw += Ms(d - c);
        ++frames;
    }
    const double n = static_cast<double>(frames);
    state.counters["sim_ms"] = sim / n;
    state.counters["sim_cpu_ms"] = simCpu / n;
    state.counters["draw_cpu_ms"] = drawCpu / n;  // gathering and drawing, every thread of the process
    state.counters["gather_ms"] = gather / n;
    state.counters["draw_ms"] = draw / n;
    state.counters["instances"] = s.frame.stats.instances;
    state.counters["renderers"] = s.frame.stats.renderersDrawn;
    state.counters["draw_calls"] = s.scene->stats().drawCalls;
    state.counters["sim_allocs_per_frame"] = static_cast<double>(simAllocs) / n;
    state.counters["draw_allocs_per_frame"] = static_cast<double>(drawAllocs) / n;
}
// Argument: monster bodies in view (0 is the stage scene alone).
BENCHMARK(BM_StageFrame)->Arg(100)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Gathering alone: what the CPU spends turning the scene into instance lists.
void BM_GatherOnly(benchmark::State& state) {
    Stage& s = TheStage(100);
    if (!s.ok) {
        state.SkipWithError(("no GL: " + s.error).c_str());
        return;
    }
    for (auto _ : state) {
        s.Gather();
        benchmark::DoNotOptimize(s.frame.stats.instances);
    }
    state.counters["instances"] = s.frame.stats.instances;
}
BENCHMARK(BM_GatherOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    stage.reset();
    benchmark::Shutdown();
    return 0;
}
