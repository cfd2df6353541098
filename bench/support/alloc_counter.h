#pragma once
// Counts heap allocations made through the global operator new, so benchmarks can report
// allocations per frame (linked into every benchmark binary).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "alloc_probe.h"

namespace Brannock::Bench {

// Allocations since the program started.
[[nodiscard]] inline std::uint64_t AllocationCount() { return Testing::HeapAllocations(); }

// Allocations made while it lives.
using AllocationScope = Testing::AllocationProbe;

// Times `frame` once warm, and records how many allocations an average frame made.
template <class F>
void TimeFrames(benchmark::State& state, F&& frame) {
    std::uint64_t frames = 0;
    const AllocationScope allocations;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
}

}  // namespace Brannock::Bench
