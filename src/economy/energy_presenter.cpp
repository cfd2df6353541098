/*
 * Polls the energy record every 0.5 s and formats it into three strings and a slider fraction for
 * a view to read through the getters. Refresh reads the model's figures without changing them.
 * UpdateEnergy goes the other way, passing gains and spends to the model, so the display values
 * stay as they were until the next Refresh.
 */
#include "economy/energy_presenter.h"

#include <algorithm>

#include "economy/energy_model.h"
#include "platform/runtime/game_object.h"
#include "platform/text/text.h"

namespace VeldmarkStudio::Brannock {

EnergyPresenter::EnergyPresenter(const EnergyPresenter& other)
    : Component(other), Model(other.Model), rechargeInfoText(other.rechargeInfoText), progressText(other.progressText),
      rechargeTimeText(other.rechargeTimeText), energySliderValue(other.energySliderValue) {}

void EnergyPresenter::Awake() {
    // Done before Start launches the routine, so the first Refresh can already find a model; while
    // Model stays null, Refresh and UpdateEnergy do nothing.
    if (Model == nullptr) Model = GetComponent<EnergyModel>();
}

void EnergyPresenter::Start() { StartCoroutine(RefreshEvery(), "RefreshEvery"); }

void EnergyPresenter::UpdateEnergy(int value) {
    if (Model != nullptr) Model->UpdateEnergy(value);
}

Engine::Routine EnergyPresenter::RefreshEvery() {
    while (true) {
        Refresh();
        co_await WFS;
    }
}

void EnergyPresenter::Refresh() {
    if (Model == nullptr) return;
    const EnergyModel::Data& data = Model->GetData();
    const int max = Model->GetCurrentMaxEnergy();

    isFull = data.CurrentEnergy == max;
    // A maximum of 0 or less shows a full bar instead of being divided by; 37 of 60 gives about
    // 0.617.
    energySliderValue = isFull || max <= 0 ? 1.0f : static_cast<float>(data.CurrentEnergy) / static_cast<float>(max);
    stringBuilder.clear();
    stringBuilder += Engine::Text::ToString(data.CurrentEnergy);
    stringBuilder += Token[1];
    stringBuilder += Engine::Text::ToString(max);
    progressText.assign(stringBuilder);

    stringBuilder.clear();
    if (isFull) {
        stringBuilder += Token[4];
    } else {
        // A catch-up can leave the countdown below 0 until the next tick; a clock never shows that.
        stringBuilder += Token[3];
        stringBuilder += Engine::Text::TwoDigitsRightAligned(std::max(0, data.RemainRechargingTime));
    }
    rechargeTimeText.assign(stringBuilder);

    stringBuilder.clear();
    stringBuilder += Token[0];
    stringBuilder += Engine::Text::ToString(data.RechargingPoint);
    stringBuilder += Token[1];
    stringBuilder += Engine::Text::ToString(data.MaxRechargingTime);
    stringBuilder += Token[2];
    rechargeInfoText.assign(stringBuilder);
}

}  // namespace VeldmarkStudio::Brannock
