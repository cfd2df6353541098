#include "platform/runtime/routine.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <new>
#include <vector>

#include "platform/log/log.h"
#include "platform/runtime/world.h"

namespace Engine {

namespace detail {

namespace {

// Free lists per 64-byte size class up to 1 KiB; larger frames use the global heap.
constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClasses = 16;

// A class that runs dry grows by half of what it holds (at least kMinBatch blocks) in one
// allocation, so a horde whose routines peak a little higher than before does not allocate
// block by block in the middle of a fight.
constexpr std::size_t kMinBatch = 8;

struct FramePool {
    std::array<std::vector<void*>, kClasses> free;
    std::array<std::size_t, kClasses> blocks{};  // blocks of each class ever made
    std::vector<void*> batches;                  // the allocations the blocks were cut from
    ~FramePool() {
        for (void* b : batches) ::operator delete(b);
    }
};

FramePool& Pool() {
    static FramePool pool;
    return pool;
}

RoutineSlot* gCurrentSlot = nullptr;

}  // namespace

void* AllocateFrame(std::size_t size) {
    const std::size_t cls = (size + kClassSize - 1) / kClassSize;
    if (cls == 0 || cls > kClasses) return ::operator new(size);
    auto& list = Pool().free[cls - 1];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    FramePool& pool = Pool();
    std::size_t& made = pool.blocks[cls - 1];
    const std::size_t batch = std::max(kMinBatch, made / 2);
    const std::size_t bytes = cls * kClassSize;
    auto* const block = static_cast<char*>(::operator new(batch * bytes));
    pool.batches.push_back(block);
    made += batch;
    // Room on the free list for every block of this class, so freeing never allocates.
    if (list.capacity() < made) list.reserve(made * 2);
    for (std::size_t i = batch - 1; i > 0; --i) list.push_back(block + i * bytes);
    return block;
}

void FreeFrame(void* p, std::size_t size) noexcept {
    const std::size_t cls = (size + kClassSize - 1) / kClassSize;
    if (cls == 0 || cls > kClasses) {
        ::operator delete(p);
        return;
    }
    auto& list = Pool().free[cls - 1];
    list.push_back(p);  // capacity was reserved when the block was made
}

RoutineSlot* CurrentSlot() { return gCurrentSlot; }
void SetCurrentSlot(RoutineSlot* slot) { gCurrentSlot = slot; }

double WaitClockScaled() { return World::Current().time().time; }
double WaitClockReal() { return World::Current().time().realtime; }

}  // namespace detail

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.slot != nullptr) p.slot->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    Debug::LogError("routine ended by an exception");
    std::terminate();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.slot = parent.promise().slot;
    child.continuation = parent;
    if (child.slot != nullptr) child.slot->leaf = handle_;
    return handle_;
}

}  // namespace Engine
