#pragma once
// Grants what the player bought: matches the store's product with the game's product list, adds
// the coins, gems, experience or energy, and counts the purchase in the cloud record. Lives for
// the whole run; later copies destroy their own object.
#include <string>
#include <vector>

#include "economy/ui_shop_energy_popup_model.h"
#include "economy/ui_shop_slot_model.h"
#include "platform/purchase/purchase.h"
#include "platform/runtime/component.h"

namespace VeldmarkStudio::Brannock {

class Item;


class PurchaseController : public Engine::Component, public Engine::Purchasing::IStoreListener {
public:
    static PurchaseController* Instance;

    // The product list (owned by the content), set in the scene.
    std::vector<const Item*> Items;

    ~PurchaseController() override;

    // The store reported success: grants the product once per transaction.
    void PurchaseComplete(const Engine::Purchasing::Product& product);
    // The store reported failure: logged, nothing else.
    void PurchaseFail(const Engine::Purchasing::Product& product, Engine::Purchasing::FailureReason reason);
    // Grants a shop slot's coins or gems without payment (the advertising slots).
    void BuySometing(const UIShopSlotModel::Data* data);
    // Adds the base maximum energy, clamped to the current maximum.
    void BuyEnergy(const UIShopChargesAllEnergyPopupModel::Data* data);

    // The store's own callbacks: every success is logged and answered complete.
    Engine::Purchasing::ProcessingResult ProcessPurchase(const Engine::Purchasing::Product& product) override;
    void OnPurchaseFailed(const Engine::Purchasing::Product& product, Engine::Purchasing::FailureReason reason) override;

    // The store identifier of an item that this platform compares (empty when it has none).
    [[nodiscard]] const std::string* StoreId(const Item& item) const;
    // Registers Items with the current store (installing the desktop store when there is none).
    void InitializeStore();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool Grant(const Item& item);

    int platformIndex = 0;
    // Transactions already granted: a store may confirm the same purchase twice.
    std::vector<std::string> grantedTransactions;
};

}  // namespace VeldmarkStudio::Brannock
