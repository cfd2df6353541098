/*
 * Replaces the global operator new and delete so that allocations through them raise one atomic
 * counter before malloc or aligned_alloc serves them. The throwing forms can also print the
 * caller's stack while tracing is on; the non-throwing forms only count. Memory from either source
 * may go to free, which is why the delete forms need nothing else.
 */
#include "alloc_probe.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <unistd.h>

namespace {
std::atomic<std::uint64_t> gAllocations{0};
std::atomic<bool> gTrace{false};
// Set per thread while a trace is written: an allocation made inside Trace would otherwise trace
// itself without end.
thread_local bool tInTrace = false;

// Writes the caller's stack to stderr, one allocation a block, for finding who allocates.
void Trace() {
    if (!gTrace.load(std::memory_order_relaxed) || tInTrace) return;
    tInTrace = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    static const char kMark[] = "--- allocation\n";
    (void)!write(2, kMark, sizeof kMark - 1);
    // Writes straight to the descriptor, without the malloc that backtrace_symbols needs.
    backtrace_symbols_fd(frames, n, 2);
    tInTrace = false;
}
}  // namespace

namespace Brannock::Testing {
std::uint64_t HeapAllocations() { return gAllocations.load(std::memory_order_relaxed); }
void TraceAllocations(bool on) { gTrace.store(on, std::memory_order_relaxed); }
}  // namespace Brannock::Testing

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    // malloc(0) may return null, which would look like a failure here, so zero bytes are asked for
    // as one.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Forwards without counting, so an array is counted once.
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, std::align_val_t al) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    const auto a = static_cast<std::size_t>(al);
    // The size is rounded up to a multiple of the alignment: 100 bytes at 64 become (100 + 63) &
    // ~63 = 128.
    if (void* p = std::aligned_alloc(a, (size + a - 1) & ~(a - 1))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t al) { return ::operator new(size, al); }
// The library's temporary buffers (stable_sort) use the non-throwing forms; they must pair with
// the replaced deletes too.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
