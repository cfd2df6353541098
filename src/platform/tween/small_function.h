#pragma once
// A move-only callable wrapper that keeps small callables inside itself, so tween and
// callback storage that is reused from a pool allocates nothing for the usual lambdas
// (a `this` pointer and a few values). Bigger callables still work; they go to the heap.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Signature, std::size_t Capacity = 48>
class SmallFunction;

template <class R, class... A, std::size_t Capacity>
class SmallFunction<R(A...), Capacity> {
public:
    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}  // NOLINT: reads like a function pointer

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, SmallFunction> && std::is_invocable_r_v<R, D&, A...>>>
    SmallFunction(F&& f) {  // NOLINT: implicit, as std::function
        Assign<D>(std::forward<F>(f));
    }

    SmallFunction(SmallFunction&& o) noexcept { MoveFrom(o); }
    SmallFunction& operator=(SmallFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    SmallFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    ~SmallFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    // True when the callable lives on the heap (it did not fit in the inline buffer).
    [[nodiscard]] bool onHeap() const { return ops_ != nullptr && ops_->heap; }

    R operator()(A... args) const {
        return ops_->invoke(const_cast<void*>(static_cast<const void*>(buffer_)), std::forward<A>(args)...);
    }

    void Reset() {
        if (ops_ != nullptr) ops_->destroy(buffer_);
        ops_ = nullptr;
    }

    static constexpr std::size_t capacity = Capacity;

private:
    struct Ops {
        R (*invoke)(void*, A&&...);
        void (*move)(void* dst, void* src);  // move-constructs into dst and destroys src
        void (*destroy)(void*);
        bool heap;
    };

    template <class D>
    static constexpr bool kInline = sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t) &&
                                    std::is_nothrow_move_constructible_v<D>;

    template <class D>
    static const Ops* InlineOps() {
        static constexpr Ops ops{
            [](void* p, A&&... a) -> R { return (*static_cast<D*>(p))(std::forward<A>(a)...); },
            [](void* dst, void* src) {
                ::new (dst) D(std::move(*static_cast<D*>(src)));
                static_cast<D*>(src)->~D();
            },
            [](void* p) { static_cast<D*>(p)->~D(); },
            false,
        };
        return &ops;
    }

    template <class D>
    static const Ops* HeapOps() {
        static constexpr Ops ops{
            [](void* p, A&&... a) -> R { return (**static_cast<D**>(p))(std::forward<A>(a)...); },
            [](void* dst, void* src) { *static_cast<D**>(dst) = *static_cast<D**>(src); },
            [](void* p) { delete *static_cast<D**>(p); },
            true,
        };
        return &ops;
    }

    template <class D, class F>
    void Assign(F&& f) {
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
            if (f == nullptr) return;
        } else if constexpr (requires { &D::target_type; }) {
            if (!f) return;  // an empty std::function stays empty
        }
        if constexpr (kInline<D>) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
            ops_ = InlineOps<D>();
        } else {
            *reinterpret_cast<D**>(buffer_) = new D(std::forward<F>(f));
            ops_ = HeapOps<D>();
        }
    }

    void MoveFrom(SmallFunction& o) noexcept {
        if (o.ops_ == nullptr) return;
        o.ops_->move(buffer_, o.buffer_);
        ops_ = o.ops_;
        o.ops_ = nullptr;
    }

    static_assert(Capacity >= sizeof(void*));
    alignas(std::max_align_t) unsigned char buffer_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace Engine
