#pragma once
// A buy button for one store product: a click asks the current store to buy it, and the outcome
// is handed to the two callbacks (the shop forwards them to the purchase handler).
#include <functional>
#include <memory>
#include <string>

#include "platform/purchase/purchase.h"
#include "platform/runtime/component.h"

namespace Engine::Purchasing {

class PurchaseButton final : public Component, public IPurchaseRequester {
public:
    // The callbacks get the button itself, so that a copy of the button reaches its own popup.
    std::string productId;
    std::function<void(PurchaseButton& self, const Product&)> onPurchaseComplete;
    std::function<void(PurchaseButton& self, const Product&, FailureReason)> onPurchaseFailed;

    PurchaseButton() = default;
    PurchaseButton(const PurchaseButton& other)
        : Component(other), productId(other.productId), onPurchaseComplete(other.onPurchaseComplete),
          onPurchaseFailed(other.onPurchaseFailed) {}
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    // Starts the purchase (the button's click does this); without a store it fails at once.
    void Buy();

    void OnPurchaseComplete(const Product& product) override;
    void OnPurchaseFailed(const Product& product, FailureReason reason) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Engine::Purchasing
