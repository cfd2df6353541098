#pragma once
// Tweens: a value animated from its current state to an end over a time, with an ease, loops,
// a delay and callbacks. They are run by the current world's TweenSystem (made on first use)
// after the components' Update, in game time unless SetUpdate(true) asks for real time.
//
//   Tween::Scale(label->transform(), 2.0f, 0.075f).SetEase(Ease::InOutSine).SetLoops(2, LoopType::Yoyo)
//       .OnComplete([this] { FadeOut(); }).SetLink(this);
//
// A tween starts counting in the frame after the one it was made in, so its clock reads like
// Time::time() from the moment it was made. It captures its start value when its delay ends.
// A tween whose target (or link) is destroyed ends at once, silently: no callbacks run, since
// they would usually touch the object that is gone. Handles are small values; a handle of an
// ended tween is harmless (every call does nothing). Tweens of one target on different axes or
// properties run side by side (a jump runs MoveY and MoveX/MoveZ together).
//
// Tweens of widgets, cameras or anything else plug in through templates: Fade needs
// `alpha()`/`SetAlpha(float)` or `color()`/`SetColor(Color)`, ColorTo needs the colour pair,
// AnchorPos needs `anchoredPosition()`/`SetAnchoredPosition(Vector2)`, FieldOfView needs
// `fieldOfView()`/`SetFieldOfView(float)`; the target must be an engine Object. A user-interface
// element is placed by its RectTransform, not by its Transform's position, so it slides with
// AnchorPos (towards another element: AnchorPos(rect, rect->AnchoredPositionAt(other->position()), t));
// Scale and LocalRotate of its Transform do show.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/runtime/object.h"
#include "platform/tween/small_function.h"

namespace Engine {

class Transform;
class TweenSystem;

enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
};

// What a tween uses unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress of linear progress t: exactly 0 at t <= 0 and exactly 1 at t >= 1; back
// and elastic eases overshoot in between.
[[nodiscard]] float EaseValue(Ease ease, float t);

enum class LoopType : std::uint8_t {
    Restart,  // every loop starts again from the start value
    Yoyo,     // every other loop plays backwards (two loops go out and come back)
};

using TweenCallback = SmallFunction<void()>;
using TweenFloatGetter = SmallFunction<float()>;
using TweenFloatSetter = SmallFunction<void(float)>;

// How a tween reads and writes its value: the plug-in point for new kinds of target.
// `capture` reads the current value into `from` (and, when `relative`, adds it to `to`);
// `apply` writes the value at eased progress t, exactly `from` at 0 and exactly `to` at 1.
// Only the components whose bit is set in `axes` are written, so tweens of different axes of
// one value run side by side.
struct TweenTrack {
    using CaptureFn = void (*)(TweenTrack&);
    using ApplyFn = void (*)(TweenTrack&, float t);

    CaptureFn capture = nullptr;
    ApplyFn apply = nullptr;
    void* object = nullptr;
    float from[4]{};
    float to[4]{};
    std::uint8_t axes = 0x0F;
    bool relative = false;

    // Component i at progress t, exact at both ends (t may lie outside 0..1).
    [[nodiscard]] float At(int i, float t) const {
        if (t == 0.0f) return from[i];
        if (t == 1.0f) return to[i];
        return from[i] + (to[i] - from[i]) * t;
    }
    [[nodiscard]] bool Writes(int i) const { return (axes & (1u << i)) != 0; }
};

namespace detail {
// A track of `target` heading for `to`, one value per component.
template <std::size_t N>
[[nodiscard]] TweenTrack TrackTo(void* target, const float (&to)[N]) {
    static_assert(N <= 4, "a track holds at most four components");
    TweenTrack k;
    k.object = target;
    for (std::size_t i = 0; i < N; ++i) k.to[i] = to[i];
    return k;
}

// Takes the start value's components into `k`; an offset end becomes an absolute one.
template <std::size_t N>
void CaptureFrom(TweenTrack& k, const float (&value)[N]) {
    static_assert(N <= 4, "a track holds at most four components");
    for (std::size_t i = 0; i < N; ++i) {
        k.from[i] = value[i];
        if (k.relative) k.to[i] += value[i];
    }
}

// Writes the components `k` drives at progress t into `parts`; the others keep their value.
template <std::size_t N>
void WriteDriven(const TweenTrack& k, float t, float* const (&parts)[N]) {
    static_assert(N <= 4, "a track holds at most four components");
    for (std::size_t i = 0; i < N; ++i) {
        if (k.Writes(static_cast<int>(i))) *parts[i] = k.At(static_cast<int>(i), t);
    }
}

template <class T>
concept HasAlpha = requires(T& t, float a) {
    { t.alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};
template <class T>
concept HasColor = requires(T& t, Color c) {
    { t.color() } -> std::convertible_to<Color>;
    t.SetColor(c);
};
template <class T>
concept HasAnchoredPosition = requires(T& t, Vector2 p) {
    { t.anchoredPosition() } -> std::convertible_to<Vector2>;
    t.SetAnchoredPosition(p);
};
template <class T>
concept HasFieldOfView = requires(T& t, float f) {
    { t.fieldOfView() } -> std::convertible_to<float>;
    t.SetFieldOfView(f);
};
}  // namespace detail

// A handle to a running tween; settings return the handle so they chain.
class Tween {
public:
    Tween() = default;

    // ----- settings (meant right after creation; a started tween keeps its start value)
    Tween SetEase(Ease ease) const;
    // `loops` plays; -1 loops forever; 0 and 1 both mean a single play.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // Waits this long (in the tween's own time) before capturing its start and moving.
    Tween SetDelay(float seconds) const;
    // true: runs on real time, whatever the time scale (popups that freeze the game still animate).
    Tween SetUpdate(bool independentOfTimeScale) const;
    // The end is an offset from the start value instead of an absolute value.
    Tween SetRelative(bool relative = true) const;
    // The object KillTweensOf finds it by; also ends the tween when that object is destroyed.
    // Transform and widget tweens have their target set already.
    Tween SetTarget(const Object* target) const;
    // Ends the tween silently when `owner` is destroyed (give it the component whose callbacks run).
    Tween SetLink(const Object* owner) const;

    // ----- callbacks (each runs on the main thread during the tween system's update or a kill)
    // After every change of the value.
    Tween OnUpdate(TweenCallback callback) const;
    // At the end of every loop but the last.
    Tween OnStepComplete(TweenCallback callback) const;
    // Once, when the last loop ends or when killed with completion.
    Tween OnComplete(TweenCallback callback) const;
    // Once, when the tween ends for any reason but a destroyed target or link.
    Tween OnKill(TweenCallback callback) const;

    // ----- control
    // Ends the tween; with `complete` it first jumps to its end value and runs OnComplete.
    void Kill(bool complete = false) const;
    // Same as Kill(true).
    void Complete() const { Kill(true); }
    void Pause() const;
    void Play() const;

    // ----- queries
    // True until the tween ends.
    [[nodiscard]] bool IsActive() const;
    [[nodiscard]] bool IsPlaying() const;
    // Seconds into the current loop (0 while delayed).
    [[nodiscard]] float Elapsed() const;
    [[nodiscard]] float Duration() const;
    [[nodiscard]] int CompletedLoops() const;
    [[nodiscard]] bool valid() const { return generation_ != 0; }

    // ----- transforms (the transform is the target)
    static Tween Move(Transform* t, Vector3 to, float duration);
    static Tween MoveX(Transform* t, float to, float duration);
    static Tween MoveY(Transform* t, float to, float duration);
    static Tween MoveZ(Transform* t, float to, float duration);
    static Tween LocalMove(Transform* t, Vector3 to, float duration);
    static Tween LocalMoveX(Transform* t, float to, float duration);
    static Tween LocalMoveY(Transform* t, float to, float duration);
    static Tween LocalMoveZ(Transform* t, float to, float duration);
    // Turns to Euler angles (degrees) along the shortest way.
    static Tween Rotate(Transform* t, Vector3 eulerTo, float duration);
    static Tween Rotate(Transform* t, Quaternion to, float duration);
    static Tween LocalRotate(Transform* t, Vector3 eulerTo, float duration);
    static Tween LocalRotate(Transform* t, Quaternion to, float duration);
    static Tween Scale(Transform* t, Vector3 to, float duration);
    static Tween Scale(Transform* t, float uniform, float duration);

    // ----- values
    // Drives any float through a getter and a setter (give it a target or a link).
    static Tween To(TweenFloatGetter getter, TweenFloatSetter setter, float end, float duration);
    // A value from `from` to `to` handed to `onValue` on every change (nothing else is written).
    static Tween Float(float from, float to, float duration, TweenFloatSetter onValue);
    // Runs `callback` after `seconds` (a tween without a value).
    static Tween DelayedCall(float seconds, TweenCallback callback);
    // A tween of any kind of value through a track.
    static Tween Custom(const TweenTrack& track, const Object* target, float duration);

    // ----- widgets and cameras
    template <class T>
        requires(detail::HasAlpha<T> || detail::HasColor<T>)
    static Tween Fade(T* target, float alpha, float duration);
    template <class T>
        requires detail::HasColor<T>
    static Tween ColorTo(T* target, Color to, float duration);
    template <class T>
        requires detail::HasAnchoredPosition<T>
    static Tween AnchorPos(T* rect, Vector2 to, float duration);
    template <class T>
        requires detail::HasFieldOfView<T>
    static Tween FieldOfView(T* camera, float to, float duration);

    // ----- by target (tweens whose target is `target`)
    // Ends them (completing each first when asked); returns how many.
    static int KillTweensOf(const Object* target, bool complete = false);
    [[nodiscard]] static int CountTweensOf(const Object* target);
    [[nodiscard]] static bool IsTweening(const Object* target) { return CountTweensOf(target) > 0; }
    // Ends every tween of the current world.
    static int KillAll(bool complete = false);

private:
    friend class TweenSystem;
    Tween(TweenSystem* system, std::uint32_t index, std::uint32_t generation)
        : system_(system), index_(index), generation_(generation) {}

    TweenSystem* system_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

template <class T>
    requires(detail::HasAlpha<T> || detail::HasColor<T>)
Tween Tween::Fade(T* target, float alpha, float duration) {
    static_assert(std::is_base_of_v<Object, T>, "tween targets are engine objects");
    if (target == nullptr) return {};
    TweenTrack track = detail::TrackTo(target, {alpha});
    if constexpr (detail::HasAlpha<T>) {
        track.capture = [](TweenTrack& k) { detail::CaptureFrom(k, {static_cast<float>(static_cast<T*>(k.object)->alpha())}); };
        track.apply = [](TweenTrack& k, float t) { static_cast<T*>(k.object)->SetAlpha(k.At(0, t)); };
    } else {
        track.capture = [](TweenTrack& k) { detail::CaptureFrom(k, {static_cast<Color>(static_cast<T*>(k.object)->color()).a}); };
        track.apply = [](TweenTrack& k, float t) {
            T* w = static_cast<T*>(k.object);
            Color c = w->color();
            c.a = k.At(0, t);
            w->SetColor(c);
        };
    }
    return Custom(track, target, duration);
}

template <class T>
    requires detail::HasColor<T>
Tween Tween::ColorTo(T* target, Color to, float duration) {
    static_assert(std::is_base_of_v<Object, T>, "tween targets are engine objects");
    if (target == nullptr) return {};
    TweenTrack track = detail::TrackTo(target, {to.r, to.g, to.b, to.a});
    track.capture = [](TweenTrack& k) {
        const Color c = static_cast<T*>(k.object)->color();
        detail::CaptureFrom(k, {c.r, c.g, c.b, c.a});
    };
    track.apply = [](TweenTrack& k, float t) {
        T* w = static_cast<T*>(k.object);
        Color c = w->color();
        detail::WriteDriven(k, t, {&c.r, &c.g, &c.b, &c.a});
        w->SetColor(c);
    };
    return Custom(track, target, duration);
}

template <class T>
    requires detail::HasAnchoredPosition<T>
Tween Tween::AnchorPos(T* rect, Vector2 to, float duration) {
    static_assert(std::is_base_of_v<Object, T>, "tween targets are engine objects");
    if (rect == nullptr) return {};
    TweenTrack track = detail::TrackTo(rect, {to.x, to.y});
    track.axes = 0x03;
    track.capture = [](TweenTrack& k) {
        const Vector2 p = static_cast<T*>(k.object)->anchoredPosition();
        detail::CaptureFrom(k, {p.x, p.y});
    };
    track.apply = [](TweenTrack& k, float t) {
        T* r = static_cast<T*>(k.object);
        Vector2 p = r->anchoredPosition();
        detail::WriteDriven(k, t, {&p.x, &p.y});
        r->SetAnchoredPosition(p);
    };
    return Custom(track, rect, duration);
}

template <class T>
    requires detail::HasFieldOfView<T>
Tween Tween::FieldOfView(T* camera, float to, float duration) {
    static_assert(std::is_base_of_v<Object, T>, "tween targets are engine objects");
    if (camera == nullptr) return {};
    TweenTrack track = detail::TrackTo(camera, {to});
    track.capture = [](TweenTrack& k) { detail::CaptureFrom(k, {static_cast<float>(static_cast<T*>(k.object)->fieldOfView())}); };
    track.apply = [](TweenTrack& k, float t) { static_cast<T*>(k.object)->SetFieldOfView(k.At(0, t)); };
    return Custom(track, camera, duration);
}

}  // namespace Engine
