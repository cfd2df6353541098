#pragma once
// A product of the shop: what it gives, how much, which cloud counter it bumps, and its store
// product identifiers (one per store platform).
#include <cstdint>
#include <string>
#include <vector>

#include "economy/ui_shop_slot_model.h"

namespace VeldmarkStudio::Brannock {

class Item {
public:
    class PurchaseID {
    public:
        std::string Platform;
        std::string Id;  // "com.veldmark_studio.brannock.ashfall." + the product's own part
    };

    // The fixed beginning of every store product identifier.
    static constexpr const char* kProductIdPrefix = "com.veldmark_studio.brannock.ashfall.";

    UIShopSlotModel::GainType gainType = UIShopSlotModel::GainType::Goin;
    UIShopSlotModel::Type type = UIShopSlotModel::Type::Consume;
    std::int32_t index = -1;  // pack number 0..4 within its gain type (selects the cloud counter)
    std::int32_t value = 0;   // amount granted
    std::string path;         // cloud counter path below the player's node
    std::vector<PurchaseID> purchaseIds;

    [[nodiscard]] UIShopSlotModel::GainType GainType() const { return gainType; }
    [[nodiscard]] UIShopSlotModel::Type Type() const { return type; }
    [[nodiscard]] std::int32_t Index() const { return index; }
    [[nodiscard]] std::int32_t Value() const { return value; }
    [[nodiscard]] const std::string& Path() const { return path; }
    [[nodiscard]] const std::vector<PurchaseID>& PurchaseIds() const { return purchaseIds; }
};

}  // namespace VeldmarkStudio::Brannock
