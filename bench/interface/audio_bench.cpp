// Cost of firing the game's sound events headless (no device: what tests and servers run) and
// with an output that mixes (offline, so the mixing is timed without a sound card).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/audio/audio.h"
#include "platform/runtime/engine.h"

using namespace Engine;

namespace {

// A busy fight's frame: shots, hits, footsteps.
constexpr const char* kFrameEvents[] = {
    "CustomEvent_FireAssaultRifleWithBullet", "SFX_ZombieHit", "SFX_ZombieHit", "CustomEvent_PlayerFootsteps",
    "SFX_Holster", "CustomEvent_FireShotgunWithLaser", "SFX_NamedZombieHit", "MonsterDead",
};
constexpr int kEventsPerFrame = static_cast<int>(std::size(kFrameEvents));

void Load(AudioSystem& audio) {
    const std::vector<std::string> errors =
        audio.LoadContentFile(std::string(BRANNOCK_CONTENT_DIR) + "/audio/audio.json");
    if (!errors.empty()) std::abort();
}

void BM_AudioEventsFrameHeadless(benchmark::State& state) {
    World world;
    AudioSystem& audio = AudioSystem::Current();
    Load(audio);
    audio.StartPlaylist("Battle playlist");
    for (int i = 0; i < 600; ++i) {  // fill the log to its capacity once, so its trimming is in the timing
        for (const char* e : kFrameEvents) audio.FireCustomEvent(e, {1, 0, 2});
        world.Step(1.0 / 60.0);
    }
    std::uint64_t frames = 0;
    const Brannock::Bench::AllocationScope allocations;
    for (auto _ : state) {
        for (const char* e : kFrameEvents) audio.FireCustomEvent(e, {1, 0, 2});
        world.Step(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(frames));
    state.counters["ns_per_event"] = benchmark::Counter(static_cast<double>(frames) * kEventsPerFrame,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AudioEventsFrameHeadless);

void BM_AudioEventsFrameMixed(benchmark::State& state) {
    World world;
    AudioSystem& audio = AudioSystem::Current();
    Load(audio);
    audio.OpenOfflineOutput(44100);
    audio.StartPlaylist("Battle playlist");
    std::vector<float> out(735);  // one frame of output at 60 frames a second
    for (int i = 0; i < 600; ++i) {
        for (const char* e : kFrameEvents) audio.FireCustomEvent(e, {1, 0, 2});
        world.Step(1.0 / 60.0);
        audio.PullOutput(out);
    }
    std::uint64_t frames = 0;
    const Brannock::Bench::AllocationScope allocations;
    for (auto _ : state) {
        for (const char* e : kFrameEvents) audio.FireCustomEvent(e, {1, 0, 2});
        world.Step(1.0 / 60.0);
        audio.PullOutput(out);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(frames));
    benchmark::DoNotOptimize(out.data());
}
BENCHMARK(BM_AudioEventsFrameMixed);

}  // namespace

namespace {

// What opening an output costs: every sound of the content synthesised at the card's rate
// (start-up only; songs are made when their playlist starts).
void BM_AudioOpenOutputRendersEverySound(benchmark::State& state) {
    World world;
    AudioSystem& audio = AudioSystem::Current();
    Load(audio);
    for (auto _ : state) {
        audio.OpenOfflineOutput(44100);
        audio.CloseDevice();
    }
}
BENCHMARK(BM_AudioOpenOutputRendersEverySound)->Unit(benchmark::kMillisecond);

}  // namespace
