#pragma once
// Turns the energy record into the texts and slider value the energy view shows, and is the one
// way other parts add or spend energy (the start button spends, purchases add).
#include <array>
#include <string>
#include <string_view>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace VeldmarkStudio::Brannock {

class EnergyModel;

class EnergyPresenter : public Engine::Component {
public:
    EnergyModel* Model = nullptr;  // set in the scene; found on the same object when not

    EnergyPresenter() = default;
    EnergyPresenter(const EnergyPresenter& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    // Adds `value` (negative spends) through the model, clamped to 0 and the current maximum.
    void UpdateEnergy(int value);

    [[nodiscard]] const std::string& RechargeInfoText() const { return rechargeInfoText; }
    void SetRechargeInfoText(std::string value) { rechargeInfoText = std::move(value); }
    [[nodiscard]] const std::string& ProgressText() const { return progressText; }
    void SetProgressText(std::string value) { progressText = std::move(value); }
    [[nodiscard]] const std::string& RechargeTimeText() const { return rechargeTimeText; }
    void SetRechargeTimeText(std::string value) { rechargeTimeText = std::move(value); }
    [[nodiscard]] float EnergySliderValue() const { return energySliderValue; }
    void SetEnergySliderValue(float value) { energySliderValue = value; }

    // One refresh of the four display values from the record (the routine does it every 0.5 s).
    void Refresh();

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Routine RefreshEvery();

    std::string rechargeInfoText;
    std::string progressText;
    std::string rechargeTimeText;
    float energySliderValue = 0.0f;

    Engine::Wait::SecondsWait WFS = Engine::Wait::Seconds(0.5f);
    std::string stringBuilder;
    static constexpr std::array<std::string_view, 5> Token{"[", "/", "s]", "00:", "MAX"};
    bool isFull = false;
};

}  // namespace VeldmarkStudio::Brannock
