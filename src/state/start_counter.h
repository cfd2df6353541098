#pragma once
// The countdown that opens a stage: four pictures about a second apart, each swinging in with a
// tick sound and fading out; the last one ("GO") sounds different and blows up towards the player
// as it fades. EndEvent starts the first round.
#include <memory>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/tween/tween.h"
#include "player/weapons/weapon_interfaces.h"

namespace Engine {
class GameObject;
class Transform;
namespace UI {
class CanvasGroup;
}
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class StartCounter final : public Engine::Component, public IStart {
public:
    static constexpr float kSwingDegrees = 20.0f;
    static constexpr float kSwingSeconds = 0.2f;
    static constexpr int kSwingLoops = 4;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kLastStepScale = 30.0f;

    StartCounter() = default;
    StartCounter(const StartCounter& other)
        : Engine::Component(other), images(other.images), canvasGroup(other.canvasGroup), image(other.image), maxCount(other.maxCount) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    // One picture per step, shown one at a time on the swinging holder `image`.
    std::vector<Engine::Ref<Engine::GameObject>> images;
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;  // its own when not set
    Engine::Ref<Engine::Transform> image;              // the first child when not set
    int count = 0;
    int maxCount = 4;

    [[nodiscard]] Engine::Event<>& StartEvent() override { return startEvent; }
    [[nodiscard]] Engine::Event<>& EndEvent() { return endEvent; }
    [[nodiscard]] Engine::Event<>& PlayEvent() { return playEvent; }

    void Count();
    [[nodiscard]] bool IsCounting() const { return counting_; }

protected:
    void Awake() override;

private:
    void ShowStep();
    void StepFaded();

    Engine::Event<> startEvent;
    Engine::Event<> endEvent;
    Engine::Event<> playEvent;
    bool counting_ = false;
};

}  // namespace VeldmarkStudio::Brannock
