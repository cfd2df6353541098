#pragma once
// Counts heap allocations made through the global operator new in this binary, so a test or a
// benchmark can show that a steady frame allocates nothing.
#include <cstdint>

namespace Brannock::Testing {

[[nodiscard]] std::uint64_t HeapAllocations();
// While on, every allocation writes its call stack to stderr (raw addresses: feed them to
// addr2line), to find what allocates in a frame that should not.
void TraceAllocations(bool on);

class AllocationProbe {
public:
    AllocationProbe() : start_(HeapAllocations()) {}
    [[nodiscard]] std::uint64_t Count() const { return HeapAllocations() - start_; }

private:
    std::uint64_t start_;
};

}  // namespace Brannock::Testing
