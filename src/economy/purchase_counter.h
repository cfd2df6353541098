#pragma once
// Where a granted purchase is counted: the player's cloud record keeps one counter per product.
// The account service registers itself here once it exists; with nothing registered a purchase
// is still granted, only not counted.
namespace VeldmarkStudio::Brannock {

class Item;

class IPurchaseCounter {
public:
    virtual ~IPurchaseCounter() = default;
    // Adds one to the counter of `item` and writes it to the player's cloud record.
    virtual void UpdatePurchase(const Item& item) = 0;
};

struct PurchaseCounting {
    static inline IPurchaseCounter* Counter = nullptr;
};

}  // namespace VeldmarkStudio::Brannock
