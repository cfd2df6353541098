#pragma once
// Shows the energy presenter's values: the slider, "37/60", the countdown "00:07" and "[1/30s]".
// A text that changes pulses once, so the eye catches a point arriving.
#include <memory>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace Engine {
class Transform;
namespace UI {
class Slider;
class Text;
}  // namespace UI
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class EnergyPresenter;

// Object names of the energy bar's parts, as BuildEnergyView makes them.
inline constexpr const char* kEnergyViewName = "Energy View";
inline constexpr const char* kEnergySliderName = "Energy Slider";
inline constexpr const char* kEnergyProgressName = "Energy Progress";
inline constexpr const char* kEnergyTimeName = "Energy Time";
inline constexpr const char* kEnergyRechargeInfoName = "Energy Recharge Info";

class EnergyView : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> RechargeInfo;
    Engine::Ref<Engine::UI::Text> Progress;
    Engine::Ref<Engine::UI::Text> Time;
    Engine::Ref<Engine::UI::Slider> EnergySlider;
    Engine::Ref<EnergyPresenter> Presenter;

    EnergyView() = default;
    EnergyView(const EnergyView& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    // One refresh from the presenter (the routine does it every 0.33 s).
    void Refresh();

protected:
    void Start() override;

private:
    Engine::Routine RefreshEvery();

    Engine::Wait::SecondsWait WFS = Engine::Wait::Seconds(0.33f);
};

// The lobby's energy bar (a panel with the slider and the three texts) under `parent`, wired to
// `presenter`; placed at the parent's top-left unless moved.
EnergyView* BuildEnergyView(Engine::Transform* parent, EnergyPresenter* presenter);

}  // namespace VeldmarkStudio::Brannock
