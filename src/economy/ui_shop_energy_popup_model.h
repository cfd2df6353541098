#pragma once
// The data the paid energy refill's notice shows: its description and its price in dollars.
#include <string>

#include "platform/runtime/component.h"

namespace VeldmarkStudio::Brannock {

class UIShopChargesAllEnergyPopupModel : public Engine::Component {
public:
    class Data {
    public:
        std::string Description_1;
        float Price = 1.43f;
    };

    UIShopChargesAllEnergyPopupModel() = default;
    UIShopChargesAllEnergyPopupModel(const UIShopChargesAllEnergyPopupModel& other) : Component(other), data(other.data) {}
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    Data data;
};

}  // namespace VeldmarkStudio::Brannock
