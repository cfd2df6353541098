#pragma once
// The runner of a world's tweens: a pool of tween slots advanced once a frame, after the
// components' Update and the routines (world system order 30). Game code uses Tween's calls;
// this header is for the frame driver, tools and tests.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/world.h"
#include "platform/tween/tween.h"

namespace Engine {

struct TweenSlot;

class TweenSystem final : public IWorldSystem {
public:
    // Order among the world's systems.
    static constexpr int kOrder = 30;

    // Registers itself with `world`; the world's service owns it (see Current()).
    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The current world's tween system, made and registered on first use.
    [[nodiscard]] static TweenSystem& Current();
    // The current world's tween system if it has one (nullptr without a world).
    [[nodiscard]] static TweenSystem* CurrentOrNull();

    void Update(float dt, float unscaledDt) override;

    // Tweens that have not ended.
    [[nodiscard]] int activeCount() const;
    // Slots made so far (the pool's size, in use or free).
    [[nodiscard]] int capacity() const { return static_cast<int>(chunks_.size() * kChunk); }
    // Grows the pool to at least `slots`, so that later tweens take warm slots.
    void Reserve(int slots);

private:
    friend class Tween;
    static constexpr std::uint32_t kChunk = 64;

    Tween Create(float duration);
    [[nodiscard]] TweenSlot* Resolve(const Tween& handle) const;
    [[nodiscard]] TweenSlot& SlotAt(std::uint32_t index) const;
    [[nodiscard]] Tween HandleOf(std::uint32_t index) const;
    void AddChunk();
    void Advance(TweenSlot& s, double step);
    void Begin(TweenSlot& s);
    void ApplyLoop(TweenSlot& s, std::int64_t loop, double fraction);
    void ApplyFinal(TweenSlot& s, std::int64_t lastLoop);
    void End(TweenSlot& s, bool complete, bool silent);
    [[nodiscard]] static bool TargetGone(const TweenSlot& s);
    void Compact();
    int KillWhere(const Object* target, bool matchAll, bool complete);
    [[nodiscard]] int CountOf(const Object* target) const;

    World& world_;
    std::vector<std::unique_ptr<TweenSlot[]>> chunks_;
    std::vector<std::uint32_t> free_;    // slots ready for reuse
    std::vector<std::uint32_t> active_;  // in creation order; ended ones leave at Compact
    int ended_ = 0;                      // ended slots still listed in active_
    bool updating_ = false;
};

}  // namespace Engine
