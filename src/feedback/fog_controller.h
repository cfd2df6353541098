#pragma once
// The fog of a stage's opening move: it thickens while the camera rides in and thins away when
// play starts, after which the scene stays clear.
#include <memory>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/tween/tween.h"
#include "state/stage_parts.h"

namespace VeldmarkStudio::Brannock {

class FogController final : public Engine::Component, public IStageFog {
public:
    FogController() = default;
    FogController(const FogController& other)
        : Engine::Component(other), DencityList(other.DencityList), Duration(other.Duration) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    std::vector<float> DencityList;
    float Duration = 0.25f;
    Engine::Event<> startEvent;
    Engine::Event<> endEvent;
    Engine::Tween FogDencity;

    [[nodiscard]] Engine::Event<>& StartEvent() { return startEvent; }
    [[nodiscard]] Engine::Event<>& EndEvent() { return endEvent; }

    // Tweens the density towards DencityList[index] (an index outside the list is ignored).
    void DencityChange(int index) override;
    // Tweens the density to none, then switches the fog off.
    void SmoothDisable() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Tween TweenDensity(float to);
};

}  // namespace VeldmarkStudio::Brannock
