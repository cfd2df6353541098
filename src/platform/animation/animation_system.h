#pragma once
// Advances every enabled animator of a world once per frame (systems' Update, order 20), with
// scaled time (or unscaled time for animators set to it). Created on first use.
#include <vector>

#include "platform/runtime/world.h"

namespace Engine {

class Animator;

class AnimationSystem final : public IWorldSystem {
public:
    static constexpr int kOrder = 20;

    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // The world's animation system, created and attached on first use.
    static AnimationSystem& Of(World& world);

    void Register(Animator* animator);
    void Unregister(Animator* animator);
    [[nodiscard]] int animatorCount() const;

    void Update(float dt, float unscaledDt) override;

private:
    void Compact();

    World* world_;
    std::vector<Animator*> animators_;  // null slots are removals made during a pass
    bool inPass_ = false;
    bool dirty_ = false;
};

}  // namespace Engine
