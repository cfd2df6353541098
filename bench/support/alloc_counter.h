#pragma once
// Counts heap allocations made through the global operator new, so benchmarks can report
// allocations per frame (linked into every benchmark binary).
#include <cstdint>

namespace Brannock::Bench {

// Allocations since the program started.
[[nodiscard]] std::uint64_t AllocationCount();

// Allocations made while it lives.
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    [[nodiscard]] std::uint64_t Count() const { return AllocationCount() - start_; }

private:
    std::uint64_t start_;
};

}  // namespace Brannock::Bench
