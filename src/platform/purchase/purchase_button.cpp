/*
 * Links a UI button's click to the current store and passes the outcome on to the owner's
 * callbacks. Awake hooks the click, Buy starts the purchase with this object as requester, and
 * OnDestroy withdraws it so the store drops its pointer.
 */
#include "platform/purchase/purchase_button.h"

#include "platform/runtime/game_object.h"
#include "platform/ui/button.h"

namespace Engine::Purchasing {

void PurchaseButton::Awake() {
    if (auto* button = GetComponent<UI::Button>(); button != nullptr) button->onClick.AddListener(this, &PurchaseButton::Buy);
}

void PurchaseButton::OnDestroy() {
    if (IStore* store = CurrentStore(); store != nullptr) store->Forget(this);
}

void PurchaseButton::Buy() {
    IStore* store = CurrentStore();
    if (store == nullptr) {
        Product product;
        product.definition.id = productId;
        // There is no store to report through, so the button reports to itself; no store listener
        // hears of this failure.
        OnPurchaseFailed(product, FailureReason::StoreUnavailable);
        return;
    }
    // The outcome can arrive before this call returns, for example when the product is unknown.
    store->InitiatePurchase(productId, this);
}

void PurchaseButton::OnPurchaseComplete(const Product& product) {
    if (onPurchaseComplete) onPurchaseComplete(*this, product);
}

void PurchaseButton::OnPurchaseFailed(const Product& product, FailureReason reason) {
    if (onPurchaseFailed) onPurchaseFailed(*this, product, reason);
}

}  // namespace Engine::Purchasing
