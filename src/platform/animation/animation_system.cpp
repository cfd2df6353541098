/*
 * Keeps the list of enabled animators of a world and advances each once per frame. Animators add
 * and remove themselves through Register and Unregister, also from events raised while Update
 * walks the list; such removals only blank their slot, and Compact drops the blanks after the
 * walk.
 */
#include "platform/animation/animation_system.h"

#include <algorithm>
#include <memory>

#include "platform/animation/animator.h"

namespace Engine {

AnimationSystem::AnimationSystem(World& world) : world_(&world) {
    animators_.reserve(64);
    world.AddSystem(this, kOrder);
}

AnimationSystem::~AnimationSystem() = default;

AnimationSystem& AnimationSystem::Of(World& world) {
    if (AnimationSystem* s = world.FindService<AnimationSystem>()) return *s;
    return world.AddService(std::make_unique<AnimationSystem>(world));
}

void AnimationSystem::Register(Animator* animator) {
    // A second registration is ignored; otherwise the animator would advance twice per frame.
    if (std::find(animators_.begin(), animators_.end(), animator) != animators_.end()) return;
    animators_.push_back(animator);
}

void AnimationSystem::Unregister(Animator* animator) {
    auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end()) return;
    // Erasing here would shift later animators down one slot, and the running pass would skip one.
    if (inPass_) {
        *it = nullptr;
        dirty_ = true;
    } else {
        animators_.erase(it);
    }
}

int AnimationSystem::animatorCount() const {
    return static_cast<int>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a != nullptr; }));
}

void AnimationSystem::Update(float dt, float unscaledDt) {
    inPass_ = true;
    // Animators enabled during the pass (by an event) join the next frame.
    const std::size_t count = animators_.size();
    // Walks by index because Register may grow the vector and invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i];
        if (a == nullptr || a->IsDestroying()) continue;
        a->Advance(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaledDt : dt);
    }
    inPass_ = false;
    if (dirty_) Compact();
}

void AnimationSystem::Compact() {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
    dirty_ = false;
}

}  // namespace Engine
