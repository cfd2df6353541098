#pragma once
// On the animated body beside its Animator: turns the attack clip's "AttackEnd" key (the hit
// frame) into AttackEndEvent, which the attack module delivers the blow on.
#include <memory>
#include <string_view>

#include "platform/animation/animation_event_receiver.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"

namespace VeldmarkStudio::Brannock {

class AnimationEvent final : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    static constexpr std::string_view kAttackEnd = "AttackEnd";

    AnimationEvent() = default;
    AnimationEvent(const AnimationEvent& other) : Engine::Component(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Event<> AttackEndEvent;

    void OnAnimationEvent(std::string_view functionName) override {
        if (functionName == kAttackEnd) AttackEndEvent.Invoke();
    }
};

}  // namespace VeldmarkStudio::Brannock
