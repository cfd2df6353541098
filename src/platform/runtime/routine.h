#pragma once
// Timed routines: C++20 coroutines that run across frames. A routine is a member function
// returning Routine that co_awaits the waits below; a component starts it with StartCoroutine.
//
//   Routine Blink() {
//       while (true) { Toggle(); co_await Wait::Seconds(0.1f); }
//   }
//
// A routine may also co_await another Routine, which runs to its end first. Coroutine frames
// come from a pooled allocator, so starting and running routines allocates nothing once warm.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Engine {

class Component;
struct RoutineSlot;

enum class WaitKind : std::uint8_t {
    None,            // running, or finished
    NextFrame,       // resume in the next frame's routine pass
    ScaledSeconds,   // until game time reaches `until`
    RealSeconds,     // until real time reaches `until`
    EndOfFrame,      // after the frame's late updates and drawing
    FixedUpdate,     // after the next physics step
    Condition,       // each frame until the predicate holds
};

// A condition checked once per frame by the scheduler (lives in the suspended routine's frame).
struct IWaitCondition {
    virtual bool Ready() const = 0;

protected:
    ~IWaitCondition() = default;
};

namespace detail {
// Pooled storage for coroutine frames (main thread only).
void* AllocateFrame(std::size_t size);
void FreeFrame(void* p, std::size_t size) noexcept;
}  // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineSlot* slot = nullptr;               // shared by a routine and the routines it awaits
        std::coroutine_handle<> continuation;      // the routine awaiting this one

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        static void* operator new(std::size_t size) { return detail::AllocateFrame(size); }
        static void operator delete(void* p, std::size_t size) noexcept { detail::FreeFrame(p, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }
    [[nodiscard]] Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as part of the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a started routine; stays harmless after the routine ended.
struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    [[nodiscard]] bool valid() const { return generation != 0; }
    constexpr bool operator==(const RoutineHandle&) const = default;
};

// Shared state of one started routine, owned by the scheduler.
struct RoutineSlot {
    std::coroutine_handle<> leaf;     // innermost routine to resume
    std::coroutine_handle<> root;
    Component* owner = nullptr;
    std::string_view name;
    const IWaitCondition* condition = nullptr;
    double until = 0.0;
    std::int64_t suspendFrame = 0;   // frame in which it last suspended
    std::uint32_t generation = 1;
    std::uint32_t index = 0;
    WaitKind wait = WaitKind::None;
    bool running = false;
    bool stopRequested = false;
    bool finished = true;
};

namespace detail {
// The slot of the routine being resumed right now (set by the scheduler).
RoutineSlot* CurrentSlot();
void SetCurrentSlot(RoutineSlot* slot);
// Current game and real time, for waits.
double WaitClockScaled();
double WaitClockReal();

template <WaitKind K>
struct SimpleWait {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        RoutineSlot* s = h.promise().slot;
        s->wait = K;
        if constexpr (K == WaitKind::ScaledSeconds) s->until = WaitClockScaled() + seconds;
        if constexpr (K == WaitKind::RealSeconds) s->until = WaitClockReal() + seconds;
    }
    void await_resume() const noexcept {}
};

template <class F, bool Expect>
struct ConditionWait final : IWaitCondition {
    F predicate;
    explicit ConditionWait(F f) : predicate(std::move(f)) {}
    bool Ready() const override { return static_cast<bool>(predicate()) == Expect; }
    bool await_ready() const { return Ready(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        h.promise().slot->wait = WaitKind::Condition;
        h.promise().slot->condition = this;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

namespace Wait {
// Waits `seconds` of game time (scaled; a time scale of 0 holds it).
inline detail::SimpleWait<WaitKind::ScaledSeconds> Seconds(float seconds) { return {seconds}; }
// Waits `seconds` of real time, whatever the time scale.
inline detail::SimpleWait<WaitKind::RealSeconds> SecondsRealtime(float seconds) { return {seconds}; }
// Resumes in the next frame.
inline detail::SimpleWait<WaitKind::NextFrame> NextFrame() { return {}; }
// Resumes at the end of this frame (after late updates and drawing).
inline detail::SimpleWait<WaitKind::EndOfFrame> EndOfFrame() { return {}; }
// Resumes after the next physics step.
inline detail::SimpleWait<WaitKind::FixedUpdate> FixedUpdate() { return {}; }
// Resumes in the first frame (checked after updates) in which the predicate is true.
template <class F>
detail::ConditionWait<F, true> Until(F predicate) { return detail::ConditionWait<F, true>(std::move(predicate)); }
template <class F>
detail::ConditionWait<F, false> While(F predicate) { return detail::ConditionWait<F, false>(std::move(predicate)); }

// Wait objects a component may make once and keep (`Wait::SecondsWait wfs = Wait::Seconds(0.5f);`):
// each co_await of the same object starts the wait afresh from that moment.
using SecondsWait = detail::SimpleWait<WaitKind::ScaledSeconds>;
using SecondsRealtimeWait = detail::SimpleWait<WaitKind::RealSeconds>;
using NextFrameWait = detail::SimpleWait<WaitKind::NextFrame>;
using EndOfFrameWait = detail::SimpleWait<WaitKind::EndOfFrame>;
using FixedUpdateWait = detail::SimpleWait<WaitKind::FixedUpdate>;
}  // namespace Wait

}  // namespace Engine
