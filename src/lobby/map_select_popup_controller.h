#pragma once
// The scrolling variant of the map chooser: the maps side by side in a horizontal scroll view,
// stepped one at a time by the arrows with a glide that halves the distance every frame, and a
// "2 / 3" counter.
#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace Engine {
class Transform;
namespace UI {
class GridLayoutGroup;
class ScrollRect;
class Text;
}  // namespace UI
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class MapSelectPopupController final : public Engine::Component {
public:
    static constexpr float kGlideSeconds = 1.0f;

    Engine::Ref<Engine::UI::ScrollRect> ScrollRect;
    Engine::Ref<Engine::UI::GridLayoutGroup> GridLayoutGroup;
    Engine::Ref<Engine::Transform> ContentRoot;
    Engine::Ref<Engine::UI::Text> TextAmount;
    int CurrentIndex = 0;

    void LeftClick() { StepBy(-1); }
    void RightClick() { StepBy(1); }

    [[nodiscard]] int ActiveCount() const;
    [[nodiscard]] float SnapStep() const { return snapStep; }

protected:
    void Start() override;

private:
    Engine::Routine Initialize();
    Engine::Routine GlideTo(float target);
    void StepBy(int delta);
    void ShowAmount();

    float snapStep = 0.0f;
    Engine::RoutineHandle glide;
};

// The content of the scrolling chooser: its first `count` maps shown, its size fitted to them.
class MapContent final : public Engine::Component {
public:
    Engine::Vector2 Spacing{};
    Engine::Vector2 CellSize{100.0f, 100.0f};

    void SetMap(int count);
};

}  // namespace VeldmarkStudio::Brannock
