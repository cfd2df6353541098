#pragma once
// Counts heap allocations made through the global operator new, so benchmarks can report
// allocations per frame (linked into every benchmark binary).
#include <cstdint>

#include "alloc_probe.h"

namespace Brannock::Bench {

// Allocations since the program started.
[[nodiscard]] inline std::uint64_t AllocationCount() { return Testing::HeapAllocations(); }

// Allocations made while it lives.
using AllocationScope = Testing::AllocationProbe;

}  // namespace Brannock::Bench
