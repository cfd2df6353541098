#pragma once
// A shop slot's model: for now the two kinds a product record refers to (the slot's behaviour
// comes with the shop).
namespace VeldmarkStudio::Brannock {

class UIShopSlotModel {
public:
    // What a product gives (coins are spelled "Goin" in the product records).
    enum class GainType : int { Goin = 0, Gem = 1, XP = 2, RechargeAllEnergy = 3 };
    // Bought with money, or shown in the shop as an advertising reward (never granted by a purchase).
    enum class Type : int { Consume = 0, ConsumeAds = 1 };
};

}  // namespace VeldmarkStudio::Brannock
