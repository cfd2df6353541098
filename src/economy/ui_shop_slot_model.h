#pragma once
// A shop slot's model: the product kinds a product record refers to, and the data one slot shows.
#include <string>

#include "platform/runtime/component.h"

namespace VeldmarkStudio::Brannock {

class Item;

class UIShopSlotModel : public Engine::Component {
public:
    // What a product gives (coins are spelled "Goin" in the product records).
    enum class GainType : int { Goin = 0, Gem = 1, XP = 2, RechargeAllEnergy = 3 };
    // Bought with money, or shown in the shop as an advertising reward (never granted by a purchase).
    enum class Type : int { Consume = 0, ConsumeAds = 1 };

    // One slot, set in the scene.
    class Data {
    public:
        std::string Image;           // picture (sprite name)
        std::string Description;
        std::string GainValueImage;  // picture of what is gained
        float OldPrice = 0.0f;       // dollars; 0: no old price
        float Price = 0.0f;          // dollars
        const Brannock::Item* Item = nullptr;  // the product (owned by the content)
    };

    UIShopSlotModel() = default;
    UIShopSlotModel(const UIShopSlotModel& other) : Component(other), data(other.data) {}
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    Data data;
};

}  // namespace VeldmarkStudio::Brannock
